// The input method against lirno-convert, key by key.
//
//   lirno_ime_bench TRANSLIT CONVERTED REFERENCE [LINES [NAMES [ENGLISH]]]
//     types the first LINES lines (all by default) of TRANSLIT key by key
//     into the engine core with the system's ru_RU, Enter after each line,
//     once into a field that offers its text (where the next word may
//     re-read the one before: how many it replaced) and once into one that
//     does not, and compares the words it commits with CONVERTED
//     (lirno-convert's output for TRANSLIT): the share of words equal, and
//     each key's time (50th and 99th percentile, the slowest). Then the
//     wrong-layout repair: how many words of TRANSLIT it would repair (each
//     one a false repair), and how many words of REFERENCE (the Russian the
//     translit was made from) typed on the English layout it brings back; and,
//     with the English dictionary, how many words of REFERENCE and NAMES
//     (Russian proper names, one a line) it would turn into English (each one a
//     false repair), and how many words of ENGLISH (English prose) typed on
//     the Russian layout it brings back.
//
// Prints one Markdown table with the goals: 99.9 % of the words equal, the
// 99th percentile of a key under 5 ms, at most 1 false repair in 10,000
// words.
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/rule_table.h"
#include "core/utf8.h"
#include "ime/core/engine.h"
#include "ime/core/pipeline_reader.h"
#include "tests/support/ime_field.h"
#include "translation/wrong_layout.h"

namespace {

using lirno::Utf8;

using lirno::ime::Engine;
using lirno::ime::PipelineReader;

std::vector<std::u32string> ReadLines(const char* path, std::size_t limit) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::u32string> lines;
  std::string line;
  while (lines.size() < limit && std::getline(in, line)) {
    std::u32string text;
    lirno::DecodeUtf8(line, text);
    lines.push_back(std::move(text));
  }
  return lines;
}

std::vector<std::u32string_view> Words(std::u32string_view text) {
  std::vector<std::u32string_view> words;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (text[i] == U' ' || text[i] == U'\t')) ++i;
    std::size_t j = i;
    while (j < text.size() && text[j] != U' ' && text[j] != U'\t') ++j;
    if (j > i) words.push_back(text.substr(i, j - i));
    i = j;
  }
  return words;
}

// The words of a text with the punctuation around them taken off.
std::u32string_view Bare(std::u32string_view word) {
  const auto sign = [](char32_t c) {
    return c < 0x80 && !((c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'));
  };
  while (!word.empty() && sign(word.front())) word.remove_prefix(1);
  while (!word.empty() && sign(word.back())) word.remove_suffix(1);
  return word;
}

// The shared wrong-layout decision with the reader's lexicon.
std::optional<std::u32string> RepairLayout(lirno::ime::Reader& reader,
                                           std::u32string_view latin,
                                           const std::u32string& reading) {
  return lirno::RepairWrongLayout(
      latin, [&](std::u32string_view word) { return reader.Knows(word); },
      [&] { return reading; }, [&] { return reader.ReadByRules(latin); });
}

// What typing the lines key by key gave against lirno-convert's words.
struct Typing {
  std::size_t words = 0;
  std::size_t equal = 0;
  std::vector<std::string> differences;  // lirno-convert's / typed
  std::vector<double> keyMs;             // sorted
  // The words that the next one replaced, and some of them.
  std::size_t rereads = 0;
  std::vector<std::string> rereadExamples;  // before -> after

  double Share() const { return words ? 100.0 * equal / words : 0.0; }
  double Percentile(double p) const {
    return keyMs.empty()
               ? 0.0
               : keyMs[std::min(keyMs.size() - 1,
                                static_cast<std::size_t>(p * keyMs.size()))];
  }
};

Typing TypeLines(PipelineReader& reader,
                 const std::vector<std::u32string>& typed,
                 const std::vector<std::u32string>& converted, bool offered) {
  Typing typing;
  Engine engine(reader);
  lirno::test::Field field(offered);
  for (std::size_t n = 0; n < typed.size() && n < converted.size(); ++n) {
    field.Set(U"", 0, 0);
    std::u32string line = typed[n];
    line += U'\n';
    for (const lirno::ime::KeyEvent& key : lirno::test::Keys(line)) {
      const std::u32string before = offered ? field.Text() : U"";
      const auto start = std::chrono::steady_clock::now();
      const lirno::ime::KeyResult result =
          engine.ProcessKey(key, offered ? &field.State() : nullptr);
      typing.keyMs.push_back(std::chrono::duration<double, std::milli>(
                                 std::chrono::steady_clock::now() - start)
                                 .count());
      field.Apply(result, key);
      if (result.deleteCount == 0 || result.deleteOffset >= 0) continue;
      ++typing.rereads;
      if (typing.rereadExamples.size() < 10) {
        typing.rereadExamples.push_back(
            Utf8(std::u32string_view(before).substr(before.size() -
                                                    result.deleteCount)) +
            " -> " + Utf8(result.commit));
      }
    }
    std::u32string got = field.Text();
    if (!got.empty() && got.back() == U'\n') got.pop_back();
    const auto want = Words(converted[n]);
    const auto have = Words(got);
    typing.words += want.size();
    for (std::size_t i = 0; i < want.size(); ++i) {
      if (i < have.size() && have[i] == want[i]) {
        ++typing.equal;
      } else if (typing.differences.size() < 10) {
        typing.differences.push_back(Utf8(want[i]) + " / " +
                                     (i < have.size() ? Utf8(have[i]) : "-"));
      }
    }
  }
  std::sort(typing.keyMs.begin(), typing.keyMs.end());
  return typing;
}

struct NamedTyping {
  const char* name;
  const Typing& typing;
};

std::array<NamedTyping, 2> Fields(const Typing& offered, const Typing& plain) {
  return {{{"a field that offers its text", offered},
           {"a field that offers nothing", plain}}};
}

// The table's rows of the two fields' typing, and the re-reads.
void PrintTypingRows(const Typing& offered, const Typing& plain) {
  const std::array<NamedTyping, 2> fields = Fields(offered, plain);
  for (const auto& [name, typing] : fields) {
    const double share = typing.Share();
    const double p99 = typing.Percentile(0.99);
    // Where the field offers nothing, a word stays as it went in, before
    // the next word could tell it apart: no goal there.
    const bool goal = &typing == &offered;
    std::printf(
        "| words typed key by key into %s equal to lirno-convert's | "
        "%.3f %% of %zu | %s%s |\n",
        name, share, typing.words, goal ? "at least 99.9 %: " : "(no goal)",
        goal ? (share >= 99.9 ? "PASS" : "FAIL") : "");
    std::printf(
        "| time of one key into %s (%zu keys) | 50th %.3f ms, 99th %.3f ms, "
        "slowest %.1f ms | 99th under 5 ms: %s |\n",
        name, typing.keyMs.size(), typing.Percentile(0.5), p99,
        typing.keyMs.empty() ? 0.0 : typing.keyMs.back(),
        p99 < 5.0 ? "PASS" : "FAIL");
  }
  std::printf(
      "| words re-read by the next one, in a field that offers its text | "
      "%zu | (no goal) |\n",
      offered.rereads);
}

// Some of the words that differ from lirno-convert's, and of the re-reads.
void PrintTypingExamples(const Typing& offered, const Typing& plain) {
  const std::array<NamedTyping, 2> fields = Fields(offered, plain);
  for (const auto& [name, typing] : fields) {
    if (typing.differences.empty()) continue;
    std::printf("\nWords that differ in %s (lirno-convert / typed):", name);
    for (const std::string& d : typing.differences)
      std::printf(" %s;", d.c_str());
    std::printf("\n");
  }
  if (!offered.rereadExamples.empty()) {
    std::printf("\nRe-read (before -> after):");
    for (const std::string& d : offered.rereadExamples)
      std::printf(" %s;", d.c_str());
    std::printf("\n");
  }
}

}  // namespace

int main(int argc, char** argv) {
  const bool typingOnly = argc > 1 && std::string_view(argv[1]) == "--typing";
  if (typingOnly) {
    --argc;
    ++argv;
  }
  if (argc < (typingOnly ? 3 : 4)) {
    std::fprintf(
        stderr,
        "usage: lirno_ime_bench TRANSLIT CONVERTED REFERENCE [LINES "
        "[NAMES [ENGLISH]]]\n"
        "       lirno_ime_bench --typing TRANSLIT CONVERTED [LINES]\n");
    return 2;
  }
  const int linesArg = typingOnly ? 3 : 4;
  const std::size_t limit = argc > linesArg
                                ? std::strtoul(argv[linesArg], nullptr, 10)
                                : static_cast<std::size_t>(-1);
  const std::vector<std::u32string> typed = ReadLines(argv[1], limit);
  const std::vector<std::u32string> converted = ReadLines(argv[2], limit);
  const std::vector<std::u32string> reference =
      typingOnly ? std::vector<std::u32string>() : ReadLines(argv[3], limit);
  // The Russian words that must not turn into English: the prose, and the
  // names when they are given.
  std::vector<std::u32string> cyrillic = reference;
  if (argc > 5) {
    for (std::u32string& line :
         ReadLines(argv[5], static_cast<std::size_t>(-1)))
      cyrillic.push_back(std::move(line));
  }

  lirno::RuleTable rules;
  rules.SetDefaultRules(0);
  PipelineReader reader(rules, {});
  if (!reader.AwaitDictionary()) {
    std::fprintf(stderr, "lirno_ime_bench: ru_RU is not installed\n");
    return 1;
  }

  // Typing, key by key, the whole text into one engine, each line into a
  // fresh field, Enter after it: into a field that offers its text (the
  // next word may re-read the one before) and into one that does not.
  const Typing offered = TypeLines(reader, typed, converted, true);
  const Typing plain = TypeLines(reader, typed, converted, false);
  if (typingOnly) {
    std::printf("| input method | measured | goal |\n|---|---|---|\n");
    PrintTypingRows(offered, plain);
    PrintTypingExamples(offered, plain);
    return 0;
  }

  // Wrong layout: every translit word would be a false repair; the prose
  // typed on the English layout should come back.
  std::size_t translitWords = 0;
  std::size_t falseRepairs = 0;
  std::vector<std::string> falseExamples;
  for (const std::u32string& line : typed) {
    for (std::u32string_view word : Words(line)) {
      word = Bare(word);
      if (word.empty()) continue;
      ++translitWords;
      const std::u32string reading = reader.Read(word);
      if (auto repaired = RepairLayout(reader, word, reading)) {
        ++falseRepairs;
        if (falseExamples.size() < 10) {
          falseExamples.push_back(Utf8(word) + " -> " + Utf8(*repaired));
        }
      }
    }
  }
  std::size_t layoutWords = 0;
  std::size_t repaired = 0;
  for (const std::u32string& line : reference) {
    for (std::u32string_view word : Words(line)) {
      std::u32string bare(word);
      while (!bare.empty() &&
             !(bare.back() >= 0x0400 && bare.back() <= 0x04FF)) {
        bare.pop_back();
      }
      while (!bare.empty() &&
             !(bare.front() >= 0x0400 && bare.front() <= 0x04FF)) {
        bare.erase(0, 1);
      }
      const auto keys = lirno::EnglishLayoutKeys(bare);
      if (!keys) continue;
      ++layoutWords;
      const auto back = RepairLayout(reader, *keys, reader.Read(*keys));
      if (back && *back == bare) ++repaired;
    }
  }

  // The other way round: every word of the Russian prose that would come
  // back in English is a false repair.
  std::size_t proseWords = 0;
  std::size_t englishRepairs = 0;
  std::vector<std::string> englishExamples;
  for (const std::u32string& line : cyrillic) {
    if (!reader.HasEnglish()) break;
    for (std::u32string_view word : Words(line)) {
      ++proseWords;
      const auto english = lirno::RepairEnglishLayout(
          word, [&](std::u32string_view w) { return reader.Knows(w); },
          [&](std::u32string_view w) { return reader.KnowsEnglish(w); });
      if (!english) continue;
      ++englishRepairs;
      if (englishExamples.size() < 10)
        englishExamples.push_back(Utf8(word) + " -> " + Utf8(*english));
    }
  }

  // English prose typed on the Russian layout: the words of letters (and
  // inner apostrophes) that come back.
  std::size_t englishWords = 0;
  std::size_t englishBack = 0;
  if (argc > 6 && reader.HasEnglish()) {
    for (const std::u32string& line :
         ReadLines(argv[6], static_cast<std::size_t>(-1))) {
      for (std::u32string_view word : Words(line)) {
        const std::u32string_view bare = Bare(word);
        const auto typedRussian = lirno::RussianLayoutReading(bare);
        if (bare.empty() || !typedRussian) continue;
        ++englishWords;
        const auto back = lirno::RepairEnglishLayout(
            *typedRussian,
            [&](std::u32string_view w) { return reader.Knows(w); },
            [&](std::u32string_view w) { return reader.KnowsEnglish(w); });
        if (back && *back == bare) ++englishBack;
      }
    }
  }

  const double perTenThousand =
      translitWords ? 10000.0 * falseRepairs / translitWords : 0.0;
  std::printf("| input method | measured | goal |\n|---|---|---|\n");
  PrintTypingRows(offered, plain);
  std::printf(
      "| false wrong-layout repairs in translit | %zu in %zu words "
      "(%.2f in 10,000) | at most 1 in 10,000: %s |\n",
      falseRepairs, translitWords, perTenThousand,
      perTenThousand <= 1.0 ? "PASS" : "FAIL");
  std::printf(
      "| Russian words typed on the English layout brought back | "
      "%.1f %% of %zu | (no goal) |\n",
      layoutWords ? 100.0 * repaired / layoutWords : 0.0, layoutWords);
  if (reader.HasEnglish()) {
    const double rate =
        proseWords ? 10000.0 * englishRepairs / proseWords : 0.0;
    std::printf(
        "| false repairs into English in the Russian prose and names | %zu in "
        "%zu "
        "words (%.2f in 10,000) | at most 1 in 10,000: %s |\n",
        englishRepairs, proseWords, rate, rate <= 1.0 ? "PASS" : "FAIL");
  } else {
    std::printf(
        "| false repairs into English in the Russian prose and names | not "
        "measured: "
        "hunspell-en-us is not installed | |\n");
  }
  if (englishWords > 0) {
    std::printf(
        "| English words typed on the Russian layout brought back | "
        "%.1f %% of %zu | (no goal) |\n",
        100.0 * englishBack / englishWords, englishWords);
  }
  PrintTypingExamples(offered, plain);
  if (!englishExamples.empty()) {
    std::printf("\nFalse repairs into English:");
    for (const std::string& d : englishExamples) std::printf(" %s;", d.c_str());
    std::printf("\n");
  }
  if (!falseExamples.empty()) {
    std::printf("\nFalse repairs:");
    for (const std::string& d : falseExamples) std::printf(" %s;", d.c_str());
    std::printf("\n");
  }
  return 0;
}
