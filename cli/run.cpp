#include "cli/run.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "build_info.h"
#include "cli/options.h"
#include "cli/stream_converter.h"
#include "settings/settings_store.h"
#include "settings/stored_switches.h"

namespace lirno::cli {
namespace {

// Writes the help or version text to standard output.
int WriteInfo(const std::string& text) {
  errno = 0;
  if (std::fputs(text.c_str(), stdout) < 0 || std::fflush(stdout) != 0) {
    std::fprintf(stderr, "lirno-convert: write error: %s\n",
                 std::strerror(errno != 0 ? errno : EIO));
    return kExitFailure;
  }
  return kExitOk;
}

}  // namespace

int RunCommandLine(const std::vector<std::string_view>& args) {
  Options options;
  std::string error;
  if (!ParseCommandLine(args, options, error)) return ReportUsageError(error);
  if (options.showHelp) return WriteInfo(HelpText());
  if (options.showVersion) {
    return WriteInfo(std::string("lirno-convert ") + build::kVersion + "\n");
  }
  if (options.windowSettings) {
    const StoredSwitches stored = ReadStoredSwitches(SettingsStore());
    ResolveSwitches(options, &stored);
  }
  return RunConverter(options);
}

}  // namespace lirno::cli
