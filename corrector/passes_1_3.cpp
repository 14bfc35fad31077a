// Passes 1 to 3: three-letter groups, pairs that spell one letter, й after a
// vowel and щ for шц.
#include "corrector/conditions.h"
#include "corrector/passes.h"

namespace lirno::corrector {
namespace {

constexpr Rule kPass1Rules[] = {
    {U"емы", WordStart, {W(1), W(2), ByCase(U"у", U"У", 3)}},
};

}  // namespace

constinit const Pass kPass1 = {3, kPass1Rules};
constinit const Pass kPass2 = {2, {}};
constinit const Pass kPass3 = {2, {}};

}  // namespace lirno::corrector
