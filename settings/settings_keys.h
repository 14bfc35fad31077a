// Every section and key of the settings store, in one table.
#pragma once

#include <QString>

namespace lirno {

// The application entry that holds all sections.
inline constexpr char kApplicationName[] = "VelmorLirno";

// One stored value: its section and its key.
struct SettingKey {
  const char* section;
  const char* key;
};

namespace keys {

inline constexpr char kInfo[] = "Info";
inline constexpr char kPosition[] = "Position";
inline constexpr char kRules[] = "Rules";

inline constexpr SettingKey kAutoStart{kInfo, "AutoStart"};
inline constexpr SettingKey kStarts{kInfo, "Starts"};
inline constexpr SettingKey kSpell{kInfo, "Spell"};
inline constexpr SettingKey kSrazu{kInfo, "Srazu"};

// The font keys of one pane: the input pane's plain, the output pane's with
// the prefix "2".
struct FontKeys {
  SettingKey name;
  SettingKey size;
  SettingKey italic;
  SettingKey bold;
};
inline constexpr FontKeys kInputFont{{kInfo, "FontName"},
                                     {kInfo, "FontSize"},
                                     {kInfo, "FontItalic"},
                                     {kInfo, "FontBold"}};
inline constexpr FontKeys kOutputFont{{kInfo, "2FontName"},
                                      {kInfo, "2FontSize"},
                                      {kInfo, "2FontItalic"},
                                      {kInfo, "2FontBold"}};

inline constexpr SettingKey kTop{kPosition, "Top"};
inline constexpr SettingKey kLeft{kPosition, "Left"};
inline constexpr SettingKey kWidth{kPosition, "Width"};
inline constexpr SettingKey kHeight{kPosition, "Height"};
inline constexpr SettingKey kSize{kPosition, "Size"};

// The key of letter k (1..33) in section "Rules": "Bukva1" .. "Bukva33".
QString RuleKey(int k);

}  // namespace keys
}  // namespace lirno
