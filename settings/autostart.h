// Start at logon: the program's entry in the desktop's list of programs
// started when the user logs on.
#pragma once

#include <QString>
#include <QStringList>
#include <memory>

namespace lirno {

// Writes and removes the program's autostart entry. One implementation per
// platform; on Linux it is the XDG autostart file
// $XDG_CONFIG_HOME/autostart/VeLirno.desktop.
class Autostart {
 public:
  virtual ~Autostart() = default;

  // Makes the desktop start the executable, with the arguments after it, at
  // every logon; false when the
  // entry could not be written, or could not name the executable (an empty
  // path, or one the entry's encoding cannot hold), which leaves an
  // existing entry as it was.
  virtual bool Enable(const QString& executablePath,
                      const QStringList& arguments) = 0;
  // The same without arguments.
  bool Enable(const QString& executablePath) {
    return Enable(executablePath, QStringList());
  }

  // Stops the desktop from starting the program at logon; false when an
  // existing entry could not be removed.
  virtual bool Disable() = 0;
};

// The autostart layer of this platform.
std::unique_ptr<Autostart> CreateAutostart();

}  // namespace lirno
