#include "ui/session.h"

#include <QFontDatabase>
#include <cmath>

#include "settings/autostart.h"
#include "settings/settings_store.h"

namespace lirno {
namespace {

// Font sizes the panes accept, in points.
constexpr double kMaxFontPoints = 1638.0;

// The largest start count; a start at it cannot be counted.
constexpr qint16 kMaxStarts = 32767;

StoredFont ReadFont(const SettingsStore& store,
                    const settings::FontSettings& setting) {
  return {store.Read(setting.name), store.Read(setting.size),
          store.Read(setting.italic), store.Read(setting.bold)};
}

// Whether the font restores whole: no family, or every value readable.
bool Complete(const StoredFont& font) {
  QFont scratch;
  return ApplyStoredFont(font, scratch);
}

}  // namespace

QStringList AutostartArguments(const SettingsStore& store) {
  if (!store.Read(settings::kStartInTray).value_or(false)) return {};
  return {QStringLiteral("--minimized")};
}

namespace {

StoredPlacement ReadPlacement(const SettingsStore& store) {
  return {store.Read(settings::kTop), store.Read(settings::kLeft),
          store.Read(settings::kHeight), store.Read(settings::kWidth)};
}

// Whether every side of the placement can be placed on a screen.
bool Placeable(const StoredPlacement& placement, const ScreenDpi& dpi) {
  return placement.top && PlaceablePosition(*placement.top, dpi.y) &&
         placement.left && PlaceablePosition(*placement.left, dpi.x) &&
         placement.height && PlaceableExtent(*placement.height, dpi.y) &&
         placement.width && PlaceableExtent(*placement.width, dpi.x);
}

// The restore of everything, in its order; false at its first failure.
bool Restore(SettingsStore& store, Autostart& autostart,
             const QString& executablePath, const ScreenDpi& dpi,
             Session& session) {
  const auto autoStart = store.Read(settings::kAutoStart);
  if (!autoStart) return false;
  if (*autoStart &&
      !autostart.Enable(executablePath, AutostartArguments(store))) {
    return false;
  }
  session.autoStart = *autoStart;

  if (!store.IsSet(SettingId::kStarts)) {
    store.Write(settings::kStarts, qint16{1});
  } else {
    const auto state = store.Read(settings::kWindowState);
    if (!state) return false;
    if (*state == static_cast<int>(StoredState::kMaximized)) {
      session.maximized = true;
    } else if (Placeable(session.placement, dpi)) {
      session.openAt = OpenAt::kStored;
    } else {
      return false;
    }
    const auto starts = store.Read(settings::kStarts);
    if (!starts || *starts == kMaxStarts) return false;
    store.Write(settings::kStarts, static_cast<qint16>(*starts + 1));
  }

  if (!Complete(session.inputFont)) return false;
  session.outputFont = ReadFont(store, settings::kOutputFont);
  if (!Complete(*session.outputFont)) return false;
  const auto checkSpelling = store.Read(settings::kSpell);
  if (!checkSpelling) return false;
  session.checkSpelling = *checkSpelling;
  const auto autoTranslate = store.Read(settings::kAutoTranslate);
  if (!autoTranslate) return false;
  session.autoTranslate = *autoTranslate;
  return true;
}

}  // namespace

Session StartSession(SettingsStore& store, Autostart& autostart,
                     const QString& executablePath, const ScreenDpi& dpi) {
  Session session;
  session.placement = ReadPlacement(store);
  session.inputFont = ReadFont(store, settings::kInputFont);
  if (Restore(store, autostart, executablePath, dpi, session)) return session;

  // A switch that cannot be read stays as the menu was built.
  session.openAt = OpenAt::kScreenQuarter;
  session.checkSpelling =
      store.Read(settings::kSpell)
          .value_or(SettingsStore::Fallback(settings::kSpell).value_or(true));
  session.autoTranslate =
      store.Read(settings::kAutoTranslate)
          .value_or(
              SettingsStore::Fallback(settings::kAutoTranslate).value_or(true));
  return session;
}

bool ApplyStoredFont(const StoredFont& stored, QFont& font) {
  if (!stored.family) return true;
  font.setFamily(*stored.family);
  if (!stored.points || *stored.points <= 0.0 ||
      *stored.points > kMaxFontPoints) {
    return false;
  }
  font.setPointSizeF(static_cast<float>(*stored.points));
  if (!stored.italic) return false;
  font.setItalic(*stored.italic);
  if (!stored.bold) return false;
  font.setBold(*stored.bold);
  return true;
}

bool FamilyInstalled(const QString& family) {
  return QFontDatabase::families().contains(family, Qt::CaseInsensitive);
}

QFont InstalledPaneFont(const QFont& font) {
  if (FamilyInstalled(font.family())) return font;
  QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  if (font.pointSizeF() > 0) fixed.setPointSizeF(font.pointSizeF());
  fixed.setBold(font.bold());
  fixed.setItalic(font.italic());
  return fixed;
}

void StoreFont(SettingsStore& store, const settings::FontSettings& setting,
               const QFont& font) {
  store.Write(setting.name, font.family());
  store.Write(setting.size, font.pointSizeF());
  store.Write(setting.italic, font.italic());
  store.Write(setting.bold, font.bold());
}

void StorePlacement(SettingsStore& store, StoredState state,
                    const TwipsPlacement& placement, bool position) {
  if (state == StoredState::kNormal) {
    // Without a known position a stored one stays; a first one is still
    // written, so that the next start finds a whole placement.
    if (position || !store.IsSet(SettingId::kTop)) {
      store.Write(settings::kTop, std::round(placement.top));
    }
    if (position || !store.IsSet(SettingId::kLeft)) {
      store.Write(settings::kLeft, std::round(placement.left));
    }
    store.Write(settings::kWidth, std::round(placement.width));
    store.Write(settings::kHeight, std::round(placement.height));
  }
  store.Write(settings::kWindowState, static_cast<int>(state));
}

}  // namespace lirno
