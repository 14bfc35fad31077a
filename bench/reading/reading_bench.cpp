// How many Russian words come back right when prose typed in translit by
// five common schemes is read back.
//
//   lirno_reading make FORTUNE_DIR OUT_DIR
//     reading-ref.txt       6,000 lines of Russian prose from FORTUNE_DIR
//                           (Debian's fortunes-ru): lines with Russian words
//                           and no Latin letters, without the "%"
//                           separators and the "--" attributions, taken at
//                           even steps through the files in name order
//     reading-SCHEME.txt    the same lines typed by each scheme
//     romanized-ID.txt      the same lines as each standard romanization
//                           writes them (ids: icao, gost-7.79-b, ...)
//     names-ref.txt         3,000 names: capitalised entries of the system's
//                           ru_RU.dic at even steps, one a line
//     names-ID.txt          the names as each romanization writes them,
//                           and names-english.txt as English texts do
//     places-ref.txt        the names that end as place names do (-ск,
//                           -ово, -град, ...), and places-ID.txt as above
//     places-mixed.txt      the place names four a line, each word by the
//                           next writer in turn (places-mixed-ref.txt)
//
//   lirno_reading score OUT_DIR
//     reads every scheme's text back with the rule chain, the rules with
//     spelling off, the rules and the dictionary stage, and the output of
//     `uconv -x Latin-Russian/BGN` when OUT_DIR/reading-SCHEME.uconv.txt
//     holds it; prints the share of words recovered and, for the
//     dictionary, the commonest misreadings; then the same for each
//     standard romanization read back ("romanization read back") and for
//     the names as each romanization writes them ("names read back")
//
//   lirno_reading names OUT_DIR
//     the names' part of score alone: the names and the place names as
//     every romanization and English texts write them, the place names in
//     lines whose words each come from another writer, and both as if the
//     lexicon did not know them
//
//   lirno_reading time FILE
//     the rule chain and the dictionary stage on FILE (UTF-8 translit), in
//     the process: streamed in blocks with the chain on a thread of its own
//     and the stage taking each block as it comes, then each alone on the
//     whole text; seconds, the growth of peak memory while streaming, the
//     words cached, and whether the streamed result equals the whole one
//
//   lirno_reading hard
//     the dictionary stage's time for one word at its worst: the slowest of
//     20,000 made-up words full of shch, ts, kh, ya, ... and the mean
//
//   lirno_reading choices
//     what the other readings of one word cost (the window's menu on a
//     word, the input method's list): the hard words and a few common
//     ones with the system's dictionary; the slowest word and the mean
//
//   lirno_reading whole FILE OUT
//     the rule chain and then the dictionary stage on the whole of FILE at
//     once, the system's dictionary, written to OUT: what lirno-convert's
//     default must give, block by block
#include <sys/resource.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "bench/reading/english_style.h"
#include "bench/reading/schemes.h"
#include "core/rule_table.h"
#include "core/text.h"
#include "core/utf8.h"
#include "corrector/chunked.h"
#include "corrector/translate.h"
#include "dictionary/dictionary_stage.h"
#include "dictionary/letter_model.h"
#include "dictionary/lexicon.h"
#include "dictionary/reading_lattice.h"
#include "dictionary/scheme_readings.h"
#include "dictionary/text_habits.h"
#include "romanize/romanize.h"
#include "translation/other_readings.h"
#include "translation/pipeline.h"

namespace {

using lirno::Utf8;

namespace fs = std::filesystem;
const auto kSchemes = lirno::bench::Schemes();
using lirno::bench::Scheme;
using lirno::bench::Type;

constexpr std::size_t kLines = 6000;
// The names of the development set, and the dictionary they come from.
constexpr std::size_t kNames = 3000;
constexpr char kNamesDictionary[] = "/usr/share/hunspell/ru_RU.dic";
constexpr std::size_t kBlock = 1 << 20;
constexpr std::size_t kShownMisreadings = 12;
const std::size_t kShown = std::getenv("LIRNO_READING_SHOW")
                               ? std::atoi(std::getenv("LIRNO_READING_SHOW"))
                               : kShownMisreadings;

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

bool ReadText(const fs::path& path, std::u32string& text) {
  std::string bytes;
  if (!ReadFile(path, bytes)) return false;
  text.clear();
  return lirno::DecodeUtf8(bytes, text) == lirno::kUtf8Ok;
}

bool IsRussian(char32_t c) {
  return (c >= U'А' && c <= U'я') || c == U'ё' || c == U'Ё';
}

bool IsLatin(char32_t c) {
  return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
}

std::vector<std::u32string_view> Lines(std::u32string_view text) {
  std::vector<std::u32string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find(U'\n');
    lines.push_back(text.substr(0, end));
    if (end == std::u32string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

// The lines of a list of words, each word as English texts spell it.
std::u32string WriteEnglish(std::u32string_view list) {
  std::u32string out;
  std::uint32_t seed = 0;
  for (const std::u32string_view line : Lines(list)) {
    out += lirno::bench::EnglishStyle(line, seed++);
    out += U'\n';
  }
  return out;
}

// Whether a name ends as Russian place names do.
bool LooksLikePlace(std::u32string_view name) {
  constexpr std::u32string_view kEndings[] = {
      U"ск",   U"цк", U"ово", U"ево", U"ино", U"ыно", U"град", U"бург",
      U"поль", U"ье", U"ань", U"ары", U"вка", U"ха",  U"ма",   U"ая"};
  for (const std::u32string_view ending : kEndings) {
    if (name.ends_with(ending)) return true;
  }
  return false;
}

// The place names of the names' list, one a line, as every romanization and
// English texts write them; and lines of kMixedWords of them, each word by
// the next writer in turn.
bool MakePlaces(std::u32string_view names, const fs::path& outDir) {
  std::u32string places;
  for (const std::u32string_view name : Lines(names)) {
    if (LooksLikePlace(name)) {
      places += name;
      places += U'\n';
    }
  }
  bool written = WriteFile(outDir / "places-ref.txt", Utf8(places));
  const auto schemes = lirno::LatinSchemes();
  for (const lirno::LatinScheme* scheme : schemes) {
    written = written &&
              WriteFile(outDir / ("places-" + std::string(scheme->id) + ".txt"),
                        Utf8(lirno::Romanize(*scheme, places)));
  }
  written = written && WriteFile(outDir / "places-english.txt",
                                 Utf8(WriteEnglish(places)));
  constexpr std::size_t kMixedWords = 4;
  std::u32string mixedRef;
  std::u32string mixed;
  std::size_t word = 0;
  for (const std::u32string_view name : Lines(places)) {
    const std::size_t writer = word % (schemes.size() + 1);
    mixed += writer < schemes.size()
                 ? lirno::Romanize(*schemes[writer], name)
                 : lirno::bench::EnglishStyle(name,
                                              static_cast<std::uint32_t>(word));
    mixedRef += name;
    const char32_t gap = ++word % kMixedWords == 0 ? U'\n' : U' ';
    mixed += gap;
    mixedRef += gap;
  }
  return written &&
         WriteFile(outDir / "places-mixed-ref.txt", Utf8(mixedRef)) &&
         WriteFile(outDir / "places-mixed.txt", Utf8(mixed));
}

int Make(const fs::path& fortuneDir, const fs::path& outDir) {
  std::vector<fs::path> files;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(fortuneDir, error)) {
    if (entry.is_regular_file() && !entry.is_symlink() &&
        entry.path().extension() != ".dat") {
      files.push_back(entry.path());
    }
  }
  std::sort(files.begin(), files.end());
  std::vector<std::u32string> lines;
  for (const fs::path& file : files) {
    std::u32string text;
    if (!ReadText(file, text)) continue;
    for (std::u32string_view line : Lines(text)) {
      if (!line.empty() && line.back() == U'\r') line.remove_suffix(1);
      const std::size_t first = line.find_first_not_of(U" \t");
      if (first == std::u32string_view::npos || line == U"%") continue;
      if (line.substr(first).starts_with(U"--")) continue;
      if (std::any_of(line.begin(), line.end(), IsLatin)) continue;
      if (std::none_of(line.begin(), line.end(), IsRussian)) continue;
      lines.emplace_back(line.substr(first));
    }
  }
  if (lines.size() < kLines) {
    std::fprintf(stderr, "lirno_reading: only %zu lines in %s\n", lines.size(),
                 fortuneDir.c_str());
    return 1;
  }
  std::u32string ref;
  for (std::size_t i = 0; i < kLines; ++i) {
    ref += lines[i * lines.size() / kLines];
    ref += U'\n';
  }
  fs::create_directories(outDir, error);
  bool written = WriteFile(outDir / "reading-ref.txt", Utf8(ref));
  for (const Scheme& scheme : kSchemes) {
    written =
        written &&
        WriteFile(outDir / (std::string("reading-") + scheme.name + ".txt"),
                  Utf8(Type(scheme, ref)));
  }
  for (const lirno::LatinScheme* scheme : lirno::LatinSchemes()) {
    written =
        written &&
        WriteFile(outDir / ("romanized-" + std::string(scheme->id) + ".txt"),
                  Utf8(lirno::Romanize(*scheme, ref)));
  }
  // The names: capitalised entries of the system's Russian dictionary, at
  // even steps, one a line, as each romanization writes them.
  std::string dic;
  std::u32string names;
  if (ReadFile(kNamesDictionary, dic)) {
    std::u32string entries;
    lirno::DecodeUtf8(dic, entries);
    std::vector<std::u32string> found;
    for (std::u32string_view line : Lines(entries)) {
      line = line.substr(0, line.find_first_of(U"/ \t\r"));
      if (line.size() < 4 || !lirno::IsUpper(line[0]) ||
          !std::all_of(line.begin(), line.end(), IsRussian) ||
          std::any_of(line.begin() + 1, line.end(),
                      [](char32_t c) { return lirno::IsUpper(c); })) {
        continue;
      }
      found.emplace_back(line);
    }
    for (std::size_t i = 0; i < kNames && i < found.size(); ++i) {
      names += found[i * found.size() / std::min(kNames, found.size())];
      names += U'\n';
    }
  }
  written = written && WriteFile(outDir / "names-ref.txt", Utf8(names));
  for (const lirno::LatinScheme* scheme : lirno::LatinSchemes()) {
    written = written &&
              WriteFile(outDir / ("names-" + std::string(scheme->id) + ".txt"),
                        Utf8(lirno::Romanize(*scheme, names)));
  }
  written = written &&
            WriteFile(outDir / "names-english.txt", Utf8(WriteEnglish(names)));
  written = written && MakePlaces(names, outDir);
  if (!written) {
    std::fprintf(stderr, "lirno_reading: cannot write to %s\n", outDir.c_str());
    return 1;
  }
  std::printf("%zu of %zu lines, %zu schemes\n", kLines, lines.size(),
              kSchemes.size());
  return 0;
}

// The Russian words of a line, ё written as е.
std::vector<std::u32string> Words(std::u32string_view line) {
  std::vector<std::u32string> words;
  for (std::size_t i = 0; i < line.size();) {
    if (!IsRussian(line[i])) {
      ++i;
      continue;
    }
    std::u32string word;
    for (; i < line.size() && IsRussian(line[i]); ++i) {
      word += line[i] == U'ё' ? U'е' : line[i] == U'Ё' ? U'Е' : line[i];
    }
    words.push_back(std::move(word));
  }
  return words;
}

struct Score {
  std::size_t words = 0;
  std::size_t right = 0;
  std::map<std::pair<std::u32string, std::u32string>, std::size_t> wrong;
};

// Aligns the words of the line read back with those expected (the fewest
// insertions, deletions and substitutions) and counts the matches.
void ScoreLine(std::u32string_view expected, std::u32string_view got,
               Score& score) {
  const std::vector<std::u32string> a = Words(expected);
  const std::vector<std::u32string> b = Words(got);
  const std::size_t n = a.size();
  const std::size_t m = b.size();
  std::vector<std::size_t> cost((n + 1) * (m + 1));
  const auto at = [&](std::size_t i, std::size_t j) -> std::size_t& {
    return cost[i * (m + 1) + j];
  };
  for (std::size_t i = 0; i <= n; ++i) at(i, 0) = i;
  for (std::size_t j = 0; j <= m; ++j) at(0, j) = j;
  for (std::size_t i = 1; i <= n; ++i) {
    for (std::size_t j = 1; j <= m; ++j) {
      at(i, j) = std::min({at(i - 1, j) + 1, at(i, j - 1) + 1,
                           at(i - 1, j - 1) + (a[i - 1] == b[j - 1] ? 0 : 1)});
    }
  }
  score.words += n;
  for (std::size_t i = n, j = m; i > 0;) {
    if (j > 0 &&
        at(i, j) == at(i - 1, j - 1) + (a[i - 1] == b[j - 1] ? 0 : 1)) {
      if (a[i - 1] == b[j - 1]) {
        ++score.right;
      } else {
        ++score.wrong[{a[i - 1], b[j - 1]}];
      }
      --i;
      --j;
    } else if (j > 0 && at(i, j) == at(i, j - 1) + 1) {
      --j;
    } else {
      ++score.wrong[{a[i - 1], U"(none)"}];
      --i;
    }
  }
}

Score ScoreText(std::u32string_view expected, std::u32string_view got) {
  Score score;
  const std::vector<std::u32string_view> a = Lines(expected);
  const std::vector<std::u32string_view> b = Lines(got);
  for (std::size_t i = 0; i < a.size(); ++i) {
    ScoreLine(a[i], i < b.size() ? b[i] : std::u32string_view{}, score);
  }
  return score;
}

// How many words the rules read right that the dictionary turns wrong, on
// the lines where all three have as many words.
std::size_t TurnedWrong(std::u32string_view expected, std::u32string_view ruled,
                        std::u32string_view corrected) {
  const std::vector<std::u32string_view> a = Lines(expected);
  const std::vector<std::u32string_view> b = Lines(ruled);
  const std::vector<std::u32string_view> c = Lines(corrected);
  std::size_t wrong = 0;
  for (std::size_t i = 0; i < a.size() && i < b.size() && i < c.size(); ++i) {
    const std::vector<std::u32string> x = Words(a[i]);
    const std::vector<std::u32string> y = Words(b[i]);
    const std::vector<std::u32string> z = Words(c[i]);
    if (x.size() != y.size() || x.size() != z.size()) continue;
    for (std::size_t k = 0; k < x.size(); ++k) {
      if (x[k] == y[k] && z[k] != x[k]) ++wrong;
    }
  }
  return wrong;
}

double Percent(const Score& score) {
  return score.words == 0 ? 0.0 : 100.0 * score.right / score.words;
}

// The commonest misreadings of each text.
void ShowMisreadings(
    const lirno::DictionaryStage& stage,
    const std::vector<std::pair<std::string, Score>>& dictionaryScores) {
  for (const auto& [scheme, score] : dictionaryScores) {
    std::vector<
        std::pair<std::size_t, std::pair<std::u32string, std::u32string>>>
        common;
    for (const auto& [pair, count] : score.wrong)
      common.push_back({count, pair});
    std::sort(common.begin(), common.end(), [](const auto& x, const auto& y) {
      return x.first != y.first ? x.first > y.first : x.second < y.second;
    });
    std::size_t known = 0;
    for (const auto& [pair, count] : score.wrong) {
      if (stage.Knows(pair.second)) known += count;
    }
    std::printf(
        "\n%s, rules + dictionary: %zu of %zu words wrong, %zu of them "
        "known words (*); commonest:\n",
        scheme.c_str(), score.words - score.right, score.words, known);
    for (std::size_t i = 0; i < common.size() && i < kShown; ++i) {
      std::printf("  %s -> %s%s  %zu\n", Utf8(common[i].second.first).c_str(),
                  Utf8(common[i].second.second).c_str(),
                  stage.Knows(common[i].second.second) ? " *" : "",
                  common[i].first);
    }
  }
}

// The writers of the names' sets: every romanization, then English texts.
std::vector<std::string> NameWriters() {
  std::vector<std::string> ids;
  for (const lirno::LatinScheme* scheme : lirno::LatinSchemes()) {
    ids.emplace_back(scheme->id);
  }
  ids.emplace_back("english");
  return ids;
}

// Reads one list of words back, one a line, and prints a row of the table
// and the machine-readable one (kind, writer, rules, rules + dictionary).
void ScoreList(std::u32string_view expected, std::u32string_view latin,
               const lirno::RuleTable& rules, lirno::DictionaryStage& stage,
               const std::string& kind, const std::string& writer,
               std::vector<std::pair<std::string, Score>>& scores) {
  const Score ruled = ScoreText(expected, lirno::Translate(rules, latin, true));
  Score dictionary =
      ScoreText(expected, lirno::TranslateText(rules, {}, &stage, latin));
  std::printf("| %s | %.1f | %.1f |\n", writer.c_str(), Percent(ruled),
              Percent(dictionary));
  std::fflush(stdout);
  std::fprintf(stderr, "%s\t%s\t%.2f\t%.2f\n", kind.c_str(), writer.c_str(),
               Percent(ruled), Percent(dictionary));
  scores.emplace_back(kind + " " + writer, std::move(dictionary));
}

// A letter model made from the word forms of the system's dictionary
// without the stems of some names, and those names.
struct HeldOut {
  std::set<std::u32string> names;
  std::vector<std::uint8_t> bytes;
  lirno::LetterModel model;
};

// Holds every other name of the list (one a line) out of the model.
bool HoldOut(std::u32string_view list, HeldOut& out) {
  std::size_t k = 0;
  for (const std::u32string_view name : Lines(list)) {
    if (k++ % 2 == 1) out.names.emplace(name);
  }
  std::string aff;
  std::string dic;
  if (!ReadFile(fs::path(kNamesDictionary).replace_extension(".aff"), aff) ||
      !ReadFile(kNamesDictionary, dic)) {
    return false;
  }
  std::u32string entries;
  lirno::DecodeUtf8(dic, entries);
  std::u32string kept;
  for (const std::u32string_view line : Lines(entries)) {
    if (out.names.contains(
            std::u32string(line.substr(0, line.find_first_of(U"/ \t\r"))))) {
      continue;
    }
    kept += line;
    kept += U'\n';
  }
  std::vector<std::string> forms;
  std::string error;
  if (!lirno::ExpandWordForms(aff, Utf8(kept), forms, error)) {
    std::fprintf(stderr, "lirno_reading: %s\n", error.c_str());
    return false;
  }
  // As the lexicon makes its model: each lowercase form once, and the
  // forms of capitalised entries as names.
  std::vector<std::u32string> lower;
  std::vector<std::u32string> capitalised;
  std::set<std::u32string> seen;
  std::set<std::u32string> seenNames;
  for (const std::string& form : forms) {
    std::u32string wide;
    lirno::DecodeUtf8(form, wide);
    const bool name = !wide.empty() && lirno::IsUpper(wide[0]) &&
                      (wide.size() == 1 || !lirno::IsUpper(wide[1]));
    wide = lirno::ToLower(wide);
    if (name && seenNames.insert(wide).second) capitalised.push_back(wide);
    if (seen.insert(wide).second) lower.push_back(std::move(wide));
  }
  out.bytes = lirno::MakeLetterModel(lower, capitalised);
  out.model = lirno::LetterModel(out.bytes);
  return true;
}

// The share of the words, one a line, that the rules and that the letter
// model read right from their Latin, as if the lexicon did not know them.
// LIRNO_READING_UNKNOWN=1 lists the misses.
std::pair<double, double> ScoreUnknown(
    const HeldOut& model, const lirno::RuleTable& rules,
    const std::vector<std::u32string_view>& list,
    const std::vector<std::u32string_view>& latin, const std::string& id) {
  std::size_t ruledRight = 0;
  std::size_t modelRight = 0;
  std::size_t count = 0;
  // What the list shows of its writer, as the stage weighs a text: one who
  // writes one letter for one takes only the guesses the model is sure of.
  lirno::TextHabits habits;
  for (const std::u32string_view line : latin) {
    habits.Count(lirno::Translate(rules, line, true), {}, 0);
  }
  const bool oneForOne = (habits.Written() & lirno::kHabitLetters) != 0;
  for (std::size_t i = 0; i < list.size() && i < latin.size(); ++i) {
    if (list[i].empty() || !model.names.contains(std::u32string(list[i]))) {
      continue;
    }
    ++count;
    const std::u32string expected = Words(lirno::ToLower(list[i])).at(0);
    std::u32string ruled =
        lirno::ToLower(lirno::Translate(rules, latin[i], true));
    if (lirno::HasSchemeMarks(ruled)) {
      ruled = lirno::ToLower(lirno::ReadSchemeMarks(ruled));
    }
    const std::vector<std::u32string> got = Words(ruled);
    if (got.size() == 1 && got[0] == expected) ++ruledRight;
    float margin = 0;
    std::u32string guess =
        lirno::ReadUnknown(model.model, ruled, 30, true, nullptr, &margin);
    if (oneForOne && margin < lirno::kSureMargin) guess.clear();
    const std::vector<std::u32string> read =
        Words(guess.empty() ? ruled : guess);
    if (read.size() == 1 && read[0] == expected) {
      ++modelRight;
    } else if (std::getenv("LIRNO_READING_UNKNOWN") != nullptr) {
      std::printf("  unknown %s: %s -> %s\n", id.c_str(), Utf8(list[i]).c_str(),
                  Utf8(guess.empty() ? ruled : guess).c_str());
    }
  }
  const double total = static_cast<double>(std::max<std::size_t>(1, count));
  return {100.0 * ruledRight / total, 100.0 * modelRight / total};
}

// The names and the place names, one a line, as each romanization and
// English texts write them, and the place names in lines of mixed writers,
// read back; then the names read as if the lexicon did not know them.
void ScoreNames(const fs::path& dir, const lirno::RuleTable& rules,
                lirno::DictionaryStage& stage,
                std::vector<std::pair<std::string, Score>>& dictionaryScores) {
  for (const std::string kind : {"names", "places"}) {
    std::u32string ref;
    if (!ReadText(dir / (kind + "-ref.txt"), ref) || ref.empty()) continue;
    std::printf(
        "\n%s read back, percent:\n"
        "| writer | rules | rules + dictionary |\n|---|---|---|\n",
        kind == "names" ? "Names" : "Place names");
    for (const std::string& id : NameWriters()) {
      std::u32string latin;
      if (!ReadText(dir / (kind + "-" + id + ".txt"), latin)) continue;
      ScoreList(ref, latin, rules, stage, kind, id, dictionaryScores);
    }
  }
  std::u32string mixedRef;
  std::u32string mixed;
  if (ReadText(dir / "places-mixed-ref.txt", mixedRef) &&
      ReadText(dir / "places-mixed.txt", mixed)) {
    std::printf(
        "\nPlace names, each word by another writer, percent:\n"
        "| writer | rules | rules + dictionary |\n|---|---|---|\n");
    ScoreList(mixedRef, mixed, rules, stage, "mixed", "places",
              dictionaryScores);
  }
  // Every other name read as if the lexicon did not know it: the rules'
  // word, and the reading of a letter model made without those names.
  std::u32string names;
  HeldOut heldOut;
  if (!ReadText(dir / "names-ref.txt", names) || !HoldOut(names, heldOut)) {
    return;
  }
  for (const std::string kind : {"names", "places"}) {
    std::u32string ref;
    if (!ReadText(dir / (kind + "-ref.txt"), ref) || ref.empty()) continue;
    std::printf(
        "\n%s read by the letter model alone (every other name, as if the "
        "lexicon did not know it), percent:\n"
        "| writer | rules | letter model |\n|---|---|---|\n",
        kind == "names" ? "Names" : "Place names");
    for (const std::string& id : NameWriters()) {
      std::u32string written;
      if (!ReadText(dir / (kind + "-" + id + ".txt"), written)) continue;
      const auto [ruled, model] =
          ScoreUnknown(heldOut, rules, Lines(ref), Lines(written), id);
      std::printf("| %s | %.1f | %.1f |\n", id.c_str(), ruled, model);
      std::fprintf(stderr, "unknown %s\t%s\t%.2f\t%.2f\n", kind.c_str(),
                   id.c_str(), ruled, model);
    }
  }
}

// Loads the system's ru_RU into the stage; false, with a message, when there
// is none.
bool LoadSystemDictionary(lirno::DictionaryStage& stage) {
  std::string error;
  if (stage.Load({}, error)) return true;
  std::fprintf(stderr, "lirno_reading: %s\n", error.c_str());
  return false;
}

// Scores the prose and then the names; with namesOnly, the names alone.
int ScoreAll(const fs::path& dir, bool namesOnly) {
  std::u32string ref;
  if (!ReadText(dir / "reading-ref.txt", ref)) {
    std::fprintf(stderr, "lirno_reading: no %s; run make first\n",
                 (dir / "reading-ref.txt").c_str());
    return 1;
  }
  lirno::RuleTable rules;
  rules.SetDefaultRules(0);
  lirno::DictionaryStage stage;
  if (!LoadSystemDictionary(stage)) return 1;
  if (namesOnly) {
    std::vector<std::pair<std::string, Score>> scores;
    ScoreNames(dir, rules, stage, scores);
    ShowMisreadings(stage, scores);
    return 0;
  }
  const char* readers[] = {"rules", "rules, spelling off", "rules + dictionary",
                           "uconv -x Latin-Russian/BGN"};
  std::printf("| scheme | %s | %s | %s | %s |\n|---|---|---|---|---|\n",
              readers[0], readers[1], readers[2], readers[3]);
  std::vector<std::pair<std::string, Score>> dictionaryScores;
  for (const Scheme& scheme : kSchemes) {
    std::u32string latin;
    const std::string name = std::string("reading-") + scheme.name;
    if (!ReadText(dir / (name + ".txt"), latin)) {
      std::fprintf(stderr, "lirno_reading: cannot read %s.txt\n", name.c_str());
      return 1;
    }
    const std::u32string chain = lirno::Translate(rules, latin, true);
    const Score ruled = ScoreText(ref, chain);
    const Score plain = ScoreText(ref, lirno::Translate(rules, latin, false));
    Score dictionary =
        ScoreText(ref, lirno::TranslateText(rules, {}, &stage, latin));
    std::u32string uconv;
    std::string uconvCell = "-";
    if (ReadText(dir / (name + ".uconv.txt"), uconv)) {
      char cell[32];
      std::snprintf(cell, sizeof cell, "%.1f", Percent(ScoreText(ref, uconv)));
      uconvCell = cell;
    }
    std::printf("| %s | %.1f | %.1f | %.1f | %s |\n", scheme.name,
                Percent(ruled), Percent(plain), Percent(dictionary),
                uconvCell.c_str());
    std::fflush(stdout);
    // Machine-readable rows for the suite's report.
    std::fprintf(stderr, "reading\t%s\t%.2f\t%.2f\t%.2f\t%s\n", scheme.name,
                 Percent(ruled), Percent(plain), Percent(dictionary),
                 uconvCell.c_str());
    dictionaryScores.emplace_back(scheme.name, std::move(dictionary));
  }
  // The standard romanizations, written by the romanize writer, read back.
  std::printf(
      "\nRomanization read back, percent:\n"
      "| romanization | %s | %s | %s |\n|---|---|---|---|\n",
      readers[0], readers[2], readers[3]);
  for (const lirno::LatinScheme* scheme : lirno::LatinSchemes()) {
    std::u32string latin;
    const std::string id(scheme->id);
    const std::string name = "romanized-" + id;
    if (!ReadText(dir / (name + ".txt"), latin)) {
      std::fprintf(stderr, "lirno_reading: cannot read %s.txt\n", name.c_str());
      return 1;
    }
    const std::u32string chain = lirno::Translate(rules, latin, true);
    const Score ruled = ScoreText(ref, chain);
    Score dictionary =
        ScoreText(ref, lirno::TranslateText(rules, {}, &stage, latin));
    std::u32string uconv;
    std::string uconvCell = "-";
    if (ReadText(dir / (name + ".uconv.txt"), uconv)) {
      char cell[32];
      std::snprintf(cell, sizeof cell, "%.1f", Percent(ScoreText(ref, uconv)));
      uconvCell = cell;
    }
    std::printf("| %s | %.1f | %.1f | %s |\n", id.c_str(), Percent(ruled),
                Percent(dictionary), uconvCell.c_str());
    std::fflush(stdout);
    std::fprintf(stderr, "romanized\t%s\t%.2f\t%.2f\t%s\n", id.c_str(),
                 Percent(ruled), Percent(dictionary), uconvCell.c_str());
    dictionaryScores.emplace_back("romanized " + id, std::move(dictionary));
  }
  // Our own Latin: the prose as the rules write it in Latin letters (Check
  // Spelling off, To Latin), read back.
  {
    lirno::TranslateOptions toLatin;
    toLatin.spellOn = false;
    toLatin.direction = lirno::Direction::kToLatin;
    const std::u32string latin = lirno::Translate(rules, ref, toLatin);
    const std::u32string chain = lirno::Translate(rules, latin, true);
    const std::u32string corrected =
        lirno::TranslateText(rules, {}, &stage, latin);
    const Score ruled = ScoreText(ref, chain);
    Score dictionary = ScoreText(ref, corrected);
    std::printf("| lirno (our own Latin) | %.1f | %.1f | - |\n", Percent(ruled),
                Percent(dictionary));
    std::fprintf(stderr, "own\tlirno\t%.2f\t%.2f\t%zu\n", Percent(ruled),
                 Percent(dictionary), TurnedWrong(ref, chain, corrected));
    dictionaryScores.emplace_back("our own Latin", std::move(dictionary));
  }
  ScoreNames(dir, rules, stage, dictionaryScores);
  ShowMisreadings(stage, dictionaryScores);
  return 0;
}

// The peak resident memory of the process so far.
long PeakKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

int Time(const fs::path& file) {
  std::u32string latin;
  if (!ReadText(file, latin)) {
    std::fprintf(stderr, "lirno_reading: cannot read %s\n", file.c_str());
    return 1;
  }
  using Clock = std::chrono::steady_clock;
  const auto seconds = [](Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
  };
  lirno::RuleTable rules;
  rules.SetDefaultRules(0);
  lirno::DictionaryStage stage;
  std::string error;
  double stageMemory = 0;
  // First, line by line through the chain and the stage: what the peak
  // memory grows by after the dictionary is loaded is the stage's own,
  // its cache above all.
  {
    lirno::DictionaryStage alone;
    if (!alone.Load({}, error)) return 1;
    const long loaded = PeakKilobytes();
    lirno::Pipeline lines(rules, {}, &alone);
    std::u32string lineOut;
    lirno::TextSink lineSink(lineOut);
    for (std::size_t start = 0; start < latin.size();) {
      const std::size_t end = std::min(latin.find(U'\n', start), latin.size());
      const std::u32string_view line =
          std::u32string_view(latin).substr(start, end + 1 - start);
      lineOut.clear();
      lines.Feed(line, lineSink);
      start = end + 1;
    }
    lines.Finish(lineSink);
    stageMemory = (PeakKilobytes() - loaded) / 1000.0;
  }
  const auto t0 = Clock::now();
  if (!LoadSystemDictionary(stage)) return 1;
  const auto t1 = Clock::now();

  // As a streaming converter would run it: one thread translates blocks
  // of about 1 MB cut after line feeds, the stage takes each block as it
  // comes. What the peak memory grows by is the stage's own: its cache and
  // the blocks in flight.
  std::vector<std::size_t> cuts{0};
  while (cuts.back() < latin.size()) {
    const std::size_t at = latin.find(U'\n', cuts.back() + kBlock);
    cuts.push_back(at == std::u32string::npos ? latin.size() : at + 1);
  }
  std::vector<std::u32string> blocks(cuts.size() - 1);
  // The texts of the spans whose marks each block holds.
  std::vector<lirno::SpanQueue> blockSpans(blocks.size());
  std::vector<bool> ready(blocks.size(), false);
  std::mutex mutex;
  std::condition_variable done;
  const auto t2 = Clock::now();
  std::size_t taken = 0;  // blocks the stage has taken
  // The chain leaves the escape markers to the stage, which finishes the
  // text.
  const lirno::Options options;
  std::thread producer([&] {
    lirno::RuleHalf chain(rules, options, true);
    for (std::size_t k = 0; k < blocks.size(); ++k) {
      {
        // At most two blocks wait for the stage.
        std::unique_lock lock(mutex);
        done.wait(lock, [&] { return k < taken + 2; });
      }
      std::u32string block;
      chain.Feed(
          std::u32string_view(latin).substr(cuts[k], cuts[k + 1] - cuts[k]),
          block);
      if (k + 1 == blocks.size()) chain.Finish(block);
      std::lock_guard lock(mutex);
      blocks[k] = std::move(block);
      blockSpans[k] = std::move(chain.Spans());
      chain.Spans().clear();
      ready[k] = true;
      done.notify_all();
    }
  });
  lirno::DictionaryHalf pieces(stage,
                               lirno::DictionaryInputFor(rules, options));
  std::u32string streamOut;
  lirno::SpanQueue streamSpans;
  for (std::size_t k = 0; k < blocks.size(); ++k) {
    std::u32string block;
    {
      std::unique_lock lock(mutex);
      done.wait(lock, [&] { return ready[k]; });
      block = std::move(blocks[k]);
      for (std::u32string& span : blockSpans[k])
        streamSpans.push_back(std::move(span));
      taken = k + 1;
    }
    done.notify_all();
    pieces.Feed(block, streamOut, nullptr, &streamSpans);
  }
  pieces.Finish(streamOut, nullptr, &streamSpans);
  producer.join();
  const auto t3 = Clock::now();
  const std::size_t cached = stage.CachedWords();

  // The whole text at once: the chain, then the stage with a fresh cache.
  std::u32string chain;
  lirno::SpanQueue chainSpans;
  {
    lirno::RuleHalf whole(rules, options, true);
    whole.Feed(latin, chain);
    whole.Finish(chain);
    chainSpans = std::move(whole.Spans());
  }
  const auto t4 = Clock::now();
  lirno::DictionaryStage fresh;
  if (!fresh.Load({}, error)) return 1;
  const auto t5 = Clock::now();
  std::vector<lirno::DictionaryChange> changes;
  std::u32string result;
  {
    lirno::DictionaryHalf whole(fresh,
                                lirno::DictionaryInputFor(rules, options));
    whole.Feed(chain, result, &changes, &chainSpans);
    whole.Finish(result, &changes, &chainSpans);
  }
  const auto t6 = Clock::now();
  const double megabytes = Utf8(latin).size() / 1e6;
  std::printf(
      "text\t%.2f MB\nload\t%.3f s\nstreamed\t%.3f s\nchain\t%.3f s\n"
      "dictionary\t%.3f s\nstage memory\t%.1f MB\n"
      "words\t%zu\nchanged\t%zu\nstreamed as whole\t%s\n",
      megabytes, seconds(t0, t1), seconds(t2, t3), seconds(t3, t4),
      seconds(t5, t6), stageMemory, cached, changes.size(),
      streamOut == result ? "yes" : "no");
  return result.empty() && !chain.empty() ? 1 : 0;
}

}  // namespace

int Whole(const fs::path& file, const fs::path& out) {
  std::u32string latin;
  if (!ReadText(file, latin)) {
    std::fprintf(stderr, "lirno_reading: cannot read %s\n", file.c_str());
    return 1;
  }
  lirno::RuleTable rules;
  rules.SetDefaultRules(0);
  lirno::DictionaryStage stage;
  if (!LoadSystemDictionary(stage)) return 1;
  // A byte-order mark is no part of the text, as lirno-convert reads it.
  std::u32string_view text = latin;
  std::u32string result;
  if (!text.empty() && text.front() == 0xFEFF) {
    result += text.front();
    text.remove_prefix(1);
  }
  // lirno-convert's default translation takes the window's default
  // switches (links and lone brackets kept).
  const lirno::Options options =
      lirno::OptionsFromStored(lirno::StoredSwitches{});
  result += lirno::TranslateText(rules, options, &stage, text);
  return WriteFile(out, Utf8(result)) ? 0 : 1;
}

// 20,000 made-up Latin words full of the spellings that the lattice reads
// many ways (shch, ts, kh, ya, y, ...), half of them capitalised.
std::vector<std::u32string> HardLatinWords() {
  constexpr std::u32string_view kParts[] = {
      U"shch", U"ts", U"kh", U"sch", U"ya", U"yu", U"ye", U"y",  U"i",
      U"a",    U"o",  U"sh", U"tch", U"zh", U"ie", U"iu", U"yo", U"x"};
  constexpr std::size_t kWords = 20000;
  std::vector<std::u32string> words;
  std::uint32_t seed = 12345;
  const auto next = [&] { return (seed = seed * 1664525u + 1013904223u) >> 8; };
  for (std::size_t i = 0; i < kWords; ++i) {
    std::u32string latin;
    const std::size_t parts = 2 + next() % 10;
    for (std::size_t k = 0; k < parts; ++k) {
      latin += kParts[next() % std::size(kParts)];
    }
    if (next() % 2 == 0) latin[0] = lirno::ToUpper(latin[0]);
    words.push_back(std::move(latin));
  }
  return words;
}

// The processor time of this thread, in microseconds: what a word costs,
// whatever else the machine runs meanwhile.
double ThreadMicroseconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return double(now.tv_sec) * 1e6 + double(now.tv_nsec) / 1e3;
}

// The best of five runs of f on each word, in microseconds of processor
// time.
template <typename F>
std::vector<double> BestTimes(const std::vector<std::u32string>& words, F&& f) {
  std::vector<double> best(words.size(), 1e9);
  for (int run = 0; run < 5; ++run) {
    for (std::size_t i = 0; i < words.size(); ++i) {
      const double start = ThreadMicroseconds();
      f(words[i]);
      best[i] = std::min(best[i], ThreadMicroseconds() - start);
    }
  }
  return best;
}

// Prints the slowest of the words and the mean.
void PrintTimes(const char* what, const std::vector<std::u32string>& words,
                const std::vector<double>& best) {
  double sum = 0;
  for (const double us : best) sum += us;
  const std::size_t slowest = static_cast<std::size_t>(
      std::max_element(best.begin(), best.end()) - best.begin());
  std::fprintf(stderr, "slowest\t%s\n", Utf8(words[slowest]).c_str());
  std::printf("%s\t%zu\nslowest word\t%.1f us\nmean word\t%.1f us\n", what,
              words.size(), best[slowest], sum / double(words.size()));
}

// The dictionary stage's search for one word at its worst: the hard words,
// each read by the rules and then searched for as the stage does for a
// word it has not met; the best of five runs of each word, then the
// slowest word and the mean, in microseconds.
int Hard() {
  lirno::RuleTable rules;
  rules.SetDefaultRules(0);
  std::vector<std::u32string> words;
  for (const std::u32string& latin : HardLatinWords())
    words.push_back(lirno::Translate(rules, latin, true));
  lirno::Lexicon lexicon;
  std::string error;
  if (!lexicon.Open(fs::path(kNamesDictionary).replace_extension(".aff"),
                    kNamesDictionary, error)) {
    std::fprintf(stderr, "lirno_reading: %s\n", error.c_str());
    return 1;
  }
  // The search that the stage runs for a word it has not met: its scheme
  // marks read, the lattice over the lexicon, the letter model when no
  // word form is found.
  const auto search = [&](std::u32string_view word) {
    std::u32string lower = lirno::ToLower(word);
    if (lirno::HasSchemeMarks(lower)) lower = lirno::ReadSchemeMarks(lower);
    const std::vector<lirno::Reading> readings =
        lirno::ReadLattice(lexicon, lower, 7, 35);
    if (!readings.empty()) return readings[0].word;
    return lirno::ReadUnknown(lexicon.LetterModel(), lower, 35);
  };
  PrintTimes("hard words", words,
             BestTimes(words, [&](std::u32string_view word) { search(word); }));
  return 0;
}

// What a right click on a word costs: the other readings of each hard word
// (translit.ru words and the made-up ones) with the system's dictionary,
// the whole function as the window's menu calls it.
int Choices() {
  lirno::RuleTable rules;
  rules.SetDefaultRules(0);
  lirno::DictionaryStage stage;
  if (!LoadSystemDictionary(stage)) return 1;
  std::vector<std::u32string> words = HardLatinWords();
  for (const std::u32string_view word :
       {U"Gorky", U"sel", U"den", U"obyavlenie", U"podezde", U"Tsvetaeva",
        U"schastye", U"Nizhny", U"kuritsa", U"chyorny"}) {
    words.emplace_back(word);
  }
  PrintTimes("words read other ways", words,
             BestTimes(words, [&](std::u32string_view word) {
               lirno::OtherReadings(rules, {}, &stage, word, 5);
             }));
  return 0;
}

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 3 && args[0] == "whole") return Whole(args[1], args[2]);
  if (args.size() == 3 && args[0] == "make") return Make(args[1], args[2]);
  if (args.size() == 2 && args[0] == "score") return ScoreAll(args[1], false);
  if (args.size() == 2 && args[0] == "names") return ScoreAll(args[1], true);
  if (args.size() == 2 && args[0] == "time") return Time(args[1]);
  if (args.size() == 1 && args[0] == "hard") return Hard();
  if (args.size() == 1 && args[0] == "choices") return Choices();
  std::fprintf(stderr,
               "Usage: lirno_reading make FORTUNE_DIR OUT_DIR\n"
               "       lirno_reading score OUT_DIR\n"
               "       lirno_reading names OUT_DIR\n"
               "       lirno_reading time FILE\n"
               "       lirno_reading hard\n"
               "       lirno_reading choices\n"
               "       lirno_reading whole FILE OUT\n");
  return 2;
}
