// Words that a writer who leaves out soft signs, or writes й as и, types
// alike (любит and любить, вес and весь, мои and мой), told apart by the
// words around them: how often each stands next to its neighbours in a
// sample of real Russian text (scripts/make-word-pairs).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace lirno {

// Two words are neighbours when only white space stands between them, at
// most this many characters of it; anything else between them (a sign, a
// number, a word in other letters) ends a sentence for the model, and in
// a text the stage reads so does the end of a line.
inline constexpr std::size_t kMaxGap = 16;

// A word's twin is taken in its place when the neighbours make the twin at
// least this many times as likely as the word.
inline constexpr double kTwinCommoner = 2.0;

// A word of the sample, lowercase with е for ё (empty: the start or end of
// a sentence), how often it occurs, and whether it has a twin.
struct PairWord {
  std::u32string_view word;
  std::uint32_t count = 0;
  std::uint8_t twin = 0;
};

// How often the words kWords[left] and kWords[right] stand next to each
// other in this order.
struct WordPair {
  std::uint32_t left = 0;
  std::uint32_t right = 0;
  std::uint32_t count = 0;
};

// Every word, sorted in code point order, and every pair, sorted by left
// and then right.
std::span<const PairWord> PairWords();
std::span<const WordPair> WordPairs();

// How many times likelier the neighbours make `twin` than `word` where a
// writer types them alike (1: as likely; above 1: the twin is likelier).
// The words go in any case; left and right are the words right before and
// after (empty: none, the text starts or ends, or something else than a
// word stands between). Returns 0 when the two are not twins of the sample.
// The input method asks this when the next word typed may tell that the
// word before it was read wrong.
double TwinOdds(std::u32string_view left, std::u32string_view word,
                std::u32string_view twin, std::u32string_view right);

// Returns the twin of word that its neighbours make at least kTwinCommoner
// times as likely as word, in the case of word (lowercase, a capital first
// or all capitals) and with its ё, or an empty text when none does. The
// twins are the word's twins in the sample and the words that known (the
// dictionary) holds among the word without its signs, with a soft sign at
// the end or before ся; with shortIAsI also those that read й where the
// word has и at the end, or the other way round, and the sample's twins
// that differ so.
std::u32string TwinInContext(
    std::u32string_view left, std::u32string_view word,
    std::u32string_view right, bool shortIAsI,
    const std::function<bool(std::u32string_view)>& known);

// What the words of a text read so far show of a writer who types и for
// й: how many the dictionary stage repaired by reading an и as й, and how
// many came with a й that the writer typed (not one the corrector put in
// for и at the end of a word, as in новый for новыи).
class ShortIHabit {
 public:
  // Such a writer shows at least this many repairs, and at least this many
  // times as many as words written with a й.
  static constexpr std::size_t kMinRepaired = 20;
  static constexpr std::size_t kRepairedPerWritten = 2;

  bool WritesI() const {
    return m_repaired >= kMinRepaired &&
           m_repaired >= kRepairedPerWritten * m_written;
  }

  // Counts the next word of the text: word as the rules wrote it, answer
  // the word the stage reads for it.
  void Count(std::u32string_view word, std::u32string_view answer);

  // The same in two steps, for a caller that counts one word many times:
  // bit 0, the word holds a й; bit 1, the answer repairs it with one.
  static std::uint8_t Evidence(std::u32string_view word,
                               std::u32string_view answer);
  void Count(std::uint8_t evidence) {
    m_written += evidence & 1u;
    m_repaired += evidence >> 1 & 1u;
  }

 private:
  std::size_t m_repaired = 0;
  std::size_t m_written = 0;
};

// What a text read in pieces carries from one piece to the next for the
// model: the habit so far, and the last word decided with what stands after
// it up to where the piece ends.
struct PairContext {
  ShortIHabit shortI;
  std::u32string last;            // the last word, as it read before the model
  std::size_t gap = kMaxGap + 1;  // white space after it (above kMaxGap: none)
};

}  // namespace lirno
