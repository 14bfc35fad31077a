// The tables of the corrector's eleven passes, in the order of the chain.
#pragma once

#include <array>

#include "corrector/pass.h"

namespace lirno::corrector {

extern const Pass kPass1;  // three-letter groups (width 3)
extern const Pass kPass2;  // pairs that spell one letter (width 2)
extern const Pass kPass3;  // й after a vowel, щ for шц (width 2)
extern const Pass kPass4;  // hushing consonants and the soft sign (width 2)
extern const Pass kPass5;  // э, щ and the hard sign in longer words (width 4)
extern const Pass kPass6;  // э in это and its kin (width 3)
extern const Pass kPass7;  // three-letter repairs (width 3)
extern const Pass kPass8;  // four-letter repairs (width 4)
extern const Pass kPass9;  // five-letter repairs (width 5)
extern const Pass kPass10;  // removes "<" and ">" (width 1)
extern const Pass kPass11;  // removes "&&" and "%%" (width 2)

// The eleven passes in the order of the chain, indexed once.
const std::array<CompiledPass, 11>& Chain();

}  // namespace lirno::corrector
