// Pass 8: four-letter repairs.
#include "corrector/passes.h"

namespace lirno::corrector {

constinit const Pass kPass8 = {4, {}};

}  // namespace lirno::corrector
