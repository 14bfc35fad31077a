// Makes the texts of the benchmark suite, and the whole-text translation
// that the streaming converter's output is compared with.
//
//   lirno_bench_texts make FORTUNE_DIR OUT_DIR
//     prose.txt     real Russian prose: every fortune of FORTUNE_DIR (Debian's
//                   fortunes-ru) without the "%" separators and the "-- "
//                   attributions, repeated in a fixed shuffled order to
//                   16 MiB
//     translit.txt  the same text typed in translit: prose.txt through
//                   Transliterate with the built-in spellings
//     mixed.txt     the two mixed line by line: even lines from prose.txt,
//                   odd lines from translit.txt
//     big.txt       mixed.txt repeated to 200 MB, for the memory test
//     line.txt      mixed.txt with its line feeds as spaces, repeated to
//                   300 MB: one line without an end
//     cr.txt        mixed.txt with its line feeds as CR (old Mac text),
//                   repeated to 50 MB
//
//   lirno_bench_texts whole INPUT OUTPUT
//     translates the UTF-8 file INPUT as one text (Translate with the
//     built-in spellings, Check Spelling on) and writes the UTF-8 result.
//     The text is held whole, four bytes a character, with the stages'
//     copies beside it: for line.txt about 1.2 GB each, some 6 GB in all,
//     which this machine's memory holds; the streaming converter's output
//     is compared with it byte for byte.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "core/converter.h"
#include "core/rule_table.h"
#include "core/utf8.h"
#include "corrector/translate.h"

namespace {

using lirno::Utf8;

namespace fs = std::filesystem;

constexpr std::size_t kProseBytes = std::size_t{16} << 20;
constexpr std::size_t kBigBytes = 200'000'000;
constexpr std::size_t kLineBytes = 300'000'000;
constexpr std::size_t kCrBytes = 50'000'000;

// A fixed linear congruential generator, the same on every platform.
class Random {
 public:
  std::uint32_t Next(std::uint32_t bound) {
    m_state = m_state * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<std::uint32_t>(m_state >> 33) % bound;
  }

 private:
  std::uint64_t m_state = 20240601;
};

bool ReadFile(const fs::path& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in),
               std::istreambuf_iterator<char>());
  return !in.bad();
}

bool WriteFile(const fs::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out.flush());
}

// The fortunes of one file: the text between the "%" lines, without the
// attribution lines ("-- Author", usually indented).
void AddFortunes(std::string_view file, std::vector<std::string>& fortunes) {
  std::string current;
  const auto finish = [&] {
    if (!current.empty()) fortunes.push_back(std::move(current));
    current.clear();
  };
  while (!file.empty()) {
    const std::size_t end = file.find('\n');
    std::string_view line = file.substr(0, end);
    file = end == std::string_view::npos ? std::string_view{}
                                         : file.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line == "%") {
      finish();
      continue;
    }
    const std::size_t text = line.find_first_not_of(" \t");
    if (text != std::string_view::npos && line.substr(text).starts_with("--"))
      continue;
    current += line;
    current += '\n';
  }
  finish();
}

int Make(const fs::path& fortuneDir, const fs::path& outDir) {
  // The fortune files are the plain ones: no index (.dat) and no links.
  std::vector<fs::path> files;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(fortuneDir, error)) {
    if (entry.is_symlink() || !entry.is_regular_file()) continue;
    if (entry.path().extension() == ".dat") continue;
    files.push_back(entry.path());
  }
  if (error || files.empty()) {
    std::fprintf(stderr, "lirno_bench_texts: no fortunes in %s\n",
                 fortuneDir.c_str());
    return 1;
  }
  std::sort(files.begin(), files.end());
  std::vector<std::string> fortunes;
  for (const fs::path& file : files) {
    std::string bytes;
    std::u32string check;
    if (!ReadFile(file, bytes) ||
        lirno::DecodeUtf8(bytes, check) != lirno::kUtf8Ok) {
      std::fprintf(stderr, "lirno_bench_texts: %s is not UTF-8 text\n",
                   file.c_str());
      return 1;
    }
    AddFortunes(bytes, fortunes);
  }

  // The fortunes in their own order first, then shuffled again and again.
  std::string prose;
  Random random;
  std::vector<std::size_t> order(fortunes.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  while (prose.size() < kProseBytes) {
    for (const std::size_t i : order) {
      prose += fortunes[i];
      if (prose.size() >= kProseBytes) break;
    }
    for (std::size_t i = order.size() - 1; i > 0; --i) {
      std::swap(order[i],
                order[random.Next(static_cast<std::uint32_t>(i + 1))]);
    }
  }

  lirno::RuleTable rules;
  rules.SetDefaultRules(0);
  std::u32string proseText;
  lirno::DecodeUtf8(prose, proseText);
  const std::string translit = Utf8(lirno::Transliterate(rules, proseText));

  // Line i of the mixed text is line i of the prose when i is even and of
  // the translit when it is odd: the converter keeps every line break.
  std::string mixed;
  std::string_view cyrillicLines = prose;
  std::string_view latinLines = translit;
  const auto nextLine = [](std::string_view& lines) {
    const std::size_t end = std::min(lines.find('\n'), lines.size() - 1);
    const std::string_view line = lines.substr(0, end + 1);
    lines.remove_prefix(line.size());
    return line;
  };
  for (std::size_t line = 0; !cyrillicLines.empty() && !latinLines.empty();
       ++line) {
    const std::string_view cyrillic = nextLine(cyrillicLines);
    const std::string_view latin = nextLine(latinLines);
    mixed += line % 2 == 0 ? cyrillic : latin;
  }

  // The mixed text repeated to a size, its line feeds replaced.
  const auto repeated = [&mixed](std::size_t size, char lineFeed) {
    std::string copy = mixed;
    std::replace(copy.begin(), copy.end(), '\n', lineFeed);
    std::string text;
    text.reserve(size + copy.size());
    while (text.size() < size) text += copy;
    return text;
  };
  const std::string big = repeated(kBigBytes, '\n');
  const std::string line = repeated(kLineBytes, ' ');
  const std::string cr = repeated(kCrBytes, '\r');

  fs::create_directories(outDir, error);
  for (const auto& [name, bytes] :
       {std::pair<const char*, const std::string&>{"prose.txt", prose},
        {"translit.txt", translit},
        {"mixed.txt", mixed},
        {"big.txt", big},
        {"line.txt", line},
        {"cr.txt", cr}}) {
    if (!WriteFile(outDir / name, bytes)) {
      std::fprintf(stderr, "lirno_bench_texts: cannot write %s\n",
                   (outDir / name).c_str());
      return 1;
    }
  }
  std::printf(
      "%zu fortunes from %zu files: prose %zu, translit %zu, mixed "
      "%zu, big %zu bytes\n",
      fortunes.size(), files.size(), prose.size(), translit.size(),
      mixed.size(), big.size());
  return 0;
}

int Whole(const fs::path& input, const fs::path& output) {
  std::string bytes;
  if (!ReadFile(input, bytes)) {
    std::fprintf(stderr, "lirno_bench_texts: cannot read %s\n", input.c_str());
    return 1;
  }
  std::u32string text;
  if (lirno::DecodeUtf8(bytes, text) != lirno::kUtf8Ok) {
    std::fprintf(stderr, "lirno_bench_texts: %s is not UTF-8\n", input.c_str());
    return 1;
  }
  bytes = std::string();
  lirno::RuleTable rules;
  rules.SetDefaultRules(0);
  const std::u32string result = lirno::Translate(rules, text, true);
  text = std::u32string();
  if (!WriteFile(output, Utf8(result))) {
    std::fprintf(stderr, "lirno_bench_texts: cannot write %s\n",
                 output.c_str());
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  if (args.size() == 3 && args[0] == "make") return Make(args[1], args[2]);
  if (args.size() == 3 && args[0] == "whole") return Whole(args[1], args[2]);
  std::fprintf(stderr,
               "Usage: lirno_bench_texts make FORTUNE_DIR OUT_DIR\n"
               "       lirno_bench_texts whole INPUT OUTPUT\n");
  return 2;
}
