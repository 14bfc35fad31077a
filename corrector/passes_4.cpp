// Pass 4: vowels after hushing consonants and the soft sign after ш.
#include "corrector/conditions.h"
#include "corrector/passes.h"
#include "corrector/soft_sign.h"

namespace lirno::corrector {
namespace {

// шю keeps its ю in брошюра and парашют.
bool NotBroshOrParash(const Window& w) {
  return !GroupBefore(w, 3, U"бро") && !GroupBefore(w, 4, U"пара");
}

// Window 2. Rule 7 matches ш before one of ? space , - ) ( . CR LF only.
constexpr Rule kPass4Rules[] = {
    {U"ен", All<WordStart, AfterIsNot<U'о'>>, {ByCase(U"э", U"Э", 1), W(2)}},
    {U"ьь", nullptr, {Text(U"Ь")}},
    {U"чю|щю", nullptr, {W(1), ByCase(U"у", U"У", 2)}},
    {U"шю", NotBroshOrParash, {W(1), ByCase(U"у", U"У", 2)}},
    {U"жы|шы", nullptr, {W(1), ByCase(U"и", U"И", 2)}},
    {U"чя|щя|шя", nullptr, {W(1), ByCase(U"а", U"А", 2)}},
    {U"ш?|ш |ш,|ш-|ш)|ш(|ш.|ш\r|ш\n",
     SoftSignAfterSh,
     {ByCase(U"шь", U"ШЬ", 1), W(2)}},
    {U"ыя", WordEnd, {ByCase(U"и", U"И", 1), W(2)}},
    {U"ти", All<WordStart, WordEnd>, {W(1), ByCase(U"ы", U"Ы", 2)}},
};

}  // namespace

constinit const Pass kPass4 = {2, kPass4Rules};

}  // namespace lirno::corrector
