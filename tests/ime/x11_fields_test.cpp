// The input method in real text fields: a GTK 3 field and a Qt field on an
// X display of their own, typed into with xdotool and read back, under the
// framework that LIRNO_IM names (ibus or fcitx5).
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/files.h"

namespace {

namespace fs = std::filesystem;

using lirno::test::ReadFile;

// Runs a shell command; true when it exits with 0.
bool Shell(const std::string& command) {
  return std::system(command.c_str()) == 0;
}

// The framework under test, as the toolkits' variables name it.
std::string Framework() {
  const char* im = std::getenv("LIRNO_IM");
  return im != nullptr && std::string(im) == "fcitx5" ? "fcitx" : "ibus";
}

// One field program, started with the input-method variable of its
// toolkit, ended with the test.
class FieldProgram {
 public:
  FieldProgram(std::vector<std::string> argv, const std::string& title)
      : m_title(title) {
    m_pid = fork();
    if (m_pid == 0) {
      setenv("GTK_IM_MODULE", Framework().c_str(), 1);
      setenv("QT_IM_MODULE", Framework().c_str(), 1);
      std::vector<char*> args;
      for (std::string& a : argv) args.push_back(a.data());
      args.push_back(nullptr);
      execv(args[0], args.data());
      _exit(127);
    }
  }
  ~FieldProgram() {
    if (m_pid > 0) {
      kill(m_pid, SIGTERM);
      waitpid(m_pid, nullptr, 0);
    }
  }
  // Waits for the window and gives it the keyboard focus.
  bool Focus() {
    return Shell("xdotool search --sync --limit 1 --name '^" + m_title +
                 "$' windowactivate --sync windowfocus --sync >/dev/null 2>&1");
  }

 private:
  pid_t m_pid = -1;
  std::string m_title;
};

// Waits up to 10 s for the file to hold the text; returns what it holds.
std::string AwaitText(const fs::path& file, const std::string& expected) {
  std::string text;
  for (int i = 0; i < 100; ++i) {
    text = ReadFile(file);
    if (text == expected) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return text;
}

// Types the sentence (and an English word on the Russian layout) into the
// field, then a word on the wrong layout with Lirno off, and converts that
// in place with Ctrl+Shift+T through the field's surrounding text.
void TypeInto(FieldProgram& program, const fs::path& file) {
  ASSERT_TRUE(program.Focus()) << "the field's window did not show";
  if (Framework() == "ibus") {
    ASSERT_TRUE(Shell("ibus engine lirno"));
  }
  // The engine is in once a word typed reads as Russian; then the field is
  // emptied again.
  bool ready = false;
  for (int i = 0; i < 20 && !ready; ++i) {
    Shell("xdotool type --delay 30 'da '");
    ready = AwaitText(file, "да ").ends_with("да ");
    Shell("xdotool key ctrl+a BackSpace");
    AwaitText(file, "");
  }
  ASSERT_TRUE(ready) << "the field never received the engine's words";
  Shell("xdotool type --delay 40 'privet, kak dela? ja tebja ljublju руддщ '");
  const std::string sentence = "привет, как дела? я тебя люблю hello ";
  EXPECT_EQ(AwaitText(file, sentence), sentence);
  Shell("xdotool key shift+space");
  Shell("xdotool type --delay 40 'ghbdtn'");
  ASSERT_EQ(AwaitText(file, sentence + "ghbdtn"), sentence + "ghbdtn");
  Shell("xdotool key shift+space ctrl+shift+t");
  EXPECT_EQ(AwaitText(file, sentence + "привет"), sentence + "привет");
}

class Fields : public testing::Test {
 protected:
  void SetUp() override {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display";
    m_dir =
        fs::temp_directory_path() / ("lirno-ime-" + std::to_string(getpid()));
    fs::create_directories(m_dir);
  }
  void TearDown() override { fs::remove_all(m_dir); }
  fs::path m_dir;
};

TEST_F(Fields, GtkField) {
  if (!fs::exists("/usr/bin/python3") ||
      !Shell("/usr/bin/python3 -c 'import gi; gi.require_version(\"Gtk\", "
             "\"3.0\"); from gi.repository import Gtk' 2>/dev/null")) {
    GTEST_SKIP() << "python3-gi with GTK 3 is not installed";
  }
  const fs::path file = m_dir / "gtk.txt";
  FieldProgram program({"/usr/bin/python3", LIRNO_GTK_FIELD, file.string()},
                       "lirno-gtk-field");
  TypeInto(program, file);
}

TEST_F(Fields, QtField) {
  const fs::path file = m_dir / "qt.txt";
  FieldProgram program({LIRNO_QT_FIELD, file.string()}, "lirno-qt-field");
  TypeInto(program, file);
}

}  // namespace
