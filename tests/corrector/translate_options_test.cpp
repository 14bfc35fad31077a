// The translation with its options: the three directions, Keep Links, Keep
// Lone Brackets and the standard schemes in the chain, each with Check Spelling
// on and off; the defaults give the plain chain, and pieces cut anywhere give
// the whole text's result.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "core/rule_table.h"
#include "corrector/chunked.h"
#include "corrector/translate.h"
#include "romanize/romanize.h"
#include "tests/support/test_text.h"

namespace lirno {
namespace {

using test::U32;
using test::U8;

RuleTable DefaultRules() {
  RuleTable rules;
  rules.SetDefaultRules(0);
  return rules;
}

// The options by letters: c To Cyrillic, l To Latin, k Keep Links, g the
// passport scheme (icao), b Keep Lone Brackets, f what is not Russian kept.
TranslateOptions Options(std::string_view letters, bool spellOn) {
  TranslateOptions options;
  options.spellOn = spellOn;
  for (const char letter : letters) {
    switch (letter) {
      case 'c':
        options.direction = Direction::kToCyrillic;
        break;
      case 'l':
        options.direction = Direction::kToLatin;
        break;
      case 'k':
        options.keepLinks = true;
        break;
      case 'g':
        options.scheme = FindLatinScheme("icao");
        break;
      case 'b':
        options.keepLoneBrackets = true;
        break;
      case 'f':
        options.keepForeign = true;
        break;
      default:
        ADD_FAILURE() << "no option " << letter;
    }
  }
  return options;
}

struct Row {
  const char* options;
  const char* input;
  const char* on;   // with Check Spelling on
  const char* off;  // and off
};

constexpr Row kRows[] = {
    // ---- Both ways: today's translation ----
    {"", "maj&&ja <Windows> мир", "майя Windows mir", "май&&йа <Windows> mir"},
    // ---- To Cyrillic: Cyrillic stays, also from the corrector ----
    {"c", "Privet, мир! Shto ty delaesh?", "Привет, мир! Что ты делаешь?",
     "Привет, мир! Што ты делаеш?"},
    {"c", "мыш mysh, Ёлка shema", "мыш мышь, Ёлка схема", "мыш мыш, Ёлка шема"},
    {"c", "<мыш > mysh ", "мыш  мышь ", "<мыш > мыш "},
    // ---- To Latin: Latin stays, signs included; markers still work ----
    {"l", "Privet, мир! Shto ty delaesh?", "Privet, mir! Shto ty delaesh?",
     "Privet, mir! Shto ty delaesh?"},
    {"l", "don't {}[] щука Ёж <щука> maj&&ja",
     "don't {}[] shcuka Yogh щука majja",
     "don't {}[] shcuka Yogh <щука> maj&&ja"},
    {"l", "Съешь ещё этих", "S[esh' eshcyo ]tih", "S[esh' eshcyo ]tih"},
    // ---- Keep Links: web and e-mail addresses, paths ----
    {"k", "Read http://example.com/a_(b), then https://x.ru/p?q=1&r=2.",
     "Реад http://example.com/a_(b), тхен https://x.ru/p?q=1&r=2.",
     "Реад http://example.com/a_(b), тхен https://x.ru/p?q=1&r=2."},
    {"k", "Pishi na ivan@mail.ru! Ili ftp://files.ru/shema:",
     "Пиши на ivan@mail.ru! Или ftp://files.ru/shema:",
     "Пиши на ivan@mail.ru! Или ftp://files.ru/shema:"},
    {"k", "Fajl /usr/share/doc, ~/shema.txt i ./run.sh; C:\\Users\\shema!",
     "Файл /usr/share/doc, ~/shema.txt и ./run.sh; C:\\Users\\shema!",
     "Файл /usr/share/doc, ~/shema.txt и ./run.sh; C:\\Users\\shema!"},
    {"k", "«https://ya.ru/shema» i (www.shop.ru) ../up/",
     "«https://ya.ru/shema» и (www.shop.ru) ../up/",
     "«https://ya.ru/shema» и (www.shop.ru) ../up/"},
    // A link inside a passage stays as the passage gives it.
    {"k", "<http://shem.ru/ya> i <ya shema>", "http://shem.ru/ya и ya shema",
     "<http://shem.ru/ya> и <ya shema>"},
    // No link: inside words and numbers, without a name or a domain.
    {"k", "ya/ty, 1/2, mail@ru, http:/, www., xhttp://a",
     "я/ты, 1/2, мэйл@ру, хттп:/, www., xхттп://а",
     "я/ты, 1/2, маил@ру, хттп:/, www., xхттп://а"},
    {"kc", "http://пример.рф/путь mir", "http://пример.рф/путь мир",
     "http://пример.рф/путь мир"},
    {"kl", "мир http://пример.рф/путь", "mir http://пример.рф/путь",
     "mir http://пример.рф/путь"},
    // ---- A standard scheme writes the Cyrillic, the rules read the Latin ----
    {"g", "Privet, щука! Ёж и ЩИ", "Привет, shchuka! Ezh i SHCHI",
     "Привет, shchuka! Ezh i SHCHI"},
    {"g", "shcuka <щука>", "щука щука", "щука <щука>"},
    {"gl", "Privet, щука!", "Privet, shchuka!", "Privet, shchuka!"},
    {"gc", "Privet, щука!", "Привет, щука!", "Привет, щука!"},
    {"gk", "http://щука.рф щука", "http://щука.рф shchuka",
     "http://щука.рф shchuka"},
    // ---- Keep Lone Brackets: a ">" that closes nothing, a "<" that nothing
    // closes and markup tags stay; a pair is a passage ----
    {"b", "5 > 3 i -> dalee", "5 > 3 и -> далее", "5 > 3 и -> далее"},
    {"b", "Ya tebya <3, ty menya < 4 raz", "Я тебя <3, ты меня < 4 раз",
     "Я тебя <3, ты меня < 4 раз"},
    // Tags stay as word boundaries: э at the start of a word after one.
    {"b", "<b>жирный</b> <i>eto</i> <a href=\"x\">ssylka</a><br/>",
     "<b>ghirnyj</b> <i>это</i> <a href=\"x\">ссылка</a><br/>",
     "<b>ghirnyj</b> <i>ето</i> <a href=\"x\">ссылка</a><br/>"},
    {"b", "<!-- shema --> <P>shema</P> <Windows> i <Windows XP>",
     "<!-- shema --> <P>схема</P> Windows и Windows XP",
     "<!-- shema --> <P>шема</P> <Windows> и <Windows XP>"},
    // A "<" opens a passage when the next bracket after it is a ">".
    {"b", "a < b <Windows> c>d", "а < б Windows ц>д", "а < б <Windows> ц>д"},
    {"bl", "5 > 3, <b>жирный</b> <3 <щука>", "5 > 3, <b>ghirnyj</b> <3 щука",
     "5 > 3, <b>ghirnyj</b> <3 <щука>"},
    {"bc", "5 > 3, <b>ghirnyj</b> <3 <shema>", "5 > 3, <b>жирный</b> <3 shema",
     "5 > 3, <b>жирный</b> <3 <shema>"},
    {"bk", "<https://x.ru/a> <https://x.ru/b", "https://x.ru/a <https://x.ru/b",
     "<https://x.ru/a> <https://x.ru/b"},
    // ---- What is not Russian: emoticons, identifiers ----
    {"fb", "Privet :-D, XD ;) <3 ^_^ :P", "Привет :-D, XD ;) <3 ^_^ :P",
     "Привет :-D, XD ;) <3 ^_^ :P"},
    // Without Keep Lone Brackets the "<" of <3 is the rules' marker.
    {"f", "Privet :-D <3 XD", "Привет :-D 3 XD", "Привет :-D <3 XD"},
    {"f", "snake_case, python3 i mp3", "snake_case, python3 и mp3",
     "snake_case, python3 и mp3"},
    {"f", "4G i 3D, 5kg, 2x", "4G и 3D, 5кг, 2x", "4G и 3D, 5кг, 2x"},
    // Translit stays translit: capitals inside a word (wordplay), chat's
    // digits, an emoticon that a letter touches.
    {"f", "KotTedzh SHCHuka ho4u 4to aXD XDa", "КотТедж ЩХука хо4у 4то аXД XДа",
     "КотТедзх ЩХука хо4у 4то аXД XДа"},
};

TEST(TranslateOptions, DirectionsLinksAndSchemes) {
  const RuleTable rules = DefaultRules();
  for (const Row& row : kRows) {
    for (const bool spellOn : {true, false}) {
      const std::u32string result =
          Translate(rules, U32(row.input), Options(row.options, spellOn));
      EXPECT_EQ(U8(result), spellOn ? row.on : row.off)
          << "options \"" << row.options << "\", spelling "
          << (spellOn ? "on" : "off") << ", input «" << row.input << "»";
    }
  }
}

// Characters beyond Unicode in the input come out as they went in, in
// order; also with a table whose spelling of о is the first of them, where
// the mark is another one.
TEST(TranslateOptions, CharactersBeyondUnicodeStay) {
  const std::u32string high = {0x110000, 0x110001, 0xFFFFFFFE, 0xFFFFFFFF};
  const std::u32string text = U"a" + high.substr(0, 2) + U"мир" +
                              high.substr(2, 1) + U"b" + high.substr(3);
  for (const char* letters : {"c", "l", "k", "g"}) {
    for (const bool spellOn : {true, false}) {
      std::u32string kept;
      for (const char32_t c :
           Translate(DefaultRules(), text, Options(letters, spellOn))) {
        if (c >= 0x110000) kept += c;
      }
      EXPECT_EQ(kept, high) << letters;
    }
  }
  RuleTable odd = DefaultRules();
  odd.SetLatinRule(16, high.substr(0, 1));
  EXPECT_EQ(
      Translate(odd, U"о" + high.substr(0, 1) + U"x", Options("l", false)),
      high.substr(0, 1) + high.substr(0, 1) + U"x");
}

// The defaults are the plain chain; a text without Cyrillic letters reads
// the same To Cyrillic, and one without links the same with Keep Links.
TEST(TranslateOptions, DefaultsAndNeutralTextsGiveThePlainChain) {
  const RuleTable rules = DefaultRules();
  const std::u32string_view texts[] = {
      U"Shto ty delaesh segodnya?\nYa zhivu sdes, na <Windows> rabotayu.\n",
      U"maj&&ja <\n&& %% shitr shem; obem",
  };
  for (const std::u32string_view text : texts) {
    for (const bool spellOn : {true, false}) {
      const std::u32string plain = Translate(rules, text, spellOn);
      EXPECT_EQ(Translate(rules, text, TranslateOptions{spellOn}), plain);
      EXPECT_EQ(Translate(rules, text, Options("c", spellOn)), plain);
      EXPECT_EQ(Translate(rules, text, Options("k", spellOn)), plain);
      EXPECT_EQ(Translate(rules, text, Options("ck", spellOn)), plain);
    }
  }
}

// Each option, with texts of the rows and long runs (a Cyrillic word and a
// link longer than the longest span), cut at random positions, gives the
// whole text's result.
TEST(TranslateOptions, PiecesCutAnywhereGiveTheWholeResult) {
  const RuleTable rules = DefaultRules();
  std::u32string text;
  for (const Row& row : kRows) text += U32(row.input) + U" ";
  text += std::u32string(3000, U'щ') + U" http://x.ru/" +
          std::u32string(2500, U'a') + U"., " + std::u32string(2100, U'b') +
          U" <" + std::u32string(1500, U'x') + U"> <" +
          std::u32string(900, U'y') + U">";
  std::mt19937 random(7);
  for (const char* letters : {"", "c", "l", "k", "g", "ck", "lk", "gk", "glk",
                              "b", "bk", "bl", "f", "fk", "fb"}) {
    for (const bool spellOn : {true, false}) {
      const TranslateOptions options = Options(letters, spellOn);
      const std::u32string whole = Translate(rules, text, options);
      for (int cutting = 0; cutting < 4; ++cutting) {
        PieceTranslator translator(rules, options);
        std::u32string out;
        for (std::size_t at = 0; at < text.size();) {
          const std::size_t length = random() % (cutting == 0 ? 3 : 700);
          translator.Feed(std::u32string_view(text).substr(at, length), out);
          at += length;
        }
        translator.Finish(out);
        ASSERT_EQ(U8(out), U8(whole))
            << "options \"" << letters << "\", spelling "
            << (spellOn ? "on" : "off") << ", cutting " << cutting;
      }
    }
  }
}

}  // namespace
}  // namespace lirno
