// The whole route of one text on the threads of a pool: the rule halves of
// its blocks apart (translation/blocks.h), the dictionary half and the sink
// in order on the caller's thread. The bytes are a Pipeline's.
#pragma once

#include <atomic>
#include <cstddef>
#include <deque>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "translation/blocks.h"
#include "translation/pipeline.h"

namespace lirno {

class ParallelPipeline {
 public:
  // The table, the stage (which may be null) and the pool must outlive
  // the pipeline.
  ParallelPipeline(const RuleTable& rules, const Options& options,
                   DictionaryStage* stage, WorkPool& pool);
  ~ParallelPipeline();
  ParallelPipeline(const ParallelPipeline&) = delete;
  ParallelPipeline& operator=(const ParallelPipeline&) = delete;

  // Takes the next block of the text, which best ends right after a line
  // feed (a block cut within a line waits for the one before it), and
  // writes the results that are ready, in order. Returns false, writing
  // nothing more, once the work is cancelled.
  bool Feed(std::u32string block, Sink& sink);

  // The text ends: writes the rest; false once the work is cancelled.
  bool Finish(Sink& sink);

  // As Pipeline::SetCancel; the blocks under way stop at their end.
  void SetCancel(const std::atomic<bool>* cancel);

 private:
  struct Job;

  bool Cancelled() const;
  // Writes the first waiting block (all of them with `all`).
  void Drain(Sink& sink, bool all);
  void WriteRuled(Sink& sink, bool last);
  void Wait();

  const RuleTable& m_rules;
  Options m_options;
  WorkPool& m_pool;
  bool m_apart;
  bool m_dictionary;
  std::optional<Pipeline> m_whole;  // when blocks cannot run apart
  std::optional<DictionaryHalf> m_dictionaryHalf;
  const std::atomic<bool>* m_cancel = nullptr;
  BlockScanner m_scanner;
  std::deque<std::shared_ptr<Job>> m_jobs;
  std::shared_ptr<RuleHalf> m_open;  // the half of a block cut in a line
  SpanQueue m_spans;
  std::u32string m_ruled;
  std::u32string m_out;
  std::vector<DictionaryChange> m_changes;
};

// A pool with one thread a core, made at its first use and shared by all
// who translate in the process.
WorkPool& SharedPool();

}  // namespace lirno
