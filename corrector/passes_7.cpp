// Pass 7: three-letter repairs.
#include "corrector/passes.h"

namespace lirno::corrector {

constinit const Pass kPass7 = {3, {}};

}  // namespace lirno::corrector
