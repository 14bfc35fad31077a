// Throughput of the engine on the suite's texts, in megabytes (10^6 bytes)
// of UTF-8 input per second, each measured from UTF-8 bytes in to UTF-8
// bytes out: decode, run one function that returns a new text, encode.
//
//   lirno_bench --data=DIR [--summary=FILE] [Google Benchmark flags]
//
// DIR holds prose.txt, translit.txt and mixed.txt (scripts/bench makes them
// with lirno_bench_texts). For each text:
//   baseline/TEXT    every character mapped through one lookup table (to
//                    the first character of its conversion alone)
//   transliterate/   Transliterate
//   chain/           the whole translation with Check Spelling on (GuardSh,
//                    Transliterate, CorrectSpelling)
//   correct/         CorrectSpelling alone, on what the chain hands it (the
//                    text through GuardSh and Transliterate)
// --summary writes one line per benchmark, "NAME<TAB>TEXT<TAB>MB/s", the
// best of its repetitions.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "core/converter.h"
#include "core/guard.h"
#include "core/rule_table.h"
#include "core/text.h"
#include "core/utf8.h"
#include "corrector/corrector.h"
#include "corrector/translate.h"

namespace lirno {
namespace {

const RuleTable& DefaultRules() {
  static const RuleTable rules = [] {
    RuleTable table;
    table.SetDefaultRules(0);
    return table;
  }();
  return rules;
}

// The one-lookup conversion: every character below U+0500 through one
// table, every other one copied. The table maps each character to the first
// character of what the converter makes of it alone (Latin letters to
// Cyrillic, Cyrillic to Latin), so that the baseline writes the same script
// as the converter and pays the same to encode it.
std::u32string MapThroughTable(std::u32string_view text) {
  static const std::array<char32_t, 0x500> table = [] {
    std::array<char32_t, 0x500> t{};
    for (char32_t c = 0; c < t.size(); ++c) {
      const std::u32string one =
          Transliterate(DefaultRules(), std::u32string(1, c));
      t[c] = one.empty() ? c : one[0];
    }
    return t;
  }();
  std::u32string out(text.size(), U'\0');
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char32_t c = text[i];
    out[i] = c < table.size() ? table[c] : c;
  }
  return out;
}

using Stage = std::u32string (*)(std::u32string_view);

std::u32string RunTransliterate(std::u32string_view text) {
  return Transliterate(DefaultRules(), text);
}

std::u32string RunChain(std::u32string_view text) {
  return Translate(DefaultRules(), text, true);
}

std::u32string RunCorrect(std::u32string_view text) {
  return CorrectSpelling(text);
}

// Decodes the bytes, runs the stage and encodes its result, again and again.
void Measure(benchmark::State& state, const std::string& bytes, Stage stage) {
  std::u32string text;
  std::string out;
  for (auto _ : state) {
    text.clear();
    DecodeUtf8(bytes, text);
    const std::u32string result = stage(text);
    out.clear();
    EncodeUtf8(result, out);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(state.iterations() *
                          static_cast<std::int64_t>(bytes.size()));
}

// Keeps the best rate of each benchmark over its repetitions.
class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
      const auto rate = run.counters.find("bytes_per_second");
      if (rate == run.counters.end()) continue;
      double& best = m_best[run.run_name.function_name];
      best = std::max(best, rate->second.value / 1e6);
    }
  }

  const std::map<std::string, double>& Best() const { return m_best; }

 private:
  std::map<std::string, double> m_best;
};

bool ReadFile(const std::string& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in),
               std::istreambuf_iterator<char>());
  return !in.bad();
}

}  // namespace
}  // namespace lirno

int main(int argc, char** argv) {
  using namespace lirno;
#ifdef __GLIBC__
  // Large texts come from the heap and go back to it, as in a process that
  // has run for a while, instead of being mapped afresh from the system at
  // every call: the figures then show the work, not the page faults.
  mallopt(M_MMAP_MAX, 0);
  mallopt(M_TRIM_THRESHOLD, -1);
#endif
  // Our own flags first; the rest are Google Benchmark's.
  std::string data;
  std::string summary;
  std::vector<char*> rest = {argv[0]};
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg.starts_with("--data=")) {
      data = arg.substr(7);
    } else if (arg.starts_with("--summary=")) {
      summary = arg.substr(10);
    } else {
      rest.push_back(argv[i]);
    }
  }
  if (data.empty()) {
    std::fprintf(stderr,
                 "Usage: lirno_bench --data=DIR [--summary=FILE] "
                 "[benchmark flags]\n(scripts/bench makes the texts and runs "
                 "the whole suite)\n");
    return 2;
  }

  // The texts live as long as the benchmarks that read them.
  static std::map<std::string, std::string> inputs;
  for (const char* name : {"prose", "translit", "mixed"}) {
    std::string bytes;
    std::u32string text;
    if (!ReadFile(data + "/" + name + ".txt", bytes) ||
        DecodeUtf8(bytes, text) != kUtf8Ok) {
      std::fprintf(stderr, "lirno_bench: cannot read %s/%s.txt as UTF-8\n",
                   data.c_str(), name);
      return 1;
    }
    inputs[std::string("baseline/") + name] = bytes;
    inputs[std::string("transliterate/") + name] = bytes;
    inputs[std::string("chain/") + name] = bytes;
    inputs[std::string("correct/") + name] =
        Utf8(Transliterate(DefaultRules(), GuardSh(text)));
  }
  const std::pair<const char*, Stage> stages[] = {
      {"baseline/", MapThroughTable},
      {"transliterate/", RunTransliterate},
      {"chain/", RunChain},
      {"correct/", RunCorrect}};
  for (const auto& [prefix, stage] : stages) {
    for (const char* name : {"prose", "translit", "mixed"}) {
      const std::string key = std::string(prefix) + name;
      benchmark::RegisterBenchmark(key.c_str(), Measure, inputs[key], stage)
          ->Unit(benchmark::kMillisecond);
    }
  }

  int restCount = static_cast<int>(rest.size());
  benchmark::Initialize(&restCount, rest.data());
  if (benchmark::ReportUnrecognizedArguments(restCount, rest.data())) return 2;
  SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  if (!summary.empty()) {
    std::FILE* out = std::fopen(summary.c_str(), "w");
    if (out == nullptr) {
      std::fprintf(stderr, "lirno_bench: cannot write %s\n", summary.c_str());
      return 1;
    }
    for (const auto& [name, rate] : reporter.Best()) {
      const std::size_t slash = name.find('/');
      std::fprintf(out, "%s\t%s\t%.1f\n", name.substr(0, slash).c_str(),
                   name.substr(slash + 1).c_str(), rate);
    }
    std::fclose(out);
  }
  return 0;
}
