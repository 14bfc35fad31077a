// The built-in romanization schemes, each as its standard's own table: the
// letters in alphabet order, then the letters spelled otherwise in context,
// then the word endings.
#include <algorithm>

#include "romanize/romanize.h"

namespace lirno {
namespace {

using enum Context;

// One line for every scheme's example: a name with ё, ь, й, -ий and a word
// that starts with е.
constexpr std::u32string_view kSample =
    U"Пётр Ильич Чайковский, «Евгений Онегин»";

// The letters that the context rows name most often.
constexpr std::u32string_view kVowels = U"аеёиоуыэюя";
constexpr std::u32string_view kVowelsAndSigns = U"аеёиоуыэюяйъь";
constexpr std::u32string_view kConsonants = U"бвгджзклмнпрстфхцчшщ";

// Passport: ICAO Doc 9303, as Russian passports write names since 2013.
// One spelling per letter: ё is e, й is i, ъ is ie, ь is dropped.
constexpr LetterRow kIcaoLetters[] = {
    {U'а', U"a"},  {U'б', U"b"},    {U'в', U"v"},  {U'г', U"g"},  {U'д', U"d"},
    {U'е', U"e"},  {U'ё', U"e"},    {U'ж', U"zh"}, {U'з', U"z"},  {U'и', U"i"},
    {U'й', U"i"},  {U'к', U"k"},    {U'л', U"l"},  {U'м', U"m"},  {U'н', U"n"},
    {U'о', U"o"},  {U'п', U"p"},    {U'р', U"r"},  {U'с', U"s"},  {U'т', U"t"},
    {U'у', U"u"},  {U'ф', U"f"},    {U'х', U"kh"}, {U'ц', U"ts"}, {U'ч', U"ch"},
    {U'ш', U"sh"}, {U'щ', U"shch"}, {U'ъ', U"ie"}, {U'ы', U"y"},  {U'ь', U""},
    {U'э', U"e"},  {U'ю', U"iu"},   {U'я', U"ia"},
};

// GOST 7.79-2000, system B: basic Latin letters and the grave accent.
constexpr LetterRow kGostBLetters[] = {
    {U'а', U"a"},  {U'б', U"b"},   {U'в', U"v"},  {U'г', U"g"},  {U'д', U"d"},
    {U'е', U"e"},  {U'ё', U"yo"},  {U'ж', U"zh"}, {U'з', U"z"},  {U'и', U"i"},
    {U'й', U"j"},  {U'к', U"k"},   {U'л', U"l"},  {U'м', U"m"},  {U'н', U"n"},
    {U'о', U"o"},  {U'п', U"p"},   {U'р', U"r"},  {U'с', U"s"},  {U'т', U"t"},
    {U'у', U"u"},  {U'ф', U"f"},   {U'х', U"x"},  {U'ц', U"cz"}, {U'ч', U"ch"},
    {U'ш', U"sh"}, {U'щ', U"shh"}, {U'ъ', U"``"}, {U'ы', U"y`"}, {U'ь', U"`"},
    {U'э', U"e`"}, {U'ю', U"yu"},  {U'я', U"ya"},
};

// ц is c before the letters written with i, e, y or j; cz elsewhere.
constexpr ContextRow kGostBContexts[] = {
    {U'ц', kBefore, U"еёийыэюя", U"c"},
};

// BGN/PCGN (1947): the letters, with ë for ё.
constexpr LetterRow kBgnLetters[] = {
    {U'а', U"a"},  {U'б', U"b"},    {U'в', U"v"},  {U'г', U"g"},  {U'д', U"d"},
    {U'е', U"e"},  {U'ё', U"ë"},    {U'ж', U"zh"}, {U'з', U"z"},  {U'и', U"i"},
    {U'й', U"y"},  {U'к', U"k"},    {U'л', U"l"},  {U'м', U"m"},  {U'н', U"n"},
    {U'о', U"o"},  {U'п', U"p"},    {U'р', U"r"},  {U'с', U"s"},  {U'т', U"t"},
    {U'у', U"u"},  {U'ф', U"f"},    {U'х', U"kh"}, {U'ц', U"ts"}, {U'ч', U"ch"},
    {U'ш', U"sh"}, {U'щ', U"shch"}, {U'ъ', U"”"},  {U'ы', U"y"},  {U'ь', U"’"},
    {U'э', U"e"},  {U'ю', U"yu"},   {U'я', U"ya"},
};

// е and ё are ye and yë initially, after vowels, й, ъ and ь. The middle dot
// keeps apart the letters that would read as one: тс, шч, й or ы before
// а у ы э, ы after a vowel, э after a consonant.
constexpr ContextRow kBgnContexts[] = {
    {U'е', kWordStart, U"", U"ye"},  {U'е', kAfter, kVowelsAndSigns, U"ye"},
    {U'ё', kWordStart, U"", U"yë"},  {U'ё', kAfter, kVowelsAndSigns, U"yë"},
    {U'й', kBefore, U"ауыэ", U"y·"}, {U'ы', kAfter, kVowels, U"·y"},
    {U'ы', kBefore, U"ауыэ", U"y·"}, {U'э', kAfter, kConsonants, U"·e"},
    {U'т', kBefore, U"с", U"t·"},    {U'ш', kBefore, U"ч", U"sh·"},
};

// Wikipedia style: BGN/PCGN with yo for ё and without ъ and ь.
constexpr LetterRow kWikipediaLetters[] = {
    {U'а', U"a"},  {U'б', U"b"},    {U'в', U"v"},  {U'г', U"g"},  {U'д', U"d"},
    {U'е', U"e"},  {U'ё', U"yo"},   {U'ж', U"zh"}, {U'з', U"z"},  {U'и', U"i"},
    {U'й', U"y"},  {U'к', U"k"},    {U'л', U"l"},  {U'м', U"m"},  {U'н', U"n"},
    {U'о', U"o"},  {U'п', U"p"},    {U'р', U"r"},  {U'с', U"s"},  {U'т', U"t"},
    {U'у', U"u"},  {U'ф', U"f"},    {U'х', U"kh"}, {U'ц', U"ts"}, {U'ч', U"ch"},
    {U'ш', U"sh"}, {U'щ', U"shch"}, {U'ъ', U""},   {U'ы', U"y"},  {U'ь', U""},
    {U'э', U"e"},  {U'ю', U"yu"},   {U'я', U"ya"},
};

// е is ye initially, after vowels, й, ъ and ь, but e after ы (Набережные:
// Naberezhnye); ь and ъ are y before the vowels а и о у ы э.
constexpr ContextRow kWikipediaContexts[] = {
    {U'е', kWordStart, U"", U"ye"},         {U'е', kAfter, U"ы", U"e"},
    {U'е', kAfter, kVowelsAndSigns, U"ye"}, {U'ь', kBefore, U"аиоуыэ", U"y"},
    {U'ъ', kBefore, U"аиоуыэ", U"y"},
};

// The endings -ий and -ый are -y.
constexpr EndingRow kWikipediaEndings[] = {
    {U"ий", U"y"},
    {U"ый", U"y"},
};

// ISO 9:1995 (GOST 7.79-2000, system A): one Latin letter per letter, with
// diacritics, and the primes for ъ and ь.
constexpr LetterRow kIso9Letters[] = {
    {U'а', U"a"}, {U'б', U"b"}, {U'в', U"v"}, {U'г', U"g"}, {U'д', U"d"},
    {U'е', U"e"}, {U'ё', U"ë"}, {U'ж', U"ž"}, {U'з', U"z"}, {U'и', U"i"},
    {U'й', U"j"}, {U'к', U"k"}, {U'л', U"l"}, {U'м', U"m"}, {U'н', U"n"},
    {U'о', U"o"}, {U'п', U"p"}, {U'р', U"r"}, {U'с', U"s"}, {U'т', U"t"},
    {U'у', U"u"}, {U'ф', U"f"}, {U'х', U"h"}, {U'ц', U"c"}, {U'ч', U"č"},
    {U'ш', U"š"}, {U'щ', U"ŝ"}, {U'ъ', U"ʺ"}, {U'ы', U"y"}, {U'ь', U"ʹ"},
    {U'э', U"è"}, {U'ю', U"û"}, {U'я', U"â"},
};

// Chat style: what most people type without a Cyrillic keyboard.
constexpr LetterRow kChatLetters[] = {
    {U'а', U"a"},  {U'б', U"b"},    {U'в', U"v"},  {U'г', U"g"},  {U'д', U"d"},
    {U'е', U"e"},  {U'ё', U"yo"},   {U'ж', U"zh"}, {U'з', U"z"},  {U'и', U"i"},
    {U'й', U"y"},  {U'к', U"k"},    {U'л', U"l"},  {U'м', U"m"},  {U'н', U"n"},
    {U'о', U"o"},  {U'п', U"p"},    {U'р', U"r"},  {U'с', U"s"},  {U'т', U"t"},
    {U'у', U"u"},  {U'ф', U"f"},    {U'х', U"h"},  {U'ц', U"ts"}, {U'ч', U"ch"},
    {U'ш', U"sh"}, {U'щ', U"shch"}, {U'ъ', U"'"},  {U'ы', U"y"},  {U'ь', U"'"},
    {U'э', U"e"},  {U'ю', U"yu"},   {U'я', U"ya"},
};

constexpr LatinScheme kIcao = MakeLatinScheme(
    "icao", "Passport (ICAO Doc 9303)", kSample,
    U"Petr Ilich Chaikovskii, «Evgenii Onegin»", kIcaoLetters, {}, {});
constexpr LatinScheme kGostB =
    MakeLatinScheme("gost-7.79-b", "GOST 7.79-2000, system B", kSample,
                    U"Pyotr Il`ich Chajkovskij, «Evgenij Onegin»",
                    kGostBLetters, kGostBContexts, {});
constexpr LatinScheme kBgn =
    MakeLatinScheme("bgn-pcgn", "BGN/PCGN", kSample,
                    U"Pëtr Il’ich Chaykovskiy, «Yevgeniy Onegin»", kBgnLetters,
                    kBgnContexts, {});
constexpr LatinScheme kWikipedia =
    MakeLatinScheme("wikipedia", "Wikipedia style", kSample,
                    U"Pyotr Ilyich Chaykovsky, «Yevgeny Onegin»",
                    kWikipediaLetters, kWikipediaContexts, kWikipediaEndings);
constexpr LatinScheme kIso9 = MakeLatinScheme(
    "iso9", "ISO 9 (with diacritics)", kSample,
    U"Pëtr Ilʹič Čajkovskij, «Evgenij Onegin»", kIso9Letters, {}, {});
constexpr LatinScheme kChat = MakeLatinScheme(
    "chat", "Chat style", kSample,
    U"Pyotr Il'ich Chaykovskiy, «Evgeniy Onegin»", kChatLetters, {}, {});

constexpr const LatinScheme* kSchemes[] = {&kIcao,      &kGostB, &kBgn,
                                           &kWikipedia, &kIso9,  &kChat};

// Every scheme spells all 33 letters, and its rows are well formed.
constexpr bool AllComplete() {
  for (const LatinScheme* scheme : kSchemes) {
    if (!scheme->valid) return false;
    if (scheme->spelled != (RussianLetterSet{1} << kRussianLetterCount) - 1)
      return false;
  }
  return true;
}
static_assert(AllComplete());

}  // namespace

std::span<const LatinScheme* const> LatinSchemes() { return kSchemes; }

const LatinScheme* FindLatinScheme(std::string_view id) {
  const auto found = std::find_if(
      std::begin(kSchemes), std::end(kSchemes),
      [id](const LatinScheme* scheme) { return scheme->id == id; });
  return found == std::end(kSchemes) ? nullptr : *found;
}

}  // namespace lirno
