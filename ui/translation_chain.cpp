#include "ui/translation_chain.h"

#include <string>
#include <string_view>
#include <vector>

#include "core/rule_table.h"
#include "corrector/translate.h"
#include "dictionary/dictionary_stage.h"
#include "dictionary/dictionary_translation.h"

namespace lirno {
namespace {

// The characters of the input converted at a time, cut after a line feed:
// large enough that the dictionary stage finds the words of a block on all
// cores, small against a long text.
constexpr qsizetype kBlock = qsizetype{1} << 19;

constexpr char32_t kReplacement = 0xFFFD;

// The UTF-16 length of the code points.
qsizetype Utf16Length(std::u32string_view text) {
  qsizetype length = static_cast<qsizetype>(text.size());
  for (const char32_t c : text) length += c > 0xFFFF && c <= 0x10FFFF;
  return length;
}

// Appends the UTF-16 text to out as code points; an unpaired surrogate
// becomes U+FFFD. Unlike QString::toUcs4 this is a plain copy of every
// character, a leading U+FEFF included.
void AppendCodePoints(QStringView text, std::u32string& out) {
  const std::size_t old = out.size();
  out.resize(old + static_cast<std::size_t>(text.size()));
  char32_t* to = out.data() + old;
  const char16_t* from = text.utf16();
  const char16_t* const end = from + text.size();
  while (from < end) {
    const char16_t c = *from++;
    if (!QChar::isSurrogate(c)) {
      *to++ = c;
    } else if (QChar::isHighSurrogate(c) && from < end &&
               QChar::isLowSurrogate(*from)) {
      *to++ = static_cast<char32_t>(QChar::surrogateToUcs4(c, *from++));
    } else {
      *to++ = kReplacement;
    }
  }
  out.resize(static_cast<std::size_t>(to - out.data()));
}

// Appends the code points to out as UTF-16; QString::fromUcs4 would take a
// leading U+FEFF for a byte-order mark and drop it.
void AppendUtf16(std::u32string_view text, QString& out) {
  const qsizetype old = out.size();
  out.resize(old + Utf16Length(text));
  char16_t* to = reinterpret_cast<char16_t*>(out.data()) + old;
  for (const char32_t c : text) {
    if (c <= 0xFFFF) {
      *to++ = static_cast<char16_t>(c);
    } else if (c <= 0x10FFFF) {
      *to++ = QChar::highSurrogate(c);
      *to++ = QChar::lowSurrogate(c);
    } else {
      *to++ = QChar::ReplacementCharacter;
    }
  }
}

QString ToQString(std::u32string_view text) {
  QString out;
  out.reserve(static_cast<qsizetype>(text.size()));
  AppendUtf16(text, out);
  return out;
}

// The engine's options for the window's switches.
TranslateOptions EngineOptions(const TranslationOptions& options) {
  TranslateOptions engine;
  engine.spellOn = options.checkSpelling;
  engine.direction = options.direction;
  engine.keepLinks = options.keepLinks;
  engine.keepLoneBrackets = options.keepLoneBrackets;
  engine.scheme = options.latinScheme;
  return engine;
}

}  // namespace

QString RunTranslationChain(const RuleTable& rules,
                            const TranslationOptions& options,
                            const QString& text) {
  TranslationOptions withoutDictionary = options;
  withoutDictionary.dictionary = false;
  return RunTranslationChain(rules, withoutDictionary, text, nullptr).text;
}

Translation RunTranslationChain(const RuleTable& rules,
                                const TranslationOptions& options,
                                const QString& text, DictionaryStage* stage,
                                const std::atomic<bool>* cancel,
                                std::atomic<qsizetype>* done) {
  Translation translation;
  // To Latin leaves no Cyrillic word of the rules for the dictionary.
  const bool useDictionary = options.checkSpelling && options.dictionary &&
                             options.direction != Direction::kToLatin &&
                             stage != nullptr && stage->Loaded();
  // The dictionary stage sees which words the chain kept as given (the
  // Cyrillic words in To Cyrillic, links, what a Latin scheme writes) and
  // the words the writer protected, and leaves them alone.
  DictionaryTranslator translator(rules, EngineOptions(options),
                                  useDictionary ? stage : nullptr);

  translation.text.reserve(text.size());
  std::u32string latin;
  std::u32string result;
  std::vector<DictionaryChange> changes;
  std::size_t written = 0;  // code points of the result so far
  for (qsizetype start = 0; start < text.size() || start == 0;) {
    if (cancel != nullptr && cancel->load()) return {};
    // A block ends after a line feed, or within a long line between two
    // characters.
    qsizetype end = text.size();
    if (text.size() - start > kBlock) {
      const qsizetype feed = text.indexOf(u'\n', start + kBlock);
      if (feed >= 0 && feed - start < 2 * kBlock) {
        end = feed + 1;
      } else {
        end = start + kBlock;
        if (QChar::isHighSurrogate(text[end - 1].unicode())) ++end;
      }
    }
    latin.clear();
    AppendCodePoints(QStringView(text).sliced(start, end - start), latin);
    result.clear();
    changes.clear();
    translator.Feed(latin, result, &changes);
    if (end == text.size()) translator.Finish(result, &changes);
    // The changes count code points from the start of the whole result;
    // the marks count UTF-16 units.
    int units = static_cast<int>(translation.text.size());
    std::size_t counted = written;
    for (const DictionaryChange& change : changes) {
      const std::u32string_view view = result;
      units += static_cast<int>(
          Utf16Length(view.substr(counted - written, change.start - counted)));
      const int length = static_cast<int>(
          Utf16Length(view.substr(change.start - written, change.length)));
      translation.marks.push_back({units, length, ToQString(change.rules)});
      units += length;
      counted = change.start + change.length;
    }
    AppendUtf16(result, translation.text);
    written += result.size();
    if (done != nullptr) done->store(end);
    if (end == text.size()) break;
    start = end;
  }
  return translation;
}

}  // namespace lirno
