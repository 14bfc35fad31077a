// What both frameworks are typed with and must give alike: a field of the
// framework (IBusField, FcitxField) made fresh for each case, with
// Ready(), Set(text), Type(keys), Text() and TableShown().
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "tests/support/test_text.h"

namespace lirno::test {

// "\b" is Backspace, "\t" Tab, "\x1b" Escape and "\x14" Ctrl+Shift+T.
struct TypedRow {
  const char* typed;
  const char* shown;
};
inline constexpr TypedRow kTypedRows[] = {
    {"privet, kak dela? ja tebja ljublju ", "привет, как дела? я тебя люблю "},
    {"obyavlenie v podezde ", "объявление в подъезде "},
    {"ghbdtn ", "привет "},            // typed on the English layout
    {"руддщ цщкдв ", "hello world "},  // and on the Russian one
    {"Privey\bt :) ", "Привет :) "},
    {"da\x1b ", "da "},
};

template <typename MakeField>
void ExpectTypedRows(MakeField make) {
  for (const TypedRow& row : kTypedRows) {
    auto field = make();
    ASSERT_TRUE(field->Ready()) << "the engine did not start";
    field->Type(U32(row.typed));
    EXPECT_EQ(field->Text(), row.shown) << row.typed;
  }
}

template <typename MakeField>
void ExpectCandidatesAndConvertInPlace(MakeField make) {
  auto field = make();
  ASSERT_TRUE(field->Ready());
  field->Type(U"den\t");
  EXPECT_TRUE(field->TableShown());
  field->Type(U"2");
  EXPECT_FALSE(field->TableShown());
  EXPECT_EQ(field->Text(), "den");

  auto other = make();
  ASSERT_TRUE(other->Ready());
  other->Set(U"skazhi ghbdtn");
  other->Type(U"\x14");
  EXPECT_EQ(other->Text(), "skazhi привет");
}

// After words that show a writer who leaves soft signs out, the next word
// replaces the one before it in the field by the reading of the two
// together (вес → весь before мир), and one Backspace right after puts the
// old word back.
template <typename MakeField>
void ExpectNextWordRereadsTheOneBefore(MakeField make) {
  std::u32string signLess;
  std::string read;
  for (int i = 0; i < 50; ++i) {
    signLess += U"den ";
    read += "день ";
  }
  auto field = make();
  ASSERT_TRUE(field->Ready());
  field->Type(signLess + U"ves mir ");
  EXPECT_EQ(field->Text(), read + "весь мир ");
  field->Type(U"\b");
  EXPECT_EQ(field->Text(), read + "вес мир ");
}

// The running engine takes up a change of its settings file: with Fix Wrong
// Layout turned off there, the next word is read as translit; with the
// file gone again, the default is back.
template <typename MakeField>
void ExpectSettingsTakenUpWhileRunning(MakeField make) {
  const char* home = std::getenv("XDG_CONFIG_HOME");
  ASSERT_NE(home, nullptr);
  const std::filesystem::path file =
      std::filesystem::path(home) / "VelmorLirno.conf";
  ASSERT_FALSE(std::filesystem::exists(file)) << "the tests write no settings";
  std::ofstream(file) << "[Info]\nImeFixLayout=False\n";
  auto off = make();
  ASSERT_TRUE(off->Ready());
  off->Type(U"ghbdtn ");
  EXPECT_EQ(off->Text(), "жбдтн ");
  std::filesystem::remove(file);
  auto on = make();
  ASSERT_TRUE(on->Ready());
  on->Type(U"ghbdtn ");
  EXPECT_EQ(on->Text(), "привет ");
}

}  // namespace lirno::test
