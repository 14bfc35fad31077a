#include "textio/utf16.h"

#include <gtest/gtest.h>

#include <QString>
#include <string>

#include "textio/qstring_utf16.h"

namespace lirno {
namespace {

// Character for character both ways: a leading U+FEFF stays, a pair is one
// character, and what is no character becomes U+FFFD either way.
TEST(Utf16, CodePointsAndBack) {
  struct Row {
    std::u16string utf16;
    std::u32string codePoints;
  };
  const Row rows[] = {
      {u"\uFEFFпривет", U"\uFEFFпривет"},
      {u"a\U0001F600b", U"a\U0001F600b"},
      {u"", U""},
  };
  for (const Row& row : rows) {
    std::u32string points;
    utf16::AppendCodePoints(row.utf16, points);
    EXPECT_EQ(points, row.codePoints);
    std::u16string back(utf16::Length(row.codePoints), u'\0');
    EXPECT_EQ(utf16::Write(row.codePoints, back.data()),
              back.data() + back.size());
    EXPECT_EQ(back, row.utf16);
    const QString text = ToQString(row.codePoints);
    EXPECT_EQ(text.size(), qsizetype(row.utf16.size()));
    EXPECT_EQ(ToCodePoints(text), row.codePoints);
  }
  // A lone surrogate, either half, at the end or in the middle.
  const std::u16string lone = {u'a', 0xD800, u'b', 0xDC00, 0xD83D};
  EXPECT_EQ(ToCodePoints(QString::fromStdU16String(lone)),
            U"a\uFFFDb\uFFFD\uFFFD");
  const std::u32string noCharacters = {U'a', 0xD800, 0x110000};
  EXPECT_EQ(ToQString(noCharacters),
            QString::fromStdU16String(u"a\uFFFD\uFFFD"));
}

}  // namespace
}  // namespace lirno
