// A text on several threads: cut into blocks right after line feeds, each
// block's rule half runs apart from the others, from the state that the
// text before it leaves, and the results are taken in order.
//
// Why a block translated apart gives the bytes of the whole text: at a cut
// right after a line feed every stage has decided all it holds back
// (corrector/chunked.h), so what crosses the cut is only
// - the "<" passage of the spans and of the converter. Every "<" and ">" of
//   the text reaches both as itself when no spelling of the table holds one
//   (a span never holds one, the guard writes "&&" only), so the passage is
//   open after a stretch exactly when its last "<" or ">" is a "<", and
//   open as before when it has neither: one search per block tells it;
// - the few characters before the cut that the guard, the spans and the
//   corrector's passes look back at, and the corrector's position in the
//   text, which its rules test only near the start. A block's half first
//   translates the kContext characters before the block (or all of the
//   text before it, when that is shorter) from the passage at their start,
//   and leaves their result out. Each of the eleven passes looks at most
//   four characters back, so what those characters leave at the cut does
//   not depend on anything before them.
// The dictionary stage carries more (the soft-sign habit of all the words
// before), so it takes the blocks' results in order on one thread; it finds
// the words of a block on all cores by itself.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "core/rule_table.h"
#include "translation/options.h"

namespace lirno {

// Whether the blocks of a text can be translated apart: the whole
// translation (kAll, kFull), without Keep Lone Brackets, with a table none
// of whose spellings holds a line feed, a "<" or a ">".
bool TranslatesInBlocks(const RuleTable& rules, const Options& options);

// What a block's rule half starts from.
struct BlockStart {
  // The block starts a text (no text came before it).
  bool textStart = true;
  // A "<" passage is open at the start of `before`.
  bool passage = false;
  // The characters of the text right before the block: at most kContext,
  // or all of them from the text's start.
  std::u32string before;
};

// Scans the blocks of a text in order, for what each one starts from.
class BlockScanner {
 public:
  static constexpr std::size_t kContext = 256;

  // With `nullData` a NUL ends a text and the next one starts after it
  // (the records of lirno-convert -z).
  explicit BlockScanner(bool nullData = false) : m_nullData(nullData) {}

  // The start of the next block, which follows what was scanned so far;
  // then scans the block. A block follows a line feed (or a NUL with
  // nullData), or starts the text.
  BlockStart Next(std::u32string_view block);

 private:
  bool m_nullData;
  bool m_textStart = true;
  bool m_passage = false;  // at the start of m_tail
  std::u32string m_tail;   // the last characters of the text so far
};

// A few threads that run jobs in the order they came. At most `depth`
// jobs wait or run at once: Submit waits for room, so that the blocks in
// flight stay a few per thread.
class WorkPool {
 public:
  // threads 0: one a core.
  explicit WorkPool(unsigned threads = 0);
  ~WorkPool();
  WorkPool(const WorkPool&) = delete;
  WorkPool& operator=(const WorkPool&) = delete;

  // The threads that run the jobs (at least one: the caller's own).
  unsigned Threads() const {
    return m_threads.empty() ? 1u : static_cast<unsigned>(m_threads.size());
  }

  // Runs the job on one of the threads; the future tells when it is done
  // (and carries what it threw).
  std::future<void> Submit(std::function<void()> job);

 private:
  void Work();

  std::mutex m_mutex;
  std::condition_variable m_work;  // a job came, or the pool stops
  std::condition_variable m_room;  // a job is done
  std::deque<std::packaged_task<void()>> m_jobs;
  std::size_t m_busy = 0;
  std::size_t m_depth = 0;
  bool m_stopping = false;
  std::vector<std::thread> m_threads;
};

// The number of threads for a count asked for: 0 is one a core.
unsigned ThreadCount(unsigned asked);

}  // namespace lirno
