// Passes 10 and 11: the escape markers leave the text.
#include "corrector/passes.h"

namespace lirno::corrector {
namespace {

// Every "<" and ">" disappears, whether meant as a marker or not.
constexpr Rule kAngleRules[] = {
    {U"<|>", nullptr, {}},
};

// A pair "&&" or "%%" disappears; the scan goes on after the pair, so of an
// odd run of the same sign one character remains.
constexpr Rule kPairRules[] = {
    {U"&&|%%", nullptr, {}},
};

}  // namespace

constinit const Pass kPass10 = {1, kAngleRules};
constinit const Pass kPass11 = {2, kPairRules};

}  // namespace lirno::corrector
