// Throughput of the converter, the corrector and the whole translation on a
// text of several megabytes that mixes translit and Cyrillic, in megabytes of
// UTF-8 input per second.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>

#include "core/converter.h"
#include "core/rule_table.h"
#include "core/text.h"
#include "core/utf8.h"
#include "corrector/corrector.h"
#include "corrector/translate.h"

namespace lirno {
namespace {

// Everyday words with every letter and the letter groups that the guard and
// the corrector look at.
constexpr std::u32string_view kWords[] = {
    U"привет",     U"как",       U"дела",     U"что",     U"ты",
    U"делаешь",    U"сегодня",   U"я",        U"живу",    U"здесь",
    U"на",         U"работаю",   U"это",      U"схема",   U"он",
    U"схитрит",    U"щука",      U"ещё",      U"объём",   U"подъезд",
    U"жёлтый",     U"шёлк",      U"чай",      U"чашка",   U"щи",
    U"юг",         U"ёлка",      U"эхо",      U"этаж",    U"мышь",
    U"ночь",       U"вещь",      U"семья",    U"статья",  U"большой",
    U"хороший",    U"маленький", U"новый",    U"старый",  U"город",
    U"улица",      U"дом",       U"окно",     U"дверь",   U"книга",
    U"письмо",     U"вечер",     U"утро",     U"день",    U"неделя",
    U"сейчас",     U"всегда",    U"никогда",  U"конечно", U"спасибо",
    U"пожалуйста", U"счастье",   U"цыплёнок", U"жизнь",   U"часы",
    U"шоссе",      U"съезд",     U"изъян",    U"майонез"};

constexpr std::size_t kTargetBytes = std::size_t{8} << 20;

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

RuleTable DefaultRules() {
  RuleTable rules;
  rules.SetDefaultRules(0);
  return rules;
}

// Sentences of the words above, each word in Cyrillic or as its translit
// (the Cyrillic word through Transliterate) with equal chance, with capitals,
// punctuation and line breaks.
const std::u32string& Sample() {
  static const std::u32string text = [] {
    const RuleTable rules = DefaultRules();
    Random random;
    std::u32string out;
    std::string utf8;
    std::size_t bytes = 0;
    int inSentence = 0;
    while (bytes < kTargetBytes) {
      std::u32string word(kWords[random.Next(std::size(kWords))]);
      if (inSentence == 0) word[0] = ToUpper(word[0]);
      if (random.Next(2) == 0) word = Transliterate(rules, word);
      out += word;
      utf8.clear();
      EncodeUtf8(word, utf8);
      bytes += utf8.size() + 1;
      ++inSentence;
      if (inSentence > 4 && random.Next(6) == 0) {
        out += random.Next(4) == 0 ? U"?" : U".";
        out += random.Next(3) == 0 ? U"\n" : U" ";
        inSentence = 0;
      } else {
        out += random.Next(10) == 0 ? U", " : U" ";
      }
    }
    return out;
  }();
  return text;
}

std::int64_t Utf8Size(std::u32string_view text) {
  std::string utf8;
  EncodeUtf8(text, utf8);
  return static_cast<std::int64_t>(utf8.size());
}

// Runs fn over the text and reports the text's UTF-8 size per iteration.
template <typename Fn>
void Measure(benchmark::State& state, std::u32string_view text, Fn fn) {
  const std::int64_t bytes = Utf8Size(text);
  for (auto _ : state) {
    auto result = fn(text);
    benchmark::DoNotOptimize(result);
  }
  state.SetBytesProcessed(state.iterations() * bytes);
}

void BM_Transliterate(benchmark::State& state) {
  const RuleTable rules = DefaultRules();
  Measure(state, Sample(), [&rules](std::u32string_view text) {
    return Transliterate(rules, text);
  });
}

// The corrector runs on what the converter gives it.
void BM_CorrectSpelling(benchmark::State& state) {
  const std::u32string converted = Transliterate(DefaultRules(), Sample());
  Measure(state, converted,
          [](std::u32string_view text) { return CorrectSpelling(text); });
}

void BM_TranslateSpellOn(benchmark::State& state) {
  const RuleTable rules = DefaultRules();
  Measure(state, Sample(), [&rules](std::u32string_view text) {
    return Translate(rules, text, true);
  });
}

void BM_TranslateSpellOff(benchmark::State& state) {
  const RuleTable rules = DefaultRules();
  Measure(state, Sample(), [&rules](std::u32string_view text) {
    return Translate(rules, text, false);
  });
}

// The command-line converter's UTF-8 codec, both ways.
void BM_DecodeUtf8(benchmark::State& state) {
  std::string utf8;
  EncodeUtf8(Sample(), utf8);
  std::u32string text;
  for (auto _ : state) {
    text.clear();
    DecodeUtf8(utf8, text);
    benchmark::DoNotOptimize(text.data());
  }
  state.SetBytesProcessed(state.iterations() *
                          static_cast<std::int64_t>(utf8.size()));
}

void BM_EncodeUtf8(benchmark::State& state) {
  std::string utf8;
  Measure(state, Sample(), [&utf8](std::u32string_view text) {
    utf8.clear();
    EncodeUtf8(text, utf8);
    return utf8.data();
  });
}

BENCHMARK(BM_Transliterate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CorrectSpelling)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TranslateSpellOn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TranslateSpellOff)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeUtf8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeUtf8)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lirno
