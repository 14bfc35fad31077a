// A disk that fills up, for the tests: while a FileSizeLimit lives, no file
// this process writes grows beyond the limit. A write that crosses it is cut
// short without an error, as on a full disk, and the next one fails.
#pragma once

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>

namespace lirno::testing {

class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &m_before);
    // The limit's signal would end the process; the write's result tells.
    m_handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = m_before;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &m_before);
    std::signal(SIGXFSZ, m_handler);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit m_before{};
  void (*m_handler)(int) = SIG_DFL;
};

// Whether the tests run as the superuser, who may write anywhere.
inline bool RunsAsRoot() { return geteuid() == 0; }

}  // namespace lirno::testing
