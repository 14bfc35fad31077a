/*
 * Turns key presses into text to commit. ProcessKey sorts out toggles, commands, the candidate
 * list and editing keys, and hands characters to Character, which grows the pending keys in
 * m_latin or ends them through CommitWord. Update derives the preedit from m_latin and has to run
 * after each change to it. Committed tokens stay in m_context, so that the next word is read
 * together with them; tokens that leave it are folded into m_before. A KeyResult can carry both
 * text to commit and handled = false, which lets the key itself go on to the client.
 */
#include "ime/core/engine.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include "translation/wrong_layout.h"

namespace lirno::ime {
namespace {

// How many committed tokens the next word is read with.
constexpr std::size_t kContextTokens = 8;

// Emoticons stay as typed.
constexpr std::array<std::u32string_view, 24> kEmoticons = {
    U":)", U":-)", U":(",  U":-(", U":D",  U":-D", U":P", U":-P",
    U":p", U";)",  U";-)", U":*",  U":'(", U":/",  U":|", U"=)",
    U"xD", U"XD",  U"<3",  U"^_^", U":o",  U":O",  U"8)", U"))",
};

// The starts of links and paths, as Keep Links knows them.
constexpr std::array<std::u32string_view, 8> kLinkStarts = {
    U"http://", U"https://", U"ftp://", U"www.", U"/", U"~/", U"./", U"../",
};

bool IsEmoticon(std::u32string_view text) {
  return std::find(kEmoticons.begin(), kEmoticons.end(), text) !=
         kEmoticons.end();
}

// A complete emoticon counts as its own prefix, and an empty text would match every entry, so
// callers pass at least one character.
bool IsEmoticonPrefix(std::u32string_view text) {
  return std::any_of(
      kEmoticons.begin(), kEmoticons.end(),
      [&](std::u32string_view e) { return e.starts_with(text); });
}

// True when the text is a link (or what may become one as more follows).
bool IsLink(std::u32string_view text, bool partial) {
  for (std::u32string_view start : kLinkStarts) {
    if (text.starts_with(start)) return true;
    if (partial && start.starts_with(text)) return true;
  }
  const std::size_t at = text.find(U'@');
  return at != std::u32string_view::npos && at > 0;
}

// The word typed on the wrong layout, in Russian, as the shared decision
// takes it with the reader's lexicon: `reading` is the word's reading.
std::optional<std::u32string> RepairLayout(Reader& reader,
                                           std::u32string_view latin,
                                           const WordReading& reading) {
  return RepairWrongLayout(
      latin, [&reader](std::u32string_view word) { return reader.Knows(word); },
      reading, [&] { return reader.ReadByRules(latin); });
}

// The Cyrillic word typed on the wrong layout, in English, as the shared
// decision takes it with the reader's lexicon and English dictionary.
std::optional<std::u32string> RepairEnglish(Reader& reader,
                                            std::u32string_view word) {
  return RepairEnglishLayout(
      word, [&reader](std::u32string_view w) { return reader.Knows(w); },
      [&reader](std::u32string_view w) { return reader.KnowsEnglish(w); });
}

KeyResult Handled() {
  KeyResult result;
  result.handled = true;
  return result;
}

bool IsCyrillic(char32_t c) { return c >= 0x0400 && c <= 0x04FF; }

bool IsSpace(char32_t c) {
  return c == U' ' || c == U'\t' || c == U'\n' || c == 0x00A0;
}

// Comparing the last "<" with the last ">" is enough: "<a>b" is closed, "<a><b" is open.
bool PassageOpen(std::u32string_view latin) {
  const std::size_t open = latin.rfind(U'<');
  if (open == std::u32string_view::npos) return false;
  const std::size_t close = latin.rfind(U'>');
  return close == std::u32string_view::npos || close < open;
}

// The selection, or the word before the cursor with the spaces after it:
// the characters [start, end) of the text.
std::pair<std::size_t, std::size_t> ConvertedRange(const Surrounding& s) {
  const std::size_t cursor = std::min(s.cursor, s.text.size());
  const std::size_t anchor = std::min(s.anchor, s.text.size());
  if (anchor != cursor)
    return {std::min(anchor, cursor), std::max(anchor, cursor)};
  // Without a selection the start steps back over spaces, then over the word. For "мама мыла  "
  // with the cursor at 11 it goes to 9 and then to 5, which gives [5, 11).
  std::size_t start = cursor;
  while (start > 0 && IsSpace(s.text[start - 1])) --start;
  while (start > 0 && !IsSpace(s.text[start - 1])) --start;
  return {start, cursor};
}

}  // namespace

Engine::Engine(Reader& reader, EngineSwitches switches)
    : m_reader(reader), m_switches(switches) {}

// This leaves m_latin alone; ProcessKey flushes the pending word before it toggles.
void Engine::SetEnabled(bool enabled) {
  m_enabled = enabled;
  ForgetContext();
}

bool Engine::IsWordChar(char32_t c) const {
  if ((c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') ||
      (c >= U'0' && c <= U'9')) {
    return true;
  }
  if (c == U'&' || c == U'%' || c == U'<' || c == U'>' || c == U'{' ||
      c == U'}') {
    return true;
  }
  if (c > 0x7F) return true;
  // Other ASCII signs belong to a word just when some letter's spelling contains them, so the rule
  // table decides whether an apostrophe or a bracket ends the word.
  const RuleTable& rules = m_reader.Rules();
  for (int k = 1; k <= kLetterCount; ++k) {
    if (rules.LatinRule(k).find(c) != std::u32string::npos) return true;
  }
  return false;
}

// Cyrillic letters are held back as a pending word only when they could still be turned into
// English; otherwise Character commits them as they arrive.
bool Engine::HoldsCyrillic() const {
  return m_switches.fixLayout && m_reader.HasEnglish();
}

// The order of the tests matters: "<3" contains "<" and would count as a passage if emoticons were
// not looked up first. An empty m_latin falls through to kWord.
Engine::Token Engine::Kind() const {
  if (!m_latin.empty() &&
      std::all_of(m_latin.begin(), m_latin.end(), IsCyrillic)) {
    return Token::kCyrillic;
  }
  if (IsEmoticon(m_latin)) return Token::kEmoticon;
  if (m_latin.find(U'<') != std::u32string::npos) return Token::kPassage;
  if (IsLink(m_latin, false)) return Token::kLink;
  return Token::kWord;
}

// A fixed token stands for its shown text, because reading its keys again could give something
// other than what was committed.
const std::u32string& Engine::LatinOf(const Committed& token) {
  return token.fixed ? token.text : token.latin;
}

// Each call builds on the m_before left by the last one, so tokens must be retired oldest first,
// as Remember and ForgetContext do.
void Engine::Retire(const Committed& token) {
  m_before = m_reader.ShownAfter(LatinOf(token), m_before);
}

std::u32string Engine::ContextLatin() const {
  std::u32string latin;
  for (const Committed& token : m_context) latin += LatinOf(token);
  return latin;
}

std::u32string Engine::ContextText() const {
  std::u32string text;
  for (const Committed& token : m_context) text += token.text;
  return text;
}

// Reads the pending word in the light of the committed ones by reading all of them at once and
// cutting the result at the last boundary. If "mama " and "myla" read as "мама мыла", the cut is
// at 4: the context becomes "мама " and the word "мыла". The context stays empty when the word had
// to be read alone, which tells CommitWord that there is nothing to compare.
std::u32string Engine::ReadWord(std::optional<std::u32string>* context) {
  if (context) context->reset();
  const std::u32string before = ContextLatin();
  const char32_t boundary = before.empty() ? 0 : before.back();
  // The word's reading starts after the last boundary of the words before
  // it, unless the word holds that character itself.
  if (boundary == 0 || IsWordChar(boundary) || IsCyrillic(boundary) ||
      m_latin.find(boundary) != std::u32string::npos) {
    return m_reader.ReadAfter(m_latin, m_before);
  }
  // The words before and the word together, after the session's words
  // before them: the reading of the pair, and of the word before, is the
  // translation's of the whole.
  const std::u32string full = m_reader.ReadAfter(before + m_latin, m_before);
  const std::size_t cut = full.rfind(boundary);
  // A reading that lost the boundary character cannot be divided between context and word, so the
  // word is read alone.
  if (cut == std::u32string::npos) return m_reader.ReadAfter(m_latin, m_before);
  if (context) *context = full.substr(0, cut + 1);
  return full.substr(cut + 1);
}

// Any change to the pending keys makes the candidates stale, so the list is closed and emptied
// along with the new preedit.
void Engine::Update() {
  m_listOpen = false;
  m_candidates.clear();
  m_cursor = 0;
  if (m_latin.empty()) {
    m_preedit.clear();
  } else if (Kind() == Token::kEmoticon || Kind() == Token::kCyrillic) {
    m_preedit = m_latin;
  } else if (Kind() == Token::kWord) {
    m_preedit = ReadWord();
  } else {
    m_preedit = m_reader.Read(m_latin);
  }
}

void Engine::Remember(std::u32string latin, std::u32string text, bool fixed) {
  m_context.push_back({std::move(latin), std::move(text), fixed});
  while (m_context.size() > kContextTokens) {
    Retire(m_context.front());
    m_context.pop_front();
  }
}

void Engine::ForgetContext() {
  // The words go from the context, but what they showed of the writer
  // stays with the session.
  for (const Committed& token : m_context) Retire(token);
  m_context.clear();
  m_undo.reset();
}

// Without surrounding text the answer is no, so earlier text is rewritten only where it is known
// to stand right before the cursor.
bool Engine::ContextShown(const Surrounding* surrounding,
                          std::u32string_view tail) const {
  if (surrounding == nullptr) return false;
  const std::size_t cursor =
      std::min(surrounding->cursor, surrounding->text.size());
  return std::u32string_view(surrounding->text)
      .substr(0, cursor)
      .ends_with(tail);
}

// Ends the pending word and commits it with tail, which is stored in the same token. A chosen text
// wins over any reading. Only a space and the convert key ask for layout repair; the other callers
// pass false.
KeyResult Engine::CommitWord(std::u32string_view tail,
                             const Surrounding* surrounding, bool repairLayout,
                             const std::u32string* chosen) {
  KeyResult result;
  result.handled = true;
  // With no word pending the tail becomes a fixed token of its own, so a second space or a lone
  // comma still takes part in the context.
  if (m_latin.empty()) {
    if (!tail.empty()) {
      result.commit = tail;
      Remember(std::u32string(tail), std::u32string(tail), true);
    }
    return result;
  }
  std::u32string text;
  // Only a word that the reader read and no repair replaced ends up not fixed, and only such a
  // token may be reread when the next word arrives.
  bool fixed = true;
  if (chosen != nullptr) {
    text = *chosen;
  } else if (Kind() == Token::kCyrillic) {
    text = m_latin;
    if (repairLayout && m_switches.fixLayout) {
      if (std::optional<std::u32string> english = RepairEnglish(m_reader, text))
        text = std::move(*english);
    }
  } else if (Kind() != Token::kWord) {
    text = m_preedit;
  } else {
    std::optional<std::u32string> context;
    text = ReadWord(&context);
    fixed = false;
    if (repairLayout && m_switches.fixLayout) {
      if (std::optional<std::u32string> repaired =
              RepairLayout(m_reader, m_latin, [&] { return text; })) {
        text = std::move(*repaired);
        fixed = true;
      }
    }
    // The word may show that the one before it was read wrong: put the new
    // reading in its place, where the client shows it.
    if (context && !m_context.empty() && !m_context.back().fixed) {
      // The new reading may differ in the last token alone. With "мама " and "мыла " before,
      // lastStart is 10 - 5 = 5, so the first five characters must agree; then five characters are
      // deleted at offset -5 and the new reading is committed ahead of the word.
      const std::u32string before = ContextText();
      const std::u32string& last = m_context.back().text;
      const std::size_t lastStart = before.size() - last.size();
      if (*context != before && context->size() >= lastStart &&
          context->compare(0, lastStart, before, 0, lastStart) == 0 &&
          ContextShown(surrounding, last)) {
        std::u32string reread = context->substr(lastStart);
        result.deleteOffset = -static_cast<int>(last.size());
        result.deleteCount = last.size();
        result.commit = reread;
        std::u32string word = text;
        word += tail;
        // The undo record has to be made before the next line, since last refers to the very
        // string that is overwritten there.
        m_undo = Undo{reread + word, last, last + word};
        m_context.back().text = std::move(reread);
      }
    }
  }
  result.commit += text;
  result.commit += tail;
  // Kind and ReadWord depend on m_latin, so the keys are moved out only after the text has been
  // settled.
  std::u32string latin = std::move(m_latin);
  latin += tail;
  text += tail;
  m_latin.clear();
  Update();
  Remember(std::move(latin), std::move(text), fixed);
  return result;
}

// No surrounding text is passed, so a flush commits the pending word without changing the one
// before it.
KeyResult Engine::Flush() {
  KeyResult result;
  if (!m_latin.empty()) result = CommitWord(U"", nullptr, false);
  ForgetContext();
  return result;
}

KeyResult Engine::PickCandidate(std::size_t index) {
  if (!m_listOpen || index >= m_candidates.size()) return {};
  const std::u32string chosen = m_candidates[index];
  return CommitWord(U"", nullptr, false, &chosen);
}

KeyResult Engine::ConvertInPlace(const Surrounding& surrounding) {
  KeyResult result;
  result.handled = true;
  const auto [start, end] = ConvertedRange(surrounding);
  if (start == end) return result;
  const std::u32string_view text =
      std::u32string_view(surrounding.text).substr(start, end - start);
  // Words typed on the wrong layout come back in Russian; the rest is
  // converted as Convert Selection converts it.
  std::u32string converted;
  bool repaired = false;
  // The text is taken in runs of spaces and non-spaces so that each word can be repaired
  // separately. If no run was repaired, the pieced result is dropped and the whole text is
  // converted in one call, which lets the words be read together.
  if (m_switches.fixLayout) {
    std::size_t i = 0;
    while (i < text.size()) {
      std::size_t j = i;
      while (j < text.size() && IsSpace(text[j]) == IsSpace(text[i])) ++j;
      const std::u32string_view piece = text.substr(i, j - i);
      std::optional<std::u32string> layout;
      if (!IsSpace(text[i])) {
        layout =
            RepairLayout(m_reader, piece, [&] { return m_reader.Read(piece); });
        if (!layout) layout = RepairEnglish(m_reader, piece);
      }
      repaired = repaired || layout.has_value();
      converted += layout ? *layout : m_reader.Convert(piece);
      i = j;
    }
  }
  if (!repaired) converted = m_reader.Convert(text);
  const std::size_t cursor =
      std::min(surrounding.cursor, surrounding.text.size());
  // The offset counts from the cursor: with the range [5, 11) and the cursor at 11 it is -6, with
  // six characters to delete. With the cursor at the start of a selection it is 0.
  result.deleteOffset = static_cast<int>(start) - static_cast<int>(cursor);
  result.deleteCount = end - start;
  result.commit = std::move(converted);
  ForgetContext();
  return result;
}

KeyResult Engine::Character(char32_t ch, const Surrounding* surrounding) {
  // Inside an open "<" passage spaces and Cyrillic letters are ordinary content, so this is
  // settled before any test that could end the word.
  const bool passage = PassageOpen(m_latin);
  if (IsCyrillic(ch) && !passage) {
    if (!HoldsCyrillic())
      return CommitWord(std::u32string(1, ch), surrounding, false);
    KeyResult result = Handled();
    if (!m_latin.empty() && Kind() != Token::kCyrillic)
      result = CommitWord(U"", surrounding, false);
    m_latin += ch;
    Update();
    return result;
  }
  if (IsSpace(ch) && !passage) {
    return CommitWord(std::u32string(1, ch), surrounding, true);
  }
  if (Kind() == Token::kCyrillic) {
    // Any other key ends the Cyrillic word as typed; the key then counts
    // as if typed after it.
    KeyResult result = CommitWord(U"", surrounding, false);
    // The commit has emptied m_latin, so this second call goes no deeper and asks for no deletion;
    // its commit text is all there is to add.
    const KeyResult next = Character(ch, surrounding);
    result.commit += next.commit;
    return result;
  }
  const std::u32string grown = m_latin + ch;
  const bool sign = IsEmoticonPrefix(grown) || IsLink(grown, true);
  if (passage || sign) {
    m_latin = grown;
    Update();
    return Handled();
  }
  const bool signsOnly =
      std::none_of(m_latin.begin(), m_latin.end(),
                   [this](char32_t c) { return IsWordChar(c); });
  if (IsWordChar(ch)) {
    // A letter after signs that make no emoticon: the signs stay as typed.
    KeyResult result = Handled();
    // none_of is true for an empty m_latin, hence the separate test. After ":" a letter "a" gives
    // ":a", which starts no emoticon, so ":" is committed as typed and "a" begins a word.
    if (!m_latin.empty() && signsOnly) {
      const std::u32string typed = m_latin;
      result = CommitWord(U"", surrounding, false, &typed);
    }
    m_latin += ch;
    Update();
    return result;
  }
  // Punctuation ends the word; an emoticon may start right after it.
  if (IsEmoticonPrefix(std::u32string(1, ch))) {
    // After a word, ":" commits that word and waits as the possible start of ":)".
    KeyResult result = CommitWord(U"", surrounding, false);
    m_latin = ch;
    Update();
    return result;
  }
  return CommitWord(std::u32string(1, ch), surrounding, false);
}

KeyResult Engine::ProcessKey(const KeyEvent& key,
                             const Surrounding* surrounding) {
  // Pressing a modifier by itself leaves all state as it is, so a pending undo survives until the
  // next real key.
  if (key.symbol >= kKeyShiftL && key.symbol <= kKeyHyperR) return {};
  // An undo is good for one key. The reset is needed because a moved-from optional still holds a
  // value.
  std::optional<Undo> undo = std::move(m_undo);
  m_undo.reset();
  const bool command = (key.modifiers & kCommandModifiers) != 0;

  // The toggle is handled before the m_enabled test; otherwise Shift+Space could not switch the
  // engine on again.
  if (key.symbol == kKeySpace && (key.modifiers & kShift) && !command) {
    KeyResult result = Flush();
    result.handled = true;
    SetEnabled(!m_enabled);
    return result;
  }
  if (!m_enabled) return {};

  // Tested ahead of the list and the command keys, so a convert key that includes a command
  // modifier is not taken for a shortcut.
  if (m_switches.convertKey.Matches(key)) {
    if (!m_latin.empty()) return CommitWord(U"", surrounding, true);
    if (surrounding == nullptr) return {};
    return ConvertInPlace(*surrounding);
  }

  if (m_listOpen) {
    // The list is opened only with keys pending and then holds at least those keys, so n is not
    // zero. Adding n before subtracting keeps the unsigned cursor from wrapping: from 0 of 3 it
    // goes to (0 + 3 - 1) % 3 = 2.
    const std::size_t n = m_candidates.size();
    const std::u32string chosen = m_candidates[m_cursor];
    switch (key.symbol) {
      case kKeyTab:
      case kKeyDown:
      case kKeyRight:
        m_cursor = (m_cursor + 1) % n;
        return Handled();
      case kKeyIsoLeftTab:
      case kKeyUp:
      case kKeyLeft:
        m_cursor = (m_cursor + n - 1) % n;
        return Handled();
      case kKeySpace:
        return CommitWord(U" ", surrounding, false, &chosen);
      case kKeyReturn:
      case kKeyKpEnter:
        return CommitWord(U"", surrounding, false, &chosen);
      case kKeyEscape:
        m_listOpen = false;
        return Handled();
      default:
        break;
    }
    // Digits count from 1, so "1" is index 0. A digit past the end is swallowed and the list stays
    // open.
    if (key.ch >= U'1' && key.ch <= U'9' && !command) {
      const std::size_t index = key.ch - U'1';
      if (index < n) {
        const std::u32string picked = m_candidates[index];
        return CommitWord(U"", surrounding, false, &picked);
      }
      return Handled();
    }
    // Any other key closes the list and is then treated as if the list had not been open.
    m_listOpen = false;
  }

  // A shortcut may move the cursor or change the text, so the word is committed, the context is
  // dropped and the key goes on to the client.
  if (command) {
    KeyResult result = CommitWord(U"", surrounding, false);
    ForgetContext();
    result.handled = false;
    return result;
  }

  switch (key.symbol) {
    case kKeyBackSpace:
      if (!m_latin.empty()) {
        m_latin.pop_back();
        Update();
        return Handled();
      }
      // The last token is the word just committed and the one before it is the token that was
      // reread. Both are replaced by the original wording, if the inserted text still stands right
      // before the cursor.
      if (undo && m_context.size() >= 2 &&
          ContextShown(surrounding, undo->inserted)) {
        KeyResult result;
        result.handled = true;
        result.deleteOffset = -static_cast<int>(undo->inserted.size());
        result.deleteCount = undo->inserted.size();
        result.commit = undo->original;
        m_context[m_context.size() - 2].text = undo->previous;
        // Marked as fixed so that the next word does not bring back the reading just undone.
        m_context[m_context.size() - 2].fixed = true;
        return result;
      }
      ForgetContext();
      return {};
    case kKeyEscape:
      if (m_latin.empty()) return {};
      {
        const std::u32string typed = m_latin;
        return CommitWord(U"", surrounding, false, &typed);
      }
    case kKeyReturn:
    case kKeyKpEnter: {
      KeyResult result = CommitWord(U"", surrounding, false);
      ForgetContext();
      result.handled = false;
      return result;
    }
    case kKeyTab:
    case kKeyIsoLeftTab:
    case kKeyUp:
    case kKeyDown:
    case kKeyLeft:
    case kKeyRight:
      if (m_latin.empty()) {
        // With nothing pending the key moves the client's cursor or focus, and the remembered
        // words may no longer be the ones before it.
        ForgetContext();
        return {};
      }
      OpenList();
      return Handled();
    default:
      break;
  }
  if (key.ch >= 0x20 && key.ch != 0x7F) return Character(key.ch, surrounding);
  // Keys without printable text end the word and go on to the client, like Enter.
  KeyResult result = CommitWord(U"", surrounding, false);
  ForgetContext();
  result.handled = false;
  return result;
}

// The shown reading comes first, so opening the list and accepting at once commits what the
// preedit had. Repeated candidates are skipped, and layout readings enter only if the reader knows
// the word.
void Engine::OpenList() {
  m_candidates.clear();
  const auto add = [this](std::u32string candidate) {
    if (!candidate.empty() &&
        std::find(m_candidates.begin(), m_candidates.end(), candidate) ==
            m_candidates.end()) {
      m_candidates.push_back(std::move(candidate));
    }
  };
  add(m_preedit);
  add(m_latin);
  if (Kind() == Token::kCyrillic) {
    if (std::optional<std::u32string> keys = EnglishLayoutKeys(m_latin)) {
      if (m_reader.KnowsEnglish(*keys)) add(std::move(*keys));
    }
  } else if (Kind() == Token::kWord) {
    for (std::u32string& reading : m_reader.OtherReadings(m_latin))
      add(std::move(reading));
    add(m_reader.ReadByRules(m_latin));
    if (std::optional<std::u32string> layout = RussianLayoutReading(m_latin)) {
      if (m_reader.Knows(*layout)) add(std::move(*layout));
    }
  }
  m_cursor = 0;
  m_listOpen = true;
}

}  // namespace lirno::ime
