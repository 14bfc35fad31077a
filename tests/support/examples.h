// The example rows of the corrector's tests. Each table is defined beside the
// test that walks it and listed here for the tests that run every example
// again in another way (cut into pieces, after other lines).
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "corrector/pass.h"
#include "tests/support/rows.h"

namespace lirno::test {

// The rows of each pass alone, in the order of the chain.
extern const std::span<const TextRow> kEmuAndDaiExamples;
extern const std::span<const TextRow> kPairsForOneLetterExamples;
extern const std::span<const TextRow> kShortIAndShchExamples;
extern const std::span<const TextRow> kHushingAndSoftSignExamples;
extern const std::span<const TextRow> kEAndHardSignExamples;
extern const std::span<const TextRow> kEtoExamples;
extern const std::span<const TextRow> kThreeLetterGroupsExamples;
extern const std::span<const TextRow> kFourLetterGroupsExamples;
extern const std::span<const TextRow> kFiveLetterGroupsExamples;

// CorrectSpelling's removal of the escape markers.
extern const std::span<const TextRow> kEscapeMarkerExamples;

// The soft-sign decision: the window is the last ш and what follows it.
using SoftSignRow = Row<std::u32string_view, bool>;
extern const std::span<const SoftSignRow> kSoftSignExamples;

// The whole translation: its result with spelling on and with it off.
using ChainRow = Row<std::u32string_view,
                     std::pair<std::u32string_view, std::u32string_view>>;
extern const std::span<const ChainRow> kChainExamples;

// Every text of the tables above, inputs and results.
inline std::vector<std::u32string_view> ExampleTexts() {
  std::vector<std::u32string_view> texts;
  for (const std::span<const TextRow>& rows :
       {kEmuAndDaiExamples, kPairsForOneLetterExamples, kShortIAndShchExamples,
        kHushingAndSoftSignExamples, kEAndHardSignExamples, kEtoExamples,
        kThreeLetterGroupsExamples, kFourLetterGroupsExamples,
        kFiveLetterGroupsExamples, kEscapeMarkerExamples}) {
    for (const TextRow& row : rows) {
      texts.push_back(row.input);
      texts.push_back(row.expected);
    }
  }
  for (const SoftSignRow& row : kSoftSignExamples) texts.push_back(row.input);
  for (const ChainRow& row : kChainExamples) {
    texts.push_back(row.input);
    texts.push_back(row.expected.first);
    texts.push_back(row.expected.second);
  }
  return texts;
}

// Runs one pass alone over a text, as the function of ExpectRows.
class RunPass {
 public:
  explicit RunPass(const corrector::Pass& pass) : m_pass(pass) {}
  std::u32string operator()(std::u32string_view text) const {
    return m_pass.Run(text);
  }

 private:
  corrector::CompiledPass m_pass;
};

}  // namespace lirno::test
