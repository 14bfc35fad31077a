#include "translation/parallel.h"

#include <utility>

namespace lirno {
namespace {

// The rule half's results that the dictionary half takes at a time.
constexpr std::size_t kDictionaryPiece = std::size_t{1} << 19;

}  // namespace

// One block on its way: its text, the half that translates it, and what
// the half wrote.
struct ParallelPipeline::Job {
  std::u32string text;
  std::shared_ptr<RuleHalf> half;
  bool lineEnd = false;
  std::u32string out;
  SpanQueue spans;
  std::shared_future<void> done;
};

ParallelPipeline::ParallelPipeline(const RuleTable& rules,
                                   const Options& options,
                                   DictionaryStage* stage, WorkPool& pool)
    : m_rules(rules),
      m_options(options),
      m_lexicon(stage),
      m_pool(pool),
      m_apart(TranslatesInBlocks(rules, options)),
      m_dictionary(RunsDictionary(options, stage)) {
  if (!m_apart) {
    m_whole.emplace(rules, options, stage);
  } else if (m_dictionary) {
    m_dictionaryHalf.emplace(*stage, DictionaryInputFor(rules, options, stage));
  }
}

ParallelPipeline::~ParallelPipeline() { Wait(); }

void ParallelPipeline::SetCancel(const std::atomic<bool>* cancel) {
  m_cancel = cancel;
  if (m_whole) m_whole->SetCancel(cancel);
  if (m_dictionaryHalf) m_dictionaryHalf->SetCancel(cancel);
}

bool ParallelPipeline::Cancelled() const {
  return m_cancel != nullptr && m_cancel->load(std::memory_order_relaxed);
}

void ParallelPipeline::Wait() {
  for (const std::shared_ptr<Job>& job : m_jobs) {
    if (job->done.valid()) job->done.wait();
  }
}

bool ParallelPipeline::Feed(std::u32string block, Sink& sink) {
  if (m_whole) return m_whole->Feed(block, sink);
  if (Cancelled()) return false;
  auto job = std::make_shared<Job>();
  const BlockStart start = m_scanner.Next(block);
  job->lineEnd = !block.empty() && block.back() == U'\n';
  job->text = std::move(block);
  if (m_open) {
    // The block goes on with the line of the one before.
    if (!m_jobs.empty()) m_jobs.back()->done.wait();
    job->half = std::move(m_open);
  } else {
    job->half = std::make_shared<RuleHalf>(m_rules, m_options, m_dictionary,
                                           start, m_lexicon);
  }
  if (!job->lineEnd) m_open = job->half;
  // The job is kept until it is done; the future in it holds this
  // function, so the function holds no share of the job.
  // Before the dictionary the half leaves the spans' texts for the
  // dictionary half, which takes them in order; otherwise the half puts
  // them back itself, also those of a line that the next block goes on
  // with, so they stay with it.
  const auto run = [job = job.get(), handOver = m_dictionary] {
    job->half->Feed(job->text, job->out);
    // At a line feed the half decides all it holds.
    if (job->lineEnd) job->half->Finish(job->out);
    if (handOver) {
      job->spans = std::move(job->half->Spans());
      job->half->Spans().clear();
    }
    job->text = std::u32string();
  };
  job->done = m_pool.Submit(run).share();
  m_jobs.push_back(std::move(job));
  // A few blocks a thread in flight.
  while (m_jobs.size() > 2 * std::size_t{m_pool.Threads()}) {
    if (Cancelled()) return false;
    Drain(sink, false);
  }
  return !Cancelled();
}

bool ParallelPipeline::Finish(Sink& sink) {
  if (m_whole) return m_whole->Finish(sink);
  while (!m_jobs.empty()) {
    if (Cancelled()) {
      Wait();
      return false;
    }
    Drain(sink, false);
  }
  if (m_open) {
    m_open->Finish(m_ruled);
    for (std::u32string& span : m_open->Spans())
      m_spans.push_back(std::move(span));
    m_open.reset();
  }
  if (Cancelled()) return false;
  WriteRuled(sink, true);
  return !Cancelled();
}

void ParallelPipeline::Drain(Sink& sink, bool all) {
  do {
    const std::shared_ptr<Job> job = m_jobs.front();
    job->done.get();
    m_jobs.pop_front();
    m_ruled += job->out;
    for (std::u32string& span : job->spans) m_spans.push_back(std::move(span));
    if (!m_dictionary || m_ruled.size() >= kDictionaryPiece)
      WriteRuled(sink, false);
  } while (all && !m_jobs.empty());
}

void ParallelPipeline::WriteRuled(Sink& sink, bool last) {
  m_changes.clear();
  if (m_dictionaryHalf) {
    m_out.clear();
    m_dictionaryHalf->Feed(m_ruled, m_out, &m_changes, &m_spans);
    if (last) m_dictionaryHalf->Finish(m_out, &m_changes, &m_spans);
    m_ruled.clear();
    if (Cancelled()) return;
    if (!m_out.empty() || !m_changes.empty()) sink.Write(m_out, m_changes);
    return;
  }
  if (!m_ruled.empty()) sink.Write(m_ruled, m_changes);
  m_ruled.clear();
}

WorkPool& SharedPool() {
  static WorkPool pool;
  return pool;
}

}  // namespace lirno
