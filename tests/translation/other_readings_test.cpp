#include "translation/other_readings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/test_text.h"
#include "translation/pipeline.h"

namespace lirno {
namespace {

using test::U32;
using test::U8;

const std::string kFixtures = LIRNO_DICTIONARY_TESTS;

class OtherReadingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_rules.SetDefaultRules(0);
    std::string error;
    ASSERT_TRUE(m_stage.Load(kFixtures + "/choices", error)) << error;
  }

  // The readings' texts, each with a mark of its kind: "=" for the
  // rules' own reading, "~" for the word as typed.
  std::string Listed(const char* latin, const Options& options = {}) {
    std::string listed;
    for (const OtherReading& reading :
         OtherReadings(m_rules, options, &m_stage, U32(latin))) {
      if (!listed.empty()) listed += ' ';
      if (reading.kind == ReadingKind::kRules) listed += '=';
      if (reading.kind == ReadingKind::kTyped) listed += '~';
      listed += U8(reading.text);
    }
    return listed;
  }

  RuleTable m_rules;
  DictionaryStage m_stage;
};

// The stage's readings first, the likeliest first, in the word's case;
// then the rules' own reading and the Latin, each text once.
TEST_F(OtherReadingsTest, ListTheStagesReadingsThenTheRulesAndTheLatin) {
  struct Row {
    const char* latin;
    const char* listed;
  };
  const Row rows[] = {
      {"Gorky", "Горький Горки =Горкы ~Gorky"},
      {"gorky", "горький горки =горкы ~gorky"},
      {"GORKY", "ГОРЬКИЙ ГОРКИ =ГОРКЫ ~GORKY"},
      // A word the lexicon knows has readings too, its own last.
      {"sel", "сель съел =сел ~sel"},
      {"s'el", "съел сел сель =сьел ~s'el"},
      {"gorki", "горький =горки ~gorki"},
      // A name in lowercase is not read as the name.
      {"moskva", "=москва ~moskva"},
      {"Moskva", "=Москва ~Moskva"},
      {"qwzx", "=qwзx ~qwzx"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(Listed(row.latin), row.listed) << row.latin;
  }
}

TEST_F(OtherReadingsTest, WithoutTheStageOnlyTheRulesAndTheLatin) {
  Options off;
  off.dictionaryOn = false;
  EXPECT_EQ(Listed("Gorky", off), "=Горкы ~Gorky");
  EXPECT_EQ(U8(OtherReadings(m_rules, {}, nullptr, U"den")[0].text), "ден");
  // The taught words do not hide the readings they replace.
  auto taught = std::make_shared<TaughtWords>();
  taught->Set(U"Gorky", std::nullopt);
  Options options;
  options.taught = taught;
  EXPECT_EQ(Listed("Gorky", options), "Горький Горки =Горкы ~Gorky");
  // At most `count` of the stage's.
  EXPECT_EQ(OtherReadings(m_rules, {}, &m_stage, U"s'el", 1).size(), 3u);
}

}  // namespace
}  // namespace lirno
