// The Martin-Hou members: the common member base (Member.h) under their own name, and
// the citations their constructors share.
#pragma once
#include "coldmere/fluids/Member.h"

namespace coldmere {

// The published source of the English-unit sets.
inline constexpr const char* DowningCitation =
    "R. C. Downing, \"Refrigerant Equations\", ASHRAE Transactions 80(2), 1974, pp. 158-169.";

template <class Family>
using TMartinHouMember = TMember<Family>;

}  // namespace coldmere
