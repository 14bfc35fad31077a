// Pass 4: vowels after hushing consonants and the soft sign after ш.
#include "corrector/passes.h"

namespace lirno::corrector {

constinit const Pass kPass4 = {2, {}};

}  // namespace lirno::corrector
