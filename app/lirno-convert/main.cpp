// lirno-convert: the converter as a filter for scripts and batch work.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "app/lirno-convert/convert.h"
#include "app/lirno-convert/options.h"
#include "build_info.h"

namespace {

// Writes the help or version text to standard output.
int WriteInfo(const std::string& text) {
  errno = 0;
  if (std::fputs(text.c_str(), stdout) < 0 || std::fflush(stdout) != 0) {
    std::fprintf(stderr, "lirno-convert: write error: %s\n",
                 std::strerror(errno != 0 ? errno : EIO));
    return lirno::convert::kExitFailure;
  }
  return lirno::convert::kExitOk;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace lirno::convert;
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  Options options;
  std::string error;
  if (!ParseCommandLine(args, options, error)) return ReportUsageError(error);
  if (options.showHelp) return WriteInfo(std::string(kUsage) + "\n" + kHelp);
  if (options.showVersion) {
    return WriteInfo(std::string("lirno-convert ") + lirno::build::kVersion +
                     "\n");
  }
  return RunConverter(options);
}
