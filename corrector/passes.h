// The tables of the corrector's passes and the chain that runs them in order.
#pragma once

#include <array>
#include <cstddef>

#include "corrector/pass.h"

namespace lirno::corrector {

// Window 3: емы at a word start is ему, даи is дай.
extern const Pass kEmuAndDai;
// Window 2: pairs of letters that spell one letter (цх, йа, ...), э in эк.
extern const Pass kPairsForOneLetter;
// Window 2: ы after a vowel is й, шц is щ.
extern const Pass kShortIAndShch;
// Window 2: the vowels after the hushing consonants, the soft sign after a
// word-final ш, эн, ия and ты.
extern const Pass kHushingAndSoftSign;
// Window 4: э at word starts, щ in обще and вещь, the hard sign after об.
extern const Pass kEAndHardSign;
// Window 3: э in это and its kin at a word start.
extern const Pass kEto;
// Windows 3, 4 and 5: repairs of groups of that many letters.
extern const Pass kThreeLetterGroups;
extern const Pass kFourLetterGroups;
extern const Pass kFiveLetterGroups;
// Window 1: removes every "<" and ">".
extern const Pass kAngleBrackets;
// Window 2: removes the pairs "&&" and "%%".
extern const Pass kMarkerPairs;

// The passes of the chain in order; each one reads the whole result of the
// one before. The corrector, the corrector in pieces and the tests all take
// the chain from here.
inline constexpr std::array kChainPasses = {
    &kEmuAndDai,          &kPairsForOneLetter, &kShortIAndShch,
    &kHushingAndSoftSign, &kEAndHardSign,      &kEto,
    &kThreeLetterGroups,  &kFourLetterGroups,  &kFiveLetterGroups,
    &kAngleBrackets,      &kMarkerPairs,
};

// The number of passes in the chain.
inline constexpr std::size_t kPassCount = kChainPasses.size();

// The passes of kChainPasses, in its order, each indexed once.
const std::array<CompiledPass, kPassCount>& Chain();

// The pairs of first characters of kChainPasses, indexed once.
const StartIndex& ChainStarts();

}  // namespace lirno::corrector
