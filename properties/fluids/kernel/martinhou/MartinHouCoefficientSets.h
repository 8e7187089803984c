// The built-in Martin-Hou coefficient records by data set (1 to 23). The values
// come from the refrigerant data files through a generator script; a record is
// built from its list of set elements (and, for the sets the refrigerant library
// uses as well, the shared set) on first use and never changed.
#pragma once
#include <array>
#include <cstddef>
#include "properties/fluids/kernel/martinhou/MartinHouPublishedSets.h"

namespace qel::martinhou {

// One coefficient record: 98 doubles in English units (transport elements in K).
inline constexpr int MartinHouRecordSize = 98;
using TMartinHouCoefficients = std::array<double, MartinHouRecordSize>;

// Highest built-in data set number.
inline constexpr int MartinHouBuiltinSets = 23;

struct TMartinHouElement {
    int index;
    long double value;
};

struct TMartinHouElementList {
    const TMartinHouElement* elements;
    std::size_t count;
};

// The set elements of a built-in data set that are its own (all of them but for the
// shared sets); empty for the sets no substance selects (12, 13, 14, 16, 17, 19) and
// for numbers outside 1..23.
TMartinHouElementList BuiltinMartinHouElements(int dataSet);
// The set shared with the refrigerant library (data sets 1 to 8 and 11); nullptr for
// the others.
const TMartinHouPublishedSet<long double>* BuiltinSharedMartinHouSet(int dataSet);

// The record of a built-in set: its elements, every other element 0.
TMartinHouCoefficients BuiltinMartinHouRecord(int dataSet);

// The highest temperature (R) up to which the latent heat of a built-in blend set was
// fitted, 0 where there is no such limit: above it the set has no vapour at its bubble
// pressure, from which the saturated liquid is formed.
long double BuiltinLatentHeatLimit(int dataSet);

}  // namespace qel::martinhou
