// The romanization writer on files, for bench/romanize/run.
//
//   lirno_romanize_file list
//       the ids of the built-in schemes, one a line
//   lirno_romanize_file write SCHEME IN OUT
//       writes IN (UTF-8) in the scheme's Latin letters to OUT and prints two
//       rates in MB of UTF-8 input per second, best of three runs: the writer
//       alone, and decoding, writing and encoding (no file input or output)
//   lirno_romanize_file filter SCHEME
//       standard input to standard output, once: the whole process, for a
//       rate beside another program's
//   lirno_romanize_file compare SOURCE OURS PEER_LINES PEER_WORDS
//       compares our words with the peer's, line by line and word by word
//       (words split at spaces and tabs; a word counts when its source holds
//       a Russian letter) and prints one tab-separated line: words, identical,
//       differing only by the peer's word boundaries (PEER_WORDS, the peer on
//       each run of Cyrillic letters alone, agrees with us), only by capitals,
//       by a ё the peer left in Cyrillic, and by anything else; then up to
//       five examples of each kind as "source ours peer" lines.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "core/text.h"
#include "core/utf8.h"
#include "romanize/romanize.h"

namespace {

using lirno::FromUtf8;

bool ReadFile(const char* path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in),
               std::istreambuf_iterator<char>());
  return !in.bad();
}

bool WriteFile(const char* path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out.flush());
}

int Write(const char* id, const char* inPath, const char* outPath) {
  const lirno::LatinScheme* scheme = lirno::FindLatinScheme(id);
  std::string bytes;
  if (!scheme || !ReadFile(inPath, bytes)) {
    std::fprintf(stderr, "lirno_romanize_file: cannot write %s with %s\n",
                 inPath, id);
    return 1;
  }
  std::string result;
  double best = 0;        // decoding, writing and encoding
  double bestWriter = 0;  // the writer alone
  for (int run = 0; run < 3; ++run) {
    const auto start = std::chrono::steady_clock::now();
    std::u32string text;
    std::u32string latin;
    result.clear();
    if (lirno::DecodeUtf8(bytes, text) != lirno::kUtf8Ok) {
      std::fprintf(stderr, "lirno_romanize_file: %s is not UTF-8\n", inPath);
      return 1;
    }
    const auto decoded = std::chrono::steady_clock::now();
    lirno::RomanizeInto(*scheme, text, latin);
    const auto written = std::chrono::steady_clock::now();
    lirno::EncodeUtf8(latin, result);
    const std::chrono::duration<double> spent =
        std::chrono::steady_clock::now() - start;
    const std::chrono::duration<double> writer = written - decoded;
    if (run == 0 || spent.count() < best) best = spent.count();
    if (run == 0 || writer.count() < bestWriter) bestWriter = writer.count();
  }
  if (!WriteFile(outPath, result)) return 1;
  const double megabytes = static_cast<double>(bytes.size()) / 1e6;
  std::printf("%.1f %.1f\n", megabytes / bestWriter, megabytes / best);
  return 0;
}

int Filter(const char* id) {
  const lirno::LatinScheme* scheme = lirno::FindLatinScheme(id);
  if (!scheme) return 1;
  std::string bytes;
  char buffer[1 << 16];
  for (std::size_t got;
       (got = std::fread(buffer, 1, sizeof buffer, stdin)) > 0;) {
    bytes.append(buffer, got);
  }
  std::u32string text;
  if (lirno::DecodeUtf8(bytes, text) != lirno::kUtf8Ok) return 1;
  std::string result;
  lirno::EncodeUtf8(lirno::Romanize(*scheme, text), result);
  std::fwrite(result.data(), 1, result.size(), stdout);
  return std::fflush(stdout) == 0 ? 0 : 1;
}

std::vector<std::string> Lines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::istringstream in(bytes);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < line.size()) {
    const std::size_t start = line.find_first_not_of(" \t", i);
    if (start == std::string::npos) break;
    const std::size_t end =
        std::min(line.find_first_of(" \t", start), line.size());
    words.push_back(line.substr(start, end - start));
    i = end;
  }
  return words;
}

bool HasRussianLetter(std::u32string_view text) {
  return std::any_of(text.begin(), text.end(), [](char32_t c) {
    return lirno::RussianLetterIndex(lirno::ToLower(c)) >= 0;
  });
}

// Lowercase for the Latin letters of every scheme: ASCII, Latin-1 and the
// pairs of Latin Extended-A.
std::u32string LatinLower(std::u32string_view text) {
  std::u32string lower;
  for (char32_t c : text) {
    if ((c >= U'A' && c <= U'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) {
      c += 32;
    } else if (c >= 0x0100 && c <= 0x017F) {
      const bool oddRun = (c >= 0x0139 && c <= 0x0148) || c >= 0x0179;
      if (oddRun ? c % 2 == 1 : c % 2 == 0) ++c;
    }
    lower += c;
  }
  return lower;
}

enum Kind { kBoundary, kCapitals, kYo, kYe, kOther, kKinds };
constexpr const char* kKindNames[kKinds] = {"boundary", "capitals", "yo", "ye",
                                            "other"};

// The word with "ye" written as "e" after a letter: our word that is then
// the peer's differs only in where е is written "ye" inside a word
// (Wikipedia style writes it after every vowel, й, ъ and ь; the peer only
// after some of them).
std::u32string WithoutInnerYe(std::u32string word) {
  std::u32string out;
  for (std::size_t i = 0; i < word.size(); ++i) {
    if (i > 0 && word[i] == U'y' && i + 1 < word.size() &&
        word[i + 1] == U'e') {
      continue;
    }
    out += word[i];
  }
  return out;
}

int Compare(const char* sourcePath, const char* oursPath,
            const char* peerLinesPath, const char* peerWordsPath) {
  std::string bytes[4];
  const char* paths[4] = {sourcePath, oursPath, peerLinesPath, peerWordsPath};
  for (int f = 0; f < 4; ++f) {
    if (!ReadFile(paths[f], bytes[f])) {
      std::fprintf(stderr, "lirno_romanize_file: cannot read %s\n", paths[f]);
      return 1;
    }
  }
  const std::vector<std::string> lines[4] = {Lines(bytes[0]), Lines(bytes[1]),
                                             Lines(bytes[2]), Lines(bytes[3])};
  long words = 0;
  long identical = 0;
  long kinds[kKinds] = {};
  std::vector<std::string> examples[kKinds];
  for (std::size_t l = 0; l < lines[0].size(); ++l) {
    std::vector<std::string> w[4];
    for (int f = 0; f < 4; ++f) {
      if (l < lines[f].size()) w[f] = Words(lines[f][l]);
    }
    for (std::size_t i = 0; i < w[0].size(); ++i) {
      const std::u32string source = FromUtf8(w[0][i]);
      if (!HasRussianLetter(source)) continue;
      ++words;
      const std::string none;
      const std::string& ours = i < w[1].size() ? w[1][i] : none;
      const std::string& peer = i < w[2].size() ? w[2][i] : none;
      const std::string& peerWord = i < w[3].size() ? w[3][i] : none;
      if (ours == peer) {
        ++identical;
        continue;
      }
      Kind kind = kOther;
      if (ours == peerWord) {
        kind = kBoundary;
      } else if (LatinLower(FromUtf8(ours)) == LatinLower(FromUtf8(peerWord))) {
        kind = kCapitals;
      } else if (peerWord.find("ё") != std::string::npos ||
                 peerWord.find("Ё") != std::string::npos) {
        kind = kYo;
      } else if (WithoutInnerYe(LatinLower(FromUtf8(ours))) ==
                 LatinLower(FromUtf8(peerWord))) {
        kind = kYe;
      }
      ++kinds[kind];
      if (examples[kind].size() < 5) {
        examples[kind].push_back(w[0][i] + " " + ours + " " + peer);
      }
    }
  }
  std::printf("%ld\t%ld", words, identical);
  for (const long count : kinds) std::printf("\t%ld", count);
  std::printf("\n");
  for (int k = 0; k < kKinds; ++k) {
    for (const std::string& example : examples[k]) {
      std::printf("%s\t%s\n", kKindNames[k], example.c_str());
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view command = argc > 1 ? argv[1] : "";
  if (command == "list" && argc == 2) {
    for (const lirno::LatinScheme* scheme : lirno::LatinSchemes()) {
      std::printf("%.*s\n", static_cast<int>(scheme->id.size()),
                  scheme->id.data());
    }
    return 0;
  }
  if (command == "write" && argc == 5) return Write(argv[2], argv[3], argv[4]);
  if (command == "filter" && argc == 3) return Filter(argv[2]);
  if (command == "compare" && argc == 6) {
    return Compare(argv[2], argv[3], argv[4], argv[5]);
  }
  std::fprintf(stderr,
               "usage: lirno_romanize_file list\n"
               "       lirno_romanize_file write SCHEME IN OUT\n"
               "       lirno_romanize_file filter SCHEME\n"
               "       lirno_romanize_file compare SOURCE OURS PEER_LINES "
               "PEER_WORDS\n");
  return 2;
}
