// The sixteen Martin-Hou members by their refrigerant number, for the tests that call
// the classes directly.
#pragma once
#include <memory>
#include <stdexcept>
#include <string>
#include "coldmere/Catalogue.h"
#include "coldmere/fluids/CRefrig11.h"
#include "coldmere/fluids/CRefrig113.h"
#include "coldmere/fluids/CRefrig114.h"
#include "coldmere/fluids/CRefrig12.h"
#include "coldmere/fluids/CRefrig123.h"
#include "coldmere/fluids/CRefrig13.h"
#include "coldmere/fluids/CRefrig14.h"
#include "coldmere/fluids/CRefrig21.h"
#include "coldmere/fluids/CRefrig22.h"
#include "coldmere/fluids/CRefrig23.h"
#include "coldmere/fluids/CRefrig406A.h"
#include "coldmere/fluids/CRefrig500.h"
#include "coldmere/fluids/CRefrig502.h"
#include "coldmere/fluids/CRefrig507.h"
#include "coldmere/fluids/CRefrig508A.h"
#include "coldmere/fluids/CRefrigC318.h"

namespace coldmere::test {

// Pairs a number with the function that builds its fluid, so a test can pick a class at run time
// from a plain string such as a test parameter.
struct TMemberFactory {
    const char* RNumber;
    TRefrigerantFactory Make;
};

// Row order does not matter while the numbers are unique, since MakeMember compares whole strings:
// "R11" does not match "R113". With a duplicate number the first row would win.
inline constexpr TMemberFactory MartinHouMembers[] = {
    {"R11", &MakeFluid<TRefrigR11>},     {"R12", &MakeFluid<TRefrigR12>},     {"R13", &MakeFluid<TRefrigR13>},
    {"R14", &MakeFluid<TRefrigR14>},     {"R21", &MakeFluid<TRefrigR21>},     {"R22", &MakeFluid<TRefrigR22>},
    {"R23", &MakeFluid<TRefrigR23>},     {"R113", &MakeFluid<TRefrigR113>},   {"R114", &MakeFluid<TRefrigR114>},
    {"R500", &MakeFluid<TRefrigR500>},   {"R502", &MakeFluid<TRefrigR502>},   {"RC318", &MakeFluid<TRefrigRC318>},
    {"R123", &MakeFluid<TRefrigR123>},   {"R406A", &MakeFluid<TRefrigR406A>}, {"R507", &MakeFluid<TRefrigR507>},
    {"R508A", &MakeFluid<TRefrigR508A>},
};

// Scans the table for an exact, case-sensitive match and runs that row's factory. The caller owns
// the result, so the offsets a test sets stay with its own object.
inline std::unique_ptr<TRefrigerant> MakeMember(const std::string& rNumber) {
    for (const TMemberFactory& m : MartinHouMembers)
        if (rNumber == m.RNumber) return m.Make();
    // An unknown number such as "R718" throws here, so callers can dereference the result without
    // a null check.
    throw std::invalid_argument("no Martin-Hou member " + rNumber);
}

}  // namespace coldmere::test
