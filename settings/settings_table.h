// Every stored setting of the program, one row each: its section, its key,
// the form its value is stored in, and the value that reading it gives when
// nothing is stored.
#pragma once

#include <QString>
#include <array>
#include <cstddef>

namespace lirno {

// The application entry that holds all sections.
inline constexpr char kApplicationName[] = "VelmorLirno";

// How a value is written as text (reading accepts more, see SettingsStore).
enum class SettingFormat {
  kText,    // as it is
  kBool,    // "True" or "False"
  kCount,   // a signed 16-bit decimal integer
  kNumber,  // a plain number such as "2"
  kTwips,   // a placement in the locale's number format
  kPoints,  // a font size with at most four decimals, in the locale's format
};

// The settings, in the order of the rows of kSettingRows.
enum class SettingId : int {
  kAutoStart,
  kStarts,
  kSpell,
  kAutoTranslate,
  kInputFontName,
  kInputFontSize,
  kInputFontItalic,
  kInputFontBold,
  kOutputFontName,
  kOutputFontSize,
  kOutputFontItalic,
  kOutputFontBold,
  kTop,
  kLeft,
  kWidth,
  kHeight,
  kWindowState,
  kDictionary,
  kDictionaryPath,
  kDirection,
  kKeepLinks,
  kLatinScheme,
  kShortcutConvertClipboard,
  kShortcutConvertSelection,
  kImeFixLayout,
  kImeConvertKey,
  kKeepLoneBrackets,
  kStartInTray,
  kScrollTogether,
  kFixLayout,
  kKeepEnglish,
};

// One stored value. `fallback` is what a read gives when the key is not set,
// in the stored form; nullptr when a read then gives nothing.
struct SettingRow {
  SettingId id;
  const char* section;
  const char* key;
  SettingFormat format;
  const char* fallback;
};

inline constexpr char kInfoSection[] = "Info";
inline constexpr char kPositionSection[] = "Position";

// clang-format off
inline constexpr std::array<SettingRow, 31> kSettingRows = {{
    {SettingId::kAutoStart,        kInfoSection,     "AutoStart",   SettingFormat::kBool,   "False"},
    {SettingId::kStarts,           kInfoSection,     "Starts",      SettingFormat::kCount,  nullptr},
    {SettingId::kSpell,            kInfoSection,     "Spell",       SettingFormat::kBool,   "True"},
    {SettingId::kAutoTranslate,    kInfoSection,     "Srazu",       SettingFormat::kBool,   "True"},
    {SettingId::kInputFontName,    kInfoSection,     "FontName",    SettingFormat::kText,   nullptr},
    {SettingId::kInputFontSize,    kInfoSection,     "FontSize",    SettingFormat::kPoints, nullptr},
    {SettingId::kInputFontItalic,  kInfoSection,     "FontItalic",  SettingFormat::kBool,   nullptr},
    {SettingId::kInputFontBold,    kInfoSection,     "FontBold",    SettingFormat::kBool,   nullptr},
    {SettingId::kOutputFontName,   kInfoSection,     "2FontName",   SettingFormat::kText,   nullptr},
    {SettingId::kOutputFontSize,   kInfoSection,     "2FontSize",   SettingFormat::kPoints, nullptr},
    {SettingId::kOutputFontItalic, kInfoSection,     "2FontItalic", SettingFormat::kBool,   nullptr},
    {SettingId::kOutputFontBold,   kInfoSection,     "2FontBold",   SettingFormat::kBool,   nullptr},
    {SettingId::kTop,              kPositionSection, "Top",         SettingFormat::kTwips,  nullptr},
    {SettingId::kLeft,             kPositionSection, "Left",        SettingFormat::kTwips,  nullptr},
    {SettingId::kWidth,            kPositionSection, "Width",       SettingFormat::kTwips,  nullptr},
    {SettingId::kHeight,           kPositionSection, "Height",      SettingFormat::kTwips,  nullptr},
    {SettingId::kWindowState,      kPositionSection, "Size",        SettingFormat::kNumber, nullptr},
    {SettingId::kDictionary,       kInfoSection,     "Dictionary",  SettingFormat::kBool,   "True"},
    {SettingId::kDictionaryPath,   kInfoSection,     "DictionaryPath", SettingFormat::kText, nullptr},
    {SettingId::kDirection,        kInfoSection,     "Direction",   SettingFormat::kText,   nullptr},
    {SettingId::kKeepLinks,        kInfoSection,     "KeepLinks",   SettingFormat::kBool,   "True"},
    {SettingId::kLatinScheme,      kInfoSection,     "LatinScheme", SettingFormat::kText,   nullptr},
    {SettingId::kShortcutConvertClipboard, kInfoSection, "ShortcutConvertClipboard", SettingFormat::kText, nullptr},
    {SettingId::kShortcutConvertSelection, kInfoSection, "ShortcutConvertSelection", SettingFormat::kText, nullptr},
    {SettingId::kImeFixLayout,     kInfoSection,     "ImeFixLayout", SettingFormat::kBool,  "True"},
    {SettingId::kImeConvertKey,    kInfoSection,     "ImeConvertKey", SettingFormat::kText, "Ctrl+Shift+T"},
    {SettingId::kKeepLoneBrackets, kInfoSection,     "KeepLoneBrackets", SettingFormat::kBool, "True"},
    {SettingId::kStartInTray,      kInfoSection,     "StartInTray", SettingFormat::kBool,   "False"},
    {SettingId::kScrollTogether,   kInfoSection,     "ScrollTogether", SettingFormat::kBool, "True"},
    {SettingId::kFixLayout,        kInfoSection,     "FixLayout",    SettingFormat::kBool,   "False"},
    {SettingId::kKeepEnglish,      kInfoSection,     "KeepEnglish",  SettingFormat::kBool,   "True"},
}};
// clang-format on

// The section of the user's spellings; letter k (1..33) has the key
// kRuleKeyPrefix followed by k.
inline constexpr char kRulesSection[] = "Rules";
inline constexpr char kRuleKeyPrefix[] = "Bukva";

// Returns the row of the setting.
constexpr const SettingRow& RowOf(SettingId id) {
  return kSettingRows[static_cast<std::size_t>(id)];
}

// Every row stands at the place of its id.
constexpr bool RowsInOrder() {
  for (std::size_t i = 0; i < kSettingRows.size(); ++i) {
    if (static_cast<std::size_t>(kSettingRows[i].id) != i) return false;
  }
  return true;
}
static_assert(RowsInOrder(), "kSettingRows must follow SettingId");

// Whether values of type T are stored in the format.
template <typename T>
constexpr bool HoldsType(SettingFormat format);
template <>
constexpr bool HoldsType<QString>(SettingFormat format) {
  return format == SettingFormat::kText;
}
template <>
constexpr bool HoldsType<bool>(SettingFormat format) {
  return format == SettingFormat::kBool;
}
template <>
constexpr bool HoldsType<qint16>(SettingFormat format) {
  return format == SettingFormat::kCount;
}
template <>
constexpr bool HoldsType<double>(SettingFormat format) {
  return format == SettingFormat::kNumber || format == SettingFormat::kTwips ||
         format == SettingFormat::kPoints;
}

// A setting whose values have the type T.
template <typename T>
struct Setting {
  SettingId id;
};

// Makes the typed setting; a type that does not fit the row's format does
// not compile.
template <typename T>
consteval Setting<T> Typed(SettingId id) {
  if (!HoldsType<T>(RowOf(id).format)) throw "the type does not fit the row";
  return Setting<T>{id};
}

namespace settings {

inline constexpr auto kAutoStart = Typed<bool>(SettingId::kAutoStart);
// The output pane follows the line that the input pane shows.
inline constexpr auto kScrollTogether = Typed<bool>(SettingId::kScrollTogether);
// Auto Start starts the program in the tray (with --minimized).
inline constexpr auto kStartInTray = Typed<bool>(SettingId::kStartInTray);
inline constexpr auto kStarts = Typed<qint16>(SettingId::kStarts);
inline constexpr auto kSpell = Typed<bool>(SettingId::kSpell);
inline constexpr auto kAutoTranslate = Typed<bool>(SettingId::kAutoTranslate);
// The dictionary stage after the rules, and the dictionary to load instead
// of the system's ru_RU (empty: the system's).
inline constexpr auto kDictionary = Typed<bool>(SettingId::kDictionary);
inline constexpr auto kDictionaryPath =
    Typed<QString>(SettingId::kDictionaryPath);
// Which way a text is converted ("both", "cyrillic" or "latin"; not set:
// both), whether links are left as they are, and the scheme that writes
// Cyrillic in Latin letters (a scheme's id; not set: Lirno's own rules).
inline constexpr auto kDirection = Typed<QString>(SettingId::kDirection);
inline constexpr auto kKeepLinks = Typed<bool>(SettingId::kKeepLinks);
inline constexpr auto kLatinScheme = Typed<QString>(SettingId::kLatinScheme);
// Whether a "<" or ">" that makes no passage, and markup tags, stay as typed.
inline constexpr auto kKeepLoneBrackets =
    Typed<bool>(SettingId::kKeepLoneBrackets);
// Fix Wrong Layout: words typed on the English layout come out in Russian.
inline constexpr auto kFixLayout = Typed<bool>(SettingId::kFixLayout);
inline constexpr auto kKeepEnglish = Typed<bool>(SettingId::kKeepEnglish);
// The global shortcuts of Convert Clipboard and Convert Selection, as
// QKeySequence's portable text; not set: none.
inline constexpr auto kShortcutConvertClipboard =
    Typed<QString>(SettingId::kShortcutConvertClipboard);
inline constexpr auto kShortcutConvertSelection =
    Typed<QString>(SettingId::kShortcutConvertSelection);
// The input method's switches: words typed on the wrong layout repaired on
// Space, and the key that converts in place (a chord such as
// "Ctrl+Shift+T").
inline constexpr auto kImeFixLayout = Typed<bool>(SettingId::kImeFixLayout);
inline constexpr auto kImeConvertKey =
    Typed<QString>(SettingId::kImeConvertKey);

// The font of one pane.
struct FontSettings {
  Setting<QString> name;
  Setting<double> size;
  Setting<bool> italic;
  Setting<bool> bold;
};
inline constexpr FontSettings kInputFont{
    Typed<QString>(SettingId::kInputFontName),
    Typed<double>(SettingId::kInputFontSize),
    Typed<bool>(SettingId::kInputFontItalic),
    Typed<bool>(SettingId::kInputFontBold)};
inline constexpr FontSettings kOutputFont{
    Typed<QString>(SettingId::kOutputFontName),
    Typed<double>(SettingId::kOutputFontSize),
    Typed<bool>(SettingId::kOutputFontItalic),
    Typed<bool>(SettingId::kOutputFontBold)};

// The window's normal placement in twips, and its state (StoredState).
inline constexpr auto kTop = Typed<double>(SettingId::kTop);
inline constexpr auto kLeft = Typed<double>(SettingId::kLeft);
inline constexpr auto kWidth = Typed<double>(SettingId::kWidth);
inline constexpr auto kHeight = Typed<double>(SettingId::kHeight);
inline constexpr auto kWindowState = Typed<double>(SettingId::kWindowState);

}  // namespace settings
}  // namespace lirno
