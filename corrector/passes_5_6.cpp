// Passes 5 and 6: э at word starts, щ in обще and вещь, the hard sign after об.
#include "corrector/passes.h"

namespace lirno::corrector {

constinit const Pass kPass5 = {4, {}};
constinit const Pass kPass6 = {3, {}};

}  // namespace lirno::corrector
