// Pass 9: five-letter repairs.
#include "corrector/passes.h"

namespace lirno::corrector {

constinit const Pass kPass9 = {5, {}};

}  // namespace lirno::corrector
