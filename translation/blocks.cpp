#include "translation/blocks.h"

#include <algorithm>
#include <cstdint>
#include <system_error>

namespace lirno {
namespace {

// Whether the character is "<" or ">" (0x3C, 0x3E): the only two whose
// value with bit 1 set is 0x3E.
constexpr bool IsBracket(char32_t c) { return (c | 2) == U'>'; }

// The passage after `text`, from `open` before it. Most blocks hold no
// bracket: the text is searched backwards 32 characters at a time, with a
// test that the compiler turns into vector code, and only the stretch
// with a bracket character by character.
bool PassageAfter(std::u32string_view text, bool open) {
  constexpr std::size_t kStride = 32;
  std::size_t end = text.size();
  while (end > 0) {
    const std::size_t begin = end >= kStride ? end - kStride : 0;
    // x is 0 exactly for a bracket, and then (x - 1) & ~x has its top bit
    // set: integer steps without a branch, which vectorize.
    std::uint32_t any = 0;
    for (std::size_t i = begin; i < end; ++i) {
      const std::uint32_t x =
          (static_cast<std::uint32_t>(text[i]) | 2u) ^ 0x3Eu;
      any |= (x - 1) & ~x;
    }
    if ((any >> 31) != 0) {
      for (std::size_t i = end; i > begin; --i) {
        if (IsBracket(text[i - 1])) return text[i - 1] == U'<';
      }
    }
    end = begin;
  }
  return open;
}

}  // namespace

bool TranslatesInBlocks(const RuleTable& rules, const Options& options) {
  if (options.stage != Stage::kAll && options.stage != Stage::kFull)
    return false;
  // Whether a "<" opens a passage then depends on the text after it, up to
  // a span's length ahead, which a block's half does not see.
  if (options.keepLoneBrackets) return false;
  for (int k = 1; k <= kLetterCount; ++k) {
    if (rules.LatinRule(k).find_first_of(U"\n<>") != std::u32string::npos)
      return false;
  }
  return true;
}

BlockStart BlockScanner::Next(std::u32string_view block) {
  BlockStart start{m_textStart, m_passage, m_tail};
  if (m_nullData) {
    // A NUL ends the text; the next one starts after it.
    const std::size_t nul = block.rfind(U'\0');
    if (nul != std::u32string_view::npos) {
      block.remove_prefix(nul + 1);
      m_textStart = true;
      m_passage = false;
      m_tail.clear();
    }
  }
  if (block.empty()) return start;
  m_textStart = false;
  // The new tail: the last kContext characters of the old one and the
  // block, with the passage at its start.
  const std::size_t total = m_tail.size() + block.size();
  const std::size_t drop = total > kContext ? total - kContext : 0;
  if (drop <= m_tail.size()) {
    m_passage =
        PassageAfter(std::u32string_view(m_tail).substr(0, drop), m_passage);
    m_tail.erase(0, drop);
  } else {
    const std::size_t fromBlock = drop - m_tail.size();
    m_passage = PassageAfter(block.substr(0, fromBlock),
                             PassageAfter(m_tail, m_passage));
    m_tail.clear();
    block.remove_prefix(fromBlock);
  }
  m_tail += block;
  return start;
}

unsigned ThreadCount(unsigned asked) {
  return asked != 0 ? asked : std::max(1u, std::thread::hardware_concurrency());
}

WorkPool::WorkPool(unsigned threads) {
  const unsigned count = ThreadCount(threads);
  m_depth = 2 * std::size_t{count};
  // Where the system gives fewer threads (a limit on memory or processes),
  // the pool runs with those; without any, Submit runs each job itself.
  try {
    for (unsigned t = 0; t < count; ++t)
      m_threads.emplace_back([this] { Work(); });
  } catch (const std::system_error&) {
  }
}

WorkPool::~WorkPool() {
  {
    std::lock_guard lock(m_mutex);
    m_stopping = true;
  }
  m_work.notify_all();
  for (std::thread& thread : m_threads) thread.join();
}

std::future<void> WorkPool::Submit(std::function<void()> job) {
  std::packaged_task<void()> task(std::move(job));
  std::future<void> done = task.get_future();
  if (m_threads.empty()) {
    task();
    return done;
  }
  std::unique_lock lock(m_mutex);
  m_room.wait(lock, [&] { return m_jobs.size() + m_busy < m_depth; });
  m_jobs.push_back(std::move(task));
  lock.unlock();
  m_work.notify_one();
  return done;
}

void WorkPool::Work() {
  for (;;) {
    std::packaged_task<void()> task;
    {
      std::unique_lock lock(m_mutex);
      m_work.wait(lock, [&] { return m_stopping || !m_jobs.empty(); });
      if (m_jobs.empty()) return;
      task = std::move(m_jobs.front());
      m_jobs.pop_front();
      ++m_busy;
    }
    task();
    {
      std::lock_guard lock(m_mutex);
      --m_busy;
    }
    m_room.notify_one();
  }
}

}  // namespace lirno
