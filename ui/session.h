// What the main window keeps between runs: read from the settings store at
// the start, written back when it changes and at the end.
#pragma once

#include <QFont>
#include <QString>
#include <optional>

#include "settings/settings_table.h"
#include "ui/placement.h"

namespace lirno {

class Autostart;
class SettingsStore;

// A pane's stored font as far as it could be read. Without a family the
// pane keeps its font; a value that could not be read is nothing, and the
// values after it are not used.
struct StoredFont {
  std::optional<QString> family;
  std::optional<double> points;
  std::optional<bool> italic;
  std::optional<bool> bold;
};

// The stored normal placement in twips; a side that could not be read is
// nothing.
struct StoredPlacement {
  std::optional<double> top;
  std::optional<double> left;
  std::optional<double> height;
  std::optional<double> width;
};

// How the window opens.
enum class OpenAt {
  kDesign,         // the built-in placement (the first start)
  kStored,         // the stored normal placement
  kScreenQuarter,  // the top-left quarter of the screen
};

// The start of a session: everything the window restores.
struct Session {
  // The Auto Start check mark.
  bool autoStart = false;
  OpenAt openAt = OpenAt::kDesign;
  // Maximized, with the stored normal placement applied at the first
  // change to the normal state.
  bool maximized = false;
  StoredPlacement placement;
  StoredFont inputFont;
  // Nothing when the restore stopped before the output font.
  std::optional<StoredFont> outputFont;
  bool checkSpelling = true;
  bool autoTranslate = true;
};

// The screen's logical dots per inch, for the placement in twips.
struct ScreenDpi {
  double x = 96.0;
  double y = 96.0;
};

// Starts a session. In this order, stopping at the first failure: with Auto
// Start on, the entry is written again with the program's current path; the
// first start (no start count) keeps the built-in placement, a later one
// takes the stored state or placement and counts the start; then the input
// and output fonts and the two switches. A failure, which is not reported,
// opens the window in the screen's quarter with the input font and each
// switch restored where it can be (else as built). Writes the start count.
Session StartSession(SettingsStore& store, Autostart& autostart,
                     const QString& executablePath, const ScreenDpi& dpi);

// The arguments that Auto Start gives the program: --minimized with Start
// in the Tray on, else none.
QStringList AutostartArguments(const SettingsStore& store);

// Applies the stored font to the font, value by value; false when a value
// after the family could not be read or is no font size.
bool ApplyStoredFont(const StoredFont& stored, QFont& font);

// Whether a font family of exactly this name is installed (letter case
// aside); a family the font system would only stand in for does not count.
bool FamilyInstalled(const QString& family);

// The font a pane shows for the font it keeps: the font itself when its
// family is installed, else the system's fixed-width font with the same
// size, bold and italic.
QFont InstalledPaneFont(const QFont& font);

// Stores a pane's font: family, size, italic and bold.
void StoreFont(SettingsStore& store, const settings::FontSettings& setting,
               const QFont& font);

// Stores what the shutdown keeps of the window, in this order: the top, left,
// width and height in whole twips in the normal state (without `position`
// the top and left only where none is stored), and the state in every state.
void StorePlacement(SettingsStore& store, StoredState state,
                    const TwipsPlacement& placement, bool position = true);

}  // namespace lirno
