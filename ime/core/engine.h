// The input method's engine, free of any framework: it takes key events,
// keeps the Latin of the word being typed, and says what to show and what
// to commit. The IBus engine and the Fcitx 5 addon are thin faces over it.
#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ime/core/keys.h"
#include "ime/core/reader.h"

namespace lirno::ime {

// The engine's switches, stored beside the window's settings.
struct EngineSwitches {
  // On Space, a word typed on the English layout that the lexicon knows on
  // the Russian one is committed in Russian.
  bool fixLayout = true;
  // Converts the selection, or the word before the cursor, in place.
  KeyChord convertKey{'t', kControl | kShift};
};

// The text around the cursor as the client reports it; positions count
// characters.
struct Surrounding {
  std::u32string text;
  std::size_t cursor = 0;
  std::size_t anchor = 0;  // == cursor without a selection
};

// What the face does for one key: first delete `deleteCount` characters
// from `deleteOffset` characters after the cursor (negative: before it),
// then commit `commit`, then let the key through to the client unless
// `handled`.
struct KeyResult {
  bool handled = false;
  int deleteOffset = 0;
  std::size_t deleteCount = 0;
  std::u32string commit;
};

class Engine {
 public:
  // The reader must outlive the engine.
  Engine(Reader& reader, EngineSwitches switches = {});

  // Acts on one key press. `surrounding` is the client's text when it
  // offers it (the re-read of the last word, its undo and Convert in place
  // need it), else null.
  KeyResult ProcessKey(const KeyEvent& key,
                       const Surrounding* surrounding = nullptr);

  // The client loses the focus or resets: commits what the preedit shows
  // and forgets the words before it.
  KeyResult Flush();

  // Picks candidate `index` (a click in the list).
  KeyResult PickCandidate(std::size_t index);

  // The switches from now on (the settings changed).
  void SetSwitches(const EngineSwitches& switches) { m_switches = switches; }

  // Whether Lirno reads what is typed (Shift+Space switches).
  bool Enabled() const { return m_enabled; }
  void SetEnabled(bool enabled);

  // What the preedit shows: the reading of the word being typed.
  const std::u32string& Preedit() const { return m_preedit; }

  // The other readings of the word while the list is open, and the one
  // highlighted.
  bool CandidatesShown() const { return m_listOpen; }
  const std::vector<std::u32string>& Candidates() const { return m_candidates; }
  std::size_t CandidateCursor() const { return m_cursor; }

 private:
  // One committed token and what was committed for it, separators included.
  struct Committed {
    std::u32string latin;
    std::u32string text;
    // Committed as typed or as chosen: never read again.
    bool fixed = false;
  };
  // A re-read that one Backspace right after takes back.
  struct Undo {
    std::u32string inserted;  // the new reading of the word before, and on
    std::u32string previous;  // the old reading of the word before
    std::u32string original;  // what the text would have been without it
  };
  // kCyrillic: Cyrillic letters, held while they may be an English word
  // typed on the Russian layout.
  enum class Token { kWord, kPassage, kLink, kEmoticon, kCyrillic };

  KeyResult Character(char32_t ch, const Surrounding* surrounding);
  KeyResult ListKey(const KeyEvent& key, const Surrounding* surrounding);
  KeyResult ConvertInPlace(const Surrounding& surrounding);
  // Commits the word (by its reading, or `chosen`) followed by `tail`.
  KeyResult CommitWord(std::u32string_view tail, const Surrounding* surrounding,
                       bool repairLayout,
                       const std::u32string* chosen = nullptr);
  void Remember(std::u32string latin, std::u32string text, bool fixed);
  void OpenList();
  void ForgetContext();
  void Update();
  Token Kind() const;
  bool IsWordChar(char32_t c) const;
  // Whether Cyrillic letters wait in the preedit for Space, which may
  // bring them back as the English word.
  bool HoldsCyrillic() const;
  // What a committed token stands for when the words after it are read.
  static const std::u32string& LatinOf(const Committed& token);
  // The session's evidence takes the token in as it leaves the context.
  void Retire(const Committed& token);
  std::u32string ContextLatin() const;
  std::u32string ContextText() const;
  // The word's reading with the words before it; and the reading of those
  // words that it implies (nothing when it cannot be told apart).
  std::u32string ReadWord(std::optional<std::u32string>* context = nullptr);
  // Whether the client's text right before the cursor is the tail.
  bool ContextShown(const Surrounding* surrounding,
                    std::u32string_view tail) const;

  Reader& m_reader;
  EngineSwitches m_switches;
  bool m_enabled = true;
  std::u32string m_latin;
  std::u32string m_preedit;
  std::deque<Committed> m_context;
  // What the session's words before the context showed of the writer's
  // habits (soft signs, the spelling of some letters, и for й): the next
  // words read as if they followed them.
  WordsBefore m_before;
  std::optional<Undo> m_undo;
  bool m_listOpen = false;
  std::vector<std::u32string> m_candidates;
  std::size_t m_cursor = 0;
};

}  // namespace lirno::ime
