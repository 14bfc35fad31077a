// Passes 5 and 6: э at word starts, щ in обще and вещь, the hard sign after об.
#include "corrector/conditions.h"
#include "corrector/passes.h"

namespace lirno::corrector {
namespace {

// Pass 5, window 4. Rules 2 to 4 also act inside words (вообще).
constexpr Rule kPass5Rules[] = {
    {U"елем|ефек|елек|елли",
     WordStart,
     {ByCase(U"э", U"Э", 1), W(2), W(3), W(4)}},
    {U"обше|вешь", nullptr, {W(1), W(2), ByCase(U"щ", U"Щ", 3), W(4)}},
    // The hard sign goes between об and the letter after it.
    {U"обяс|обяв|обём|обем",
     nullptr,
     {W(1), W(2), ByCase(U"ъ", U"Ъ", 3), W(3), W(4)}},
    // The hard sign takes the place of the й.
    {U"обйе", nullptr, {W(1), W(2), ByCase(U"ъ", U"Ъ", 3), W(4)}},
};

// Pass 6, window 3: это and its kin at a word start.
constexpr Rule kPass6Rules[] = {
    {U"ето|ети|ета|ету", WordStart, {ByCase(U"э", U"Э", 1), W(2), W(3)}},
    {U"еты",
     WordStart,
     {ByCase(U"э", U"Э", 1), ByCase(U"т", U"Т", 2), ByCase(U"у", U"У", 3)}},
};

}  // namespace

constinit const Pass kPass5 = {4, kPass5Rules};
constinit const Pass kPass6 = {3, kPass6Rules};

}  // namespace lirno::corrector
