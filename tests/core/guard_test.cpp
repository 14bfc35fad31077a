#include "core/guard.h"

#include <gtest/gtest.h>

#include "tests/support/rows.h"

namespace lirno {
namespace {

TEST(GuardSh, MarksShodShemAtWordStartsAndShitrAnywhere) {
  const test::TextRow rows[] = {
      {U"", U""},
      {U"shema", U"s&&hema"},
      {U"Shodit", U"S&&hodit"},
      {U"SHEM", U"S&&HEM"},
      {U"(shem", U"(s&&hem"},
      {U"pershod", U"pershod"},
      {U"shitryj", U"s&&hitryj"},
      {U"vyshitr", U"vys&&hitr"},
      {U"Shitr", U"S&&hitr"},
      // Word starts: the start of the text, digits and _ count; « does not.
      {U"shod", U"s&&hod"},
      {U"ashod", U"ashod"},
      {U"1shem", U"1s&&hem"},
      {U"_shem", U"_s&&hem"},
      {U"«shem", U"«shem"},
      {U"a shem\nshod", U"a s&&hem\ns&&hod"},
      // After a guarded group the scan goes on behind it.
      {U"shodshem", U"s&&hodshem"},
      // Shorter than the window at the end of the text.
      {U"sho", U"sho"},
      {U"shit", U"shit"},
      // Latin passages are guarded too.
      {U"<shema>", U"<s&&hema>"},
  };
  test::ExpectRows(GuardSh, rows);
}

}  // namespace
}  // namespace lirno
