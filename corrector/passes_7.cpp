// Pass 7: three-letter repairs.
#include "corrector/conditions.h"
#include "corrector/passes.h"

namespace lirno::corrector {
namespace {

// ио is ё unless a б stands before it (биология) or ог follows (физиолог).
// At the very start of the text there is no б before, so the rule fires
// there too: a text that begins with иолка reads ёлка, as after a space.
bool NotBiolOrOlog(const Window& w) {
  return LowerBefore(w) != U'б' && !w.AfterIs(U"ог");
}

// Window 3.
constexpr Rule kPass7Rules[] = {
    {U"ешё", WordStart, {W(1), ByCase(U"щ", U"Щ", 2), W(3)}},
    {U"иол", NotBiolOrOlog, {ByCase(U"ё", U"Ё", 1), W(3)}},
    {U"лиш|ноч|роч|лож|рож|веш",
     All<SeparatorOrBefore<U'п'>, WordEnd>,
     {W(1), W(2), W(3), ByCase(U"ь", U"Ь", 3)}},
    {U"тса", WordEnd, {W(1), W(2), ByCase(U"я", U"Я", 3)}},
    {U"што", SeparatorOrAfter<U'б'>, {ByCase(U"ч", U"Ч", 1), W(2), W(3)}},
    // щ becomes сч: с in the case of the щ, ч in that of the letter after.
    {U"щет|щёт",
     All<WordStart, WordEnd>,
     {ByCase(U"с", U"С", 1), ByCase(U"ч", U"Ч", 2), W(2), W(3)}},
    {U"щас",
     nullptr,
     {ByCase(U"с", U"С", 1), ByCase(U"ч", U"Ч", 2), W(2), W(3)}},
    {U"тша", WordStart, {W(1), ByCase(U"щ", U"Щ", 3), W(3)}},
    {U"шиц|шён", NotWordStart, {ByCase(U"щ", U"Щ", 3), W(2), W(3)}},
    {U"есд", nullptr, {W(1), ByCase(U"з", U"З", 2), W(3)}},
    {U"егз", SeparatorOrBefore<U'е'>, {ByCase(U"э", U"Э", 1), W(2), W(3)}},
};

}  // namespace

constinit const Pass kPass7 = {3, kPass7Rules};

}  // namespace lirno::corrector
