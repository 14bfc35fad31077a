// The main window's startup, which restores the stored settings, and its
// shutdown, which stores the window's placement.
#include <QAction>
#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QScreen>

#include "core/rule_table.h"
#include "settings/autostart.h"
#include "settings/setting_formats.h"
#include "settings/settings_store.h"
#include "settings/stored_rules.h"
#include "ui/form1.h"
#include "ui/placement.h"

namespace lirno {
namespace {

// Font sizes the panes accept, in points.
constexpr double kMaxFontPoints = 1638.0;

// A stored boolean; an unset key gives nothing with `set` false.
struct StoredBool {
  bool set = false;
  std::optional<bool> value;
};

StoredBool ReadBool(const SettingsStore& store, const SettingKey& key) {
  const QString text = store.ReadSetting(key);
  if (text.isEmpty()) return {};
  return {true, ParseBool(text)};
}

}  // namespace

// Stage A restores everything; when it fails, or the restored window lies
// off the screen, stage B places the window in the screen's top-left
// quarter and restores the input font and the switches again, and stage C
// makes sure of the tray icon and the rules. Nothing is reported.
void Form1::startup() {
  bool offScreen = false;
  if (restoreStored(offScreen) && !offScreen) {
    loadRules();
    return;
  }
  restoreFallback();
  CreateIcon();
  loadRules();
}

// Stage A; false at its first failure.
bool Form1::restoreStored(bool& offScreen) {
  if (!refreshAutoStart()) return false;
  if (!countStartAndPlace()) return false;
  if (!restoreFont(m_text1, keys::kInputFont)) return false;
  if (!restoreFont(m_text2, keys::kOutputFont)) return false;
  if (!restoreSpelling()) return false;
  if (!restoreAutoTranslation()) return false;
  showTranslateMenu();
  CreateIcon();
  offScreen = isOffScreen();
  return true;
}

// Stage B. Each step stands on its own here: a stored value that fails
// again leaves that item as the window was built (a switch stays on, as its
// check mark shows), so the switches always agree with their menus.
void Form1::restoreFallback() {
  placeInScreenQuarter();
  restoreFont(m_text1, keys::kInputFont);
  if (!restoreSpelling()) m_spellOn = m_mnuSEn->isChecked();
  if (!restoreAutoTranslation()) m_autoOn = m_mnuAUEN->isChecked();
  showTranslateMenu();
}

// With auto start on, every start writes the entry again with the
// program's current path.
bool Form1::refreshAutoStart() {
  const StoredBool stored = ReadBool(m_store, keys::kAutoStart);
  if (!stored.set) return true;
  if (!stored.value) return false;
  if (*stored.value) {
    if (!m_autostart.Enable(QCoreApplication::applicationFilePath())) {
      return false;
    }
    m_mnuEn->setChecked(true);
  } else {
    m_mnuEn->setChecked(false);
  }
  return true;
}

// The first start keeps the design placement; later ones restore the
// stored state or placement and count the start (a count of 32767 cannot
// grow and fails).
bool Form1::countStartAndPlace() {
  const QString starts = m_store.ReadSetting(keys::kStarts);
  if (starts.isEmpty()) {
    m_store.WriteSetting(keys::kStarts, QStringLiteral("1"));
    return true;
  }
  const auto size = ParseNumber(m_store.ReadSetting(keys::kSize));
  if (!size) return false;
  if (*size == static_cast<int>(StoredState::kMaximized)) {
    setWindowState(Qt::WindowMaximized);
    m_restorePending = true;
  } else if (!restorePlacement(PlacementSide::Top) ||
             !restorePlacement(PlacementSide::Left) ||
             !restorePlacement(PlacementSide::Height) ||
             !restorePlacement(PlacementSide::Width)) {
    return false;
  }
  const auto count = ParseInt16(starts);
  if (!count || *count == 32767) return false;
  m_store.WriteSetting(keys::kStarts, QString::number(*count + 1));
  return true;
}

// Sets one side of the window's placement from its stored twips; false when
// the value is not set, not a number, or beyond what a window can take.
bool Form1::restorePlacement(PlacementSide side) {
  const SettingKey& key = side == PlacementSide::Top      ? keys::kTop
                          : side == PlacementSide::Left   ? keys::kLeft
                          : side == PlacementSide::Height ? keys::kHeight
                                                          : keys::kWidth;
  const auto twips = ParseNumber(m_store.ReadSetting(key));
  if (!twips) return false;
  switch (side) {
    case PlacementSide::Top:
      if (const auto top = PlaceablePosition(*twips, dpiY())) {
        move(x(), *top);
        return true;
      }
      return false;
    case PlacementSide::Left:
      if (const auto left = PlaceablePosition(*twips, dpiX())) {
        move(*left, y());
        return true;
      }
      return false;
    case PlacementSide::Height:
      if (const auto height = PlaceableExtent(*twips, dpiY())) {
        resize(width(), *height);
        return true;
      }
      return false;
    case PlacementSide::Width:
      if (const auto width = PlaceableExtent(*twips, dpiX())) {
        resize(*width, this->height());
        return true;
      }
      return false;
  }
  return false;
}

// A pane's stored font: name, size, italic and bold, in this order, each
// applied as it is read. Without a stored name the pane keeps its font.
bool Form1::restoreFont(QPlainTextEdit* pane, const keys::FontKeys& keys) {
  const QString name = m_store.ReadSetting(keys.name);
  if (name.isEmpty()) return true;
  QFont font = pane->font();
  font.setFamily(name);
  pane->setFont(font);

  const auto size = ParseNumber(m_store.ReadSetting(keys.size));
  if (!size || *size <= 0.0 || *size > kMaxFontPoints) return false;
  font.setPointSizeF(static_cast<float>(*size));
  pane->setFont(font);

  const auto italic = ParseBool(m_store.ReadSetting(keys.italic));
  if (!italic) return false;
  font.setItalic(*italic);
  pane->setFont(font);

  const auto bold = ParseBool(m_store.ReadSetting(keys.bold));
  if (!bold) return false;
  font.setBold(*bold);
  pane->setFont(font);
  return true;
}

bool Form1::restoreSpelling() {
  const StoredBool stored = ReadBool(m_store, keys::kSpell);
  if (!stored.set) {
    m_spellOn = true;
    return true;
  }
  if (!stored.value) return false;
  m_mnuSEn->setChecked(*stored.value);
  m_spellOn = m_mnuSEn->isChecked();
  return true;
}

bool Form1::restoreAutoTranslation() {
  const StoredBool stored = ReadBool(m_store, keys::kSrazu);
  if (!stored.set) {
    m_autoOn = true;
    return true;
  }
  if (!stored.value) return false;
  m_mnuAUEN->setChecked(*stored.value);
  m_autoOn = m_mnuAUEN->isChecked();
  return true;
}

// The window is off the screen when its top lies below the desktop's
// bottom edge or its left beyond the desktop's right edge.
bool Form1::isOffScreen() const {
  const QScreen* s = screen();
  if (s == nullptr) return false;
  const QRect desktop = s->virtualGeometry();
  const double bottom = PixelsToTwips(desktop.y() + desktop.height(), dpiY());
  const double right = PixelsToTwips(desktop.x() + desktop.width(), dpiX());
  return PixelsToTwips(y(), dpiY()) > bottom ||
         PixelsToTwips(x(), dpiX()) > right;
}

// Top and left at the screen's corner, width and height half the screen's,
// in this order (the screen without its panels).
void Form1::placeInScreenQuarter() {
  const QScreen* s = screen();
  if (s == nullptr) return;
  const QRect area = s->availableGeometry();
  move(x(), area.y());
  move(area.x(), y());
  resize(area.width() / 2, height());
  resize(width(), area.height() / 2);
}

void Form1::loadRules() {
  LoadRules(m_rules, m_store);
  m_rules.SetDefaultRules(0);
}

// Stores the placement (only in the normal state) and the state, then
// removes the tray icon. Runs once, whatever closes the window.
void Form1::shutdown() {
  if (m_shutDown) return;
  m_shutDown = true;
  StoredState state = StoredState::kNormal;
  if (isMinimized()) {
    state = StoredState::kMinimized;
  } else if (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) {
    state = StoredState::kMaximized;
  }
  const TwipsPlacement placement{
      PixelsToTwips(y(), dpiY()), PixelsToTwips(x(), dpiX()),
      PixelsToTwips(width(), dpiX()), PixelsToTwips(height(), dpiY())};
  for (const StoredValue& stored : ShutdownValues(state, placement)) {
    m_store.WriteSetting(stored.key, stored.value);
  }
  m_store.Sync();
  DeleteIcon();
}

}  // namespace lirno
