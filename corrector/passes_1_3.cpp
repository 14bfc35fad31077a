// Passes 1 to 3: three-letter groups, pairs that spell one letter, й after a
// vowel and щ for шц.
#include "corrector/conditions.h"
#include "corrector/passes.h"

namespace lirno::corrector {
namespace {

// Pass 1, window 3: емы at a word start is ему; даи is дай anywhere.
constexpr Rule kPass1Rules[] = {
    {U"емы", WordStart, {W(1), W(2), ByCase(U"у", U"У", 3)}},
    {U"даи", nullptr, {W(1), W(2), ByCase(U"й", U"Й", 3)}},
};

// Pass 2, window 2: two letters that spell one take the case of the first.
constexpr Rule kPass2Rules[] = {
    {U"ек", WordStart, {ByCase(U"э", U"Э", 1), W(2)}},
    {U"цх", nullptr, {ByCase(U"ч", U"Ч", 1)}},
    {U"гх|зх", nullptr, {ByCase(U"ж", U"Ж", 1)}},
    {U"ыа|йа", nullptr, {ByCase(U"я", U"Я", 1)}},
    {U"ыу|йу", nullptr, {ByCase(U"ю", U"Ю", 1)}},
    {U"ыо|йо", nullptr, {ByCase(U"ё", U"Ё", 1)}},
    {U"ыы|ыи", nullptr, {W(1), ByCase(U"й", U"Й", 2)}},
};

// Pass 3, window 2: ы after one of eight vowels is й; шц is щ.
constexpr Rule kPass3Rules[] = {
    {U"аы|оы|еы|уы|яы|эы|юы|иы", nullptr, {W(1), ByCase(U"й", U"Й", 2)}},
    {U"шц", nullptr, {ByCase(U"щ", U"Щ", 1)}},
};

}  // namespace

constinit const Pass kPass1 = {3, kPass1Rules};
constinit const Pass kPass2 = {2, kPass2Rules};
constinit const Pass kPass3 = {2, kPass3Rules};

}  // namespace lirno::corrector
