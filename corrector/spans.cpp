#include "corrector/spans.h"

#include <algorithm>
#include <cstdint>

#include "core/text.h"
#include "romanize/romanize.h"

namespace lirno {
namespace {

// The first value beyond Unicode: characters from here on are spans.
constexpr char32_t kBeyondUnicode = 0x110000;

// A Cyrillic letter, as the romanization writer reads words: U+0400 to
// U+04FF without the thousands sign and the combining marks.
constexpr bool IsCyrillicLetter(char32_t c) {
  return c >= 0x0400 && c <= 0x04FF && (c < 0x0482 || c > 0x0489);
}

constexpr bool IsAsciiLetter(char32_t c) {
  // Either case: a capital with bit 5 set is its small letter.
  return ((c | 0x20u) - U'a') < 26u;
}

constexpr bool IsAsciiDigit(char32_t c) { return c >= U'0' && c <= U'9'; }

constexpr bool IsAsciiAlnum(char32_t c) {
  return IsAsciiLetter(c) || IsAsciiDigit(c);
}

constexpr bool IsMarkerSign(char32_t c) {
  return c == U'<' || c == U'>' || c == U'&' || c == U'%';
}

// The characters that To Latin keeps as they are: all but the Cyrillic
// letters, spaces and control characters, the marker signs and the
// characters beyond Unicode.
constexpr bool IsKeptInToLatin(char32_t c) {
  return c > U' ' && c != 0x7F && c < kBeyondUnicode && !IsCyrillicLetter(c) &&
         !IsMarkerSign(c);
}

// Whether a link may start after c: at the start of the text, after a space
// or a sign, but not inside a word, a number or another link.
constexpr bool LinkMayFollow(char32_t c) {
  if (c == kNoChar) return true;
  if (c < 0x80) {
    if (IsAsciiLetter(c) || IsAsciiDigit(c)) return false;
    switch (c) {
      case U'/':
      case U'\\':
      case U'.':
      case U'-':
      case U'_':
      case U'@':
      case U'~':
        return false;
      default:
        return true;
    }
  }
  // No-break space, quotation marks and dashes.
  return c == 0x00A0 || c == 0x00AB || c == 0x2013 || c == 0x2014 ||
         c == 0x2018 || c == 0x201C || c == 0x201E;
}

// Whether a word of WordSpans may stand next to c: at the start or end of
// the text, next to a space or a sign, but not next to a letter or a digit
// (nor next to a span's mark).
bool BoundsWord(const WordSpans& words, char32_t c) {
  if (c == kNoChar) return true;
  if (words.InWord(c)) return false;
  if (c < 0x80) return !IsAsciiLetter(c) && !IsAsciiDigit(c);
  return IsSignBetweenWords(c);
}

// A character of a link's body: no space, control character, "<", ">",
// quotation mark or guillemet, nothing beyond Unicode.
constexpr bool IsLinkChar(char32_t c) {
  if (c <= U' ' || c == 0x7F || c >= kBeyondUnicode) return false;
  switch (c) {
    case U'<':
    case U'>':
    case U'"':
    case 0x00A0:
    case 0x00AB:
    case 0x00BB:
    case 0x2028:
    case 0x2029:
    case 0x3000:
      return false;
    default:
      return !(c >= 0x2000 && c <= 0x200B);
  }
}

// The first character of a path's name after its "/".
constexpr bool StartsAName(char32_t c) {
  return IsAsciiLetter(c) || IsAsciiDigit(c) || c == U'_' || c == U'.' ||
         c == U'-' || c == U'~' || IsCyrillicLetter(c);
}

constexpr bool IsLocalChar(char32_t c) {
  return IsAsciiLetter(c) || IsAsciiDigit(c) || c == U'.' || c == U'_' ||
         c == U'%' || c == U'+' || c == U'-';
}

constexpr bool IsDomainChar(char32_t c) {
  return IsAsciiLetter(c) || IsAsciiDigit(c) || c == U'-' || c == U'.';
}

// The characters of s from i, up to `limit` of them (fewer at its end).
class Reader {
 public:
  Reader(std::u32string_view s, std::size_t i, std::size_t limit)
      : m_p(s.data() + i), m_size(std::min(s.size() - i, limit)) {}
  char32_t At(std::size_t k) const { return k < m_size ? m_p[k] : kNoChar; }
  char32_t LowerAt(std::size_t k) const { return ToLower(At(k)); }
  bool StartsWith(std::u32string_view lower) const {
    for (std::size_t k = 0; k < lower.size(); ++k) {
      if (LowerAt(k) != lower[k]) return false;
    }
    return true;
  }
  std::size_t Size() const { return m_size; }

 private:
  const char32_t* m_p;
  std::size_t m_size;
};

// The length of the body from k on: link characters up to the limit.
std::size_t BodyEnd(const Reader& r, std::size_t k) {
  while (k < r.Size() && IsLinkChar(r.At(k))) ++k;
  return k;
}

// The link without its trailing punctuation; a ")" stays when it closes a
// "(" of the link. At least `minimum` characters stay, or none.
std::size_t Trimmed(const Reader& r, std::size_t length, std::size_t minimum) {
  while (length > minimum) {
    const char32_t c = r.At(length - 1);
    if (c == U')') {
      std::size_t open = 0;
      std::size_t close = 0;
      for (std::size_t k = 0; k < length; ++k) {
        open += r.At(k) == U'(';
        close += r.At(k) == U')';
      }
      if (open >= close) break;
    } else if (c != U'.' && c != U',' && c != U';' && c != U':' && c != U'!' &&
               c != U'?') {
      break;
    }
    --length;
  }
  return length > minimum ? length : 0;
}

// The length of the e-mail address that starts here, or 0.
std::size_t EmailLength(const Reader& r) {
  std::size_t k = 0;
  while (k < r.Size() && IsLocalChar(r.At(k))) ++k;
  if (k == 0 || r.At(k) != U'@') return 0;
  const std::size_t domain = ++k;
  while (k < r.Size() && IsDomainChar(r.At(k))) ++k;
  // No dot or hyphen at the end; at least two names, the last of two or
  // more letters.
  while (k > domain && (r.At(k - 1) == U'.' || r.At(k - 1) == U'-')) --k;
  std::size_t lastDot = k;
  for (std::size_t j = domain; j < k; ++j) {
    if (r.At(j) == U'.') lastDot = j;
  }
  if (lastDot == k || lastDot == domain || k - lastDot < 3) return 0;
  for (std::size_t j = lastDot + 1; j < k; ++j) {
    if (!IsAsciiLetter(r.At(j))) return 0;
  }
  return k;
}

// The length of the link that starts here, or 0.
std::size_t LinkLength(const Reader& r) {
  // Every link starts with a character of an e-mail address's name, a "/"
  // or a "~".
  if (const char32_t first = r.At(0);
      !IsLocalChar(first) && first != U'/' && first != U'~') {
    return 0;
  }
  static constexpr std::u32string_view kSchemes[] = {U"http://", U"https://",
                                                     U"ftp://"};
  for (const std::u32string_view scheme : kSchemes) {
    if (r.StartsWith(scheme)) {
      return Trimmed(r, BodyEnd(r, scheme.size()), scheme.size());
    }
  }
  if (r.StartsWith(U"www.") && StartsAName(r.At(4))) {
    return Trimmed(r, BodyEnd(r, 4), 4);
  }
  if (const std::size_t email = EmailLength(r); email > 0) return email;
  // Paths: /name, ~/, ./, ../ and a drive letter with ":\".
  std::size_t prefix = 0;
  if (r.At(0) == U'/' && StartsAName(r.At(1))) {
    prefix = 1;
  } else if (r.At(0) == U'~' && r.At(1) == U'/') {
    prefix = 2;
  } else if (r.At(0) == U'.' && r.At(1) == U'/') {
    prefix = 2;
  } else if (r.At(0) == U'.' && r.At(1) == U'.' && r.At(2) == U'/') {
    prefix = 3;
  } else if (IsAsciiLetter(r.At(0)) && r.At(1) == U':' && r.At(2) == U'\\') {
    prefix = 3;
  }
  if (prefix == 0) return 0;
  return Trimmed(r, BodyEnd(r, prefix), prefix);
}

bool IsWordChar(char32_t c) {
  return IsAsciiLetter(c) || IsAsciiDigit(c) || c == U'_';
}

// Whether c, after ASCII letters, ends them as a word that is no link and
// no foreign word: an ASCII sign that goes on no link, e-mail address,
// path or identifier (see LinkLength and ForeignLength).
constexpr bool EndsLetterWord(char32_t c) {
  return c < 0x80 && !IsAsciiAlnum(c) && !IsLocalChar(c) && c != U'@' &&
         c != U':';
}

// The emoticons left as they are, longest first where one starts another.
constexpr std::u32string_view kEmoticons[] = {
    U":-D", U":-)", U":-(", U":-P", U":-p", U";-)", U"^_^", U":D",
    U":)",  U":(",  U":P",  U":p",  U";)",  U"XD",  U"xD",  U"<3",
};

// The length of the emoticon, or of the identifier (letters and digits
// with an underscore, letters and then digits, or digits and then one
// capital), that starts here, or 0.
// It stands apart: no letter or digit touches it. A word of letters with
// a capital right after a small letter (WhatsApp) is not taken: Russian
// wordplay writes those too (КотТедж, вЗАГСос); its length goes to *word,
// for the options' innerCapitals to decide. Without Keep Lone Brackets every
// "<" is the rules' escape marker, that of <3 too.
std::size_t ForeignLength(const Reader& r, char32_t before,
                          bool keepLoneBrackets, std::size_t* word) {
  if (IsWordChar(before)) return 0;
  const char32_t first = r.At(0);
  const bool emoticon = first == U':' || first == U';' || first == U'^' ||
                        first == U'<' || first == U'X' || first == U'x';
  // Nothing else starts with a space or a sign.
  if (!emoticon && !IsWordChar(first)) return 0;
  for (const std::u32string_view face : kEmoticons) {
    if (!emoticon) break;
    if (face.front() != first) continue;
    if (face.front() == U'<' && !keepLoneBrackets) continue;
    std::size_t same = 0;
    while (same < face.size() && r.At(same) == face[same]) ++same;
    if (same == face.size() && !IsWordChar(r.At(same))) return same;
  }
  std::size_t k = 0;
  bool underscore = false;
  bool digitsAfterLetters = false;
  bool lettersAfterDigits = false;
  // Most words are letters alone: those first, then what follows them.
  // Bit 5 tells a small letter from a capital.
  std::uint32_t small = 0;
  std::uint32_t afterSmall = 0;
  for (; k < r.Size(); ++k) {
    const char32_t c = r.At(k);
    if (!IsAsciiLetter(c)) break;
    afterSmall |= small & ~c;
    small = c;
  }
  bool capitalAfterSmall = (afterSmall & 0x20u) != 0;
  bool letters = k > 0;
  for (char32_t before = letters ? r.At(k - 1) : kNoChar; k < r.Size(); ++k) {
    const char32_t c = r.At(k);
    if (!IsWordChar(c)) break;
    capitalAfterSmall = capitalAfterSmall || (c >= U'A' && c <= U'Z' &&
                                              before >= U'a' && before <= U'z');
    before = c;
    if (c == U'_') {
      underscore = true;
    } else if (IsAsciiLetter(c)) {
      if (digitsAfterLetters) lettersAfterDigits = true;
      letters = true;
    } else if (letters) {
      digitsAfterLetters = true;
    }
  }
  // A letter of another script right after: a mixed word, left to the rules.
  if (k == 0 || !letters || (r.At(k) > 0x7F && r.At(k) != kNoChar)) return 0;
  if (!underscore && !digitsAfterLetters && capitalAfterSmall &&
      IsAsciiLetter(r.At(0))) {
    *word = k;
  }
  // Digits and one capital (4G, 3D) name a thing; digits and a unit (5kg)
  // and chat's digits in a word (4to) are Russian.
  const bool digitsAndCapital = k >= 2 && IsAsciiDigit(r.At(0)) &&
                                r.At(k - 1) >= U'A' && r.At(k - 1) <= U'Z' &&
                                IsAsciiDigit(r.At(k - 2));
  return underscore || digitsAndCapital ||
                 (digitsAfterLetters && !lettersAfterDigits)
             ? k
             : 0;
}

}  // namespace

bool HasInnerCapitals(std::u32string_view word) {
  const auto small = [](char32_t c) { return c >= U'a' && c <= U'z'; };
  const auto capital = [](char32_t c) { return c >= U'A' && c <= U'Z'; };
  std::size_t capitals = 0;
  bool inner = false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    if (capital(word[i])) {
      ++capitals;
      inner = inner || (i > 0 && small(word[i - 1]));
    } else if (!small(word[i])) {
      return false;
    }
  }
  return inner && word.size() >= 3 && 2 * capitals < word.size();
}

namespace {

// The names of the HTML elements, in lowercase and in order, that make a
// "<name>" a tag; with attributes or "/>" any name does.
constexpr std::u32string_view kElements[] = {
    U"a",       U"abbr",    U"address",    U"article", U"aside",  U"audio",
    U"b",       U"big",     U"blockquote", U"body",    U"br",     U"button",
    U"caption", U"center",  U"cite",       U"code",    U"col",    U"dd",
    U"del",     U"details", U"dfn",        U"div",     U"dl",     U"dt",
    U"em",      U"figure",  U"font",       U"footer",  U"form",   U"h1",
    U"h2",      U"h3",      U"h4",         U"h5",      U"h6",     U"head",
    U"header",  U"hr",      U"html",       U"i",       U"img",    U"ins",
    U"kbd",     U"li",      U"main",       U"mark",    U"nav",    U"nobr",
    U"ol",      U"p",       U"pre",        U"q",       U"s",      U"samp",
    U"script",  U"section", U"small",      U"span",    U"strike", U"strong",
    U"style",   U"sub",     U"summary",    U"sup",     U"table",  U"tbody",
    U"td",      U"tfoot",   U"th",         U"thead",   U"tr",     U"tt",
    U"u",       U"ul",      U"var",        U"wbr",
};
static_assert(std::is_sorted(std::begin(kElements), std::end(kElements)));

constexpr bool IsNameChar(char32_t c) {
  return IsAsciiLetter(c) || IsAsciiDigit(c) || c == U'-' || c == U':';
}

constexpr bool IsBlank(char32_t c) {
  return c == U' ' || c == U'\t' || c == U'\n' || c == U'\r';
}

// The length of the markup tag that starts here with "<", or 0: "</name>",
// "<name/>", "<name attr=...>", "<!...>" and "<name>" of an HTML element.
std::size_t TagLength(const Reader& r) {
  std::size_t k = 1;
  // The end of the tag: the first ">" from k on, before any "<".
  const auto close = [&r](std::size_t from) -> std::size_t {
    for (std::size_t j = from; j < r.Size(); ++j) {
      if (r.At(j) == U'>') return j + 1;
      if (r.At(j) == U'<') return 0;
    }
    return 0;
  };
  if (r.At(1) == U'!') {
    return r.At(2) == U'-' || IsAsciiLetter(r.At(2)) ? close(2) : 0;
  }
  const bool closing = r.At(1) == U'/';
  if (closing) ++k;
  if (!IsAsciiLetter(r.At(k))) return 0;
  std::u32string name;
  while (k < r.Size() && IsNameChar(r.At(k))) name += r.LowerAt(k++);
  if (closing) {
    while (IsBlank(r.At(k))) ++k;
    return r.At(k) == U'>' ? k + 1 : 0;
  }
  const bool element =
      std::binary_search(std::begin(kElements), std::end(kElements), name);
  if (r.At(k) == U'>') return element ? k + 1 : 0;
  if (r.At(k) == U'/' && r.At(k + 1) == U'>') return k + 2;
  if (!IsBlank(r.At(k))) return 0;
  const std::size_t end = close(k);
  if (end == 0) return 0;
  bool attributes = element;
  for (std::size_t j = k; j + 1 < end && !attributes; ++j) {
    attributes = r.At(j) == U'=' || (r.At(j) == U'/' && j + 2 == end);
  }
  return attributes ? end : 0;
}

// Whether the "<" here opens a passage: the next bracket after it, within
// the characters in view, is a ">".
bool OpensPassage(const Reader& r) {
  for (std::size_t j = 1; j < r.Size(); ++j) {
    if (r.At(j) == U'>') return true;
    if (r.At(j) == U'<') return false;
  }
  return false;
}

// The length of the run of characters that pass the test, up to the limit.
template <typename Test>
std::size_t RunLength(std::u32string_view s, std::size_t i, Test test) {
  const std::size_t end = std::min(s.size(), i + SpanProtector::kMaxSpan);
  std::size_t j = i;
  while (j < end && test(s[j])) ++j;
  return j - i;
}

}  // namespace

bool IsSignBetweenWords(char32_t c) {
  switch (c) {
    case 0x00A0:
    case 0x00AB:
    case 0x00BB:
    case 0x2013:
    case 0x2014:
    case 0x2018:
    case 0x2019:
    case 0x201C:
    case 0x201D:
    case 0x201E:
    case 0x2026:
      return true;
    default:
      return false;
  }
}

bool UsesSpans(const TranslateOptions& options) {
  return options.direction != Direction::kBoth || options.keepLinks ||
         options.scheme != nullptr || options.keepLoneBrackets ||
         options.words != nullptr || options.keepForeign;
}

char32_t SpanMark(const RuleTable& rules) {
  char32_t mark = kBeyondUnicode;
  for (bool held = true; held;) {
    held = false;
    for (int k = 1; k <= kLetterCount && !held; ++k) {
      held = rules.LatinRule(k).find(mark) != std::u32string::npos ||
             rules.CyrLetter(k).find(mark) != std::u32string::npos;
    }
    if (held) ++mark;
  }
  return mark;
}

SpanProtector::SpanProtector(const TranslateOptions& options, char32_t mark)
    : m_options(options), m_mark(mark) {}

void SpanProtector::Feed(std::u32string_view piece, std::u32string& out,
                         SpanQueue& spans) {
  Run(piece, out, spans, false);
}

void SpanProtector::Finish(std::u32string& out, SpanQueue& spans) {
  Run({}, out, spans, true);
}

void SpanProtector::Run(std::u32string_view piece, std::u32string& out,
                        SpanQueue& spans, bool last) {
  m_source.append(piece);
  const std::u32string_view s = m_source;
  const std::size_t n = s.size();
  const Direction direction = m_options.direction;
  const bool romanize =
      m_options.scheme != nullptr && direction != Direction::kToCyrillic;
  // The characters from `copied` up to the position read go out as they
  // are, in one append before the next thing written.
  std::size_t copied = m_context;
  const auto flush = [&](std::size_t to) {
    out.append(s.substr(copied, to - copied));
    copied = to;
  };
  const auto span = [&](std::size_t at, std::size_t length) {
    flush(at);
    copied = at + length;
    out += m_mark;
    if (romanize && IsCyrillicLetter(s[at])) {
      spans.push_back(Romanize(*m_options.scheme, s.substr(at, length)));
    } else {
      spans.emplace_back(s.substr(at, length));
    }
  };
  // A word with capitals inside (WhatsApp) that the options' innerCapitals
  // replace: written as a span.
  const auto replacesInnerCapitals = [&](std::size_t at, std::size_t length) {
    if (m_options.innerCapitals == nullptr ||
        !HasInnerCapitals(s.substr(at, length)))
      return false;
    std::optional<std::u32string> text =
        m_options.innerCapitals->Replace(s.substr(at, length));
    if (!text) return false;
    flush(at);
    copied = at + length;
    out += m_mark;
    spans.push_back(std::move(*text));
    return true;
  };
  std::size_t i = m_context;
  // A position is decided with kMaxSpan characters after it in view, the
  // most that any span reads.
  const std::size_t decided = last ? n : (n > kMaxSpan ? n - kMaxSpan : 0);
  // Within a run of ASCII letters and digits no span starts: a link, a
  // foreign word and a word of WordSpans start only where no letter or
  // digit stands before them, and the runs of Cyrillic letters and of To
  // Latin's kept characters only at a character that is neither. Such a
  // run after its first character is copied whole.
  const bool skipsWords = direction != Direction::kToLatin;
  while (i < decided) {
    const char32_t c = s[i];
    if (skipsWords && i > 0 && IsAsciiAlnum(c) && IsAsciiAlnum(s[i - 1])) {
      std::size_t j = i + 1;
      while (j < decided && IsAsciiAlnum(s[j])) ++j;
      i = j;
      continue;
    }
    // A word of ASCII letters alone, ended by a sign that neither a link
    // nor a foreign word goes on with, is no span of either: at most the
    // options' innerCapitals take it. (Most words of a translit text.)
    if (skipsWords && m_options.words == nullptr && IsAsciiLetter(c) &&
        c != U'X' && c != U'x') {
      const std::size_t limit = std::min(n, i + kMaxSpan);
      std::size_t end = i + 1;
      std::uint32_t small = c;
      std::uint32_t afterSmall = 0;
      for (; end < limit && IsAsciiLetter(s[end]); ++end) {
        afterSmall |= small & ~s[end];
        small = s[end];
      }
      if (end < limit && EndsLetterWord(s[end])) {
        const std::size_t word = end - i;
        if (!m_passage && m_options.keepForeign && (afterSmall & 0x20u) != 0 &&
            !IsWordChar(i > 0 ? s[i - 1] : kNoChar) &&
            replacesInnerCapitals(i, word)) {
          i += word;
          continue;
        }
        i = std::min(end, decided);
        continue;
      }
    }
    if (c >= kBeyondUnicode) {
      span(i, 1);
      ++i;
      continue;
    }
    if (!m_passage && m_options.keepLinks &&
        LinkMayFollow(i > 0 ? s[i - 1] : kNoChar)) {
      if (const std::size_t length = LinkLength(Reader(s, i, kMaxSpan));
          length > 0) {
        span(i, length);
        i += length;
        continue;
      }
    }
    if (!m_passage && m_options.keepForeign) {
      std::size_t word = 0;
      if (const std::size_t length =
              ForeignLength(Reader(s, i, kMaxSpan), i > 0 ? s[i - 1] : kNoChar,
                            m_options.keepLoneBrackets, &word);
          length > 0) {
        span(i, length);
        i += length;
        continue;
      }
      if (word > 0 && replacesInnerCapitals(i, word)) {
        i += word;
        continue;
      }
    }
    if (m_options.words != nullptr && !m_passage &&
        direction != Direction::kToLatin) {
      const std::size_t at = i;
      if (std::optional<std::u32string> word = ReplacedWord(s, i, last)) {
        flush(at);
        copied = i;
        out += m_mark;
        spans.push_back(std::move(*word));
        continue;
      }
    }
    std::size_t run = 0;
    if (IsCyrillicLetter(c) &&
        (direction == Direction::kToCyrillic || (romanize && !m_passage))) {
      run = RunLength(s, i, IsCyrillicLetter);
    } else if (direction == Direction::kToLatin && !m_passage &&
               IsKeptInToLatin(c)) {
      run = RunLength(s, i, IsKeptInToLatin);
    }
    if (run > 0) {
      span(i, run);
      i += run;
      continue;
    }
    if (m_options.keepLoneBrackets && !m_passage) {
      // A tag, a ">" that closes nothing and a "<" that nothing closes stay.
      std::size_t bracket = 0;
      if (c == U'>') {
        bracket = 1;
      } else if (c == U'<') {
        const Reader r(s, i, kMaxSpan);
        bracket = TagLength(r);
        if (bracket == 0 && !OpensPassage(r)) bracket = 1;
      }
      if (bracket > 0) {
        // With spelling on, in a passage of its own, so that the corrector
        // sees the brackets' word boundaries, and removes only the passage's.
        flush(i);
        if (m_options.spellOn) out += U'<';
        span(i, bracket);
        if (m_options.spellOn) out += U'>';
        i += bracket;
        continue;
      }
    }
    if (c == U'<') m_passage = true;
    if (c == U'>') m_passage = false;
    ++i;
  }
  flush(i);
  // Keep the character before i and everything from it on.
  const std::size_t keepFrom = i > 0 ? i - 1 : 0;
  m_source.erase(0, keepFrom);
  m_context = i - keepFrom;
}

std::optional<std::u32string> SpanProtector::ReplacedWord(std::u32string_view s,
                                                          std::size_t& i,
                                                          bool last) const {
  const WordSpans& words = *m_options.words;
  if (!words.InWord(s[i]) || !BoundsWord(words, i > 0 ? s[i - 1] : kNoChar))
    return std::nullopt;
  // A word is decided with kMaxSpan characters after its start in view;
  // one that long is none.
  const std::size_t end = std::min(s.size(), i + kMaxSpan);
  std::size_t j = i;
  while (j < end && words.InWord(s[j])) ++j;
  if (j - i == kMaxSpan) return std::nullopt;
  const char32_t after = j < s.size() ? s[j] : kNoChar;
  if ((j == s.size() && !last) || !BoundsWord(words, after))
    return std::nullopt;
  std::optional<std::u32string> text = words.Replace(s.substr(i, j - i));
  if (text) i = j;
  return text;
}

void RestoreSpans(std::u32string_view text, char32_t mark, SpanQueue& spans,
                  std::u32string& out) {
  std::size_t copied = 0;
  for (std::size_t i = text.find(mark); i != std::u32string_view::npos;
       i = text.find(mark, i + 1)) {
    if (spans.empty()) continue;
    out.append(text.substr(copied, i - copied));
    out += spans.front();
    spans.pop_front();
    copied = i + 1;
  }
  out.append(text.substr(copied));
}

}  // namespace lirno
