// Placeholder until the XDG autostart entry is built.
#include "settings/autostart.h"

namespace lirno {
namespace {

class NoAutostart : public Autostart {
 public:
  bool Enable(const QString&) override { return false; }
  bool Disable() override { return false; }
};

}  // namespace

std::unique_ptr<Autostart> CreateAutostart() {
  return std::make_unique<NoAutostart>();
}

}  // namespace lirno
