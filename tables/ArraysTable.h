// The Arrays table: the values of the main program's array variables after a
// calculation, one column per array (T[i] holds T[1], T[2], ...; X[i,5] the X[n,5]),
// one row per first index from the lowest to the highest. Solve rebuilds it from
// scratch, keeping the formats, colours and order the user gave the columns before.
#pragma once
#include <cstdint>
#include <string>

namespace qel {

// The column an array element belongs to: the name up to its "[", "i", then the rest
// from the first "," or "]" on ("T[3]" gives "T[i]", "X[2,5]" "X[i,5]"); empty for a
// name that is no element.
std::string ArraysColumnName(const std::string& name);

// Rebuilds the Arrays table from the main program's array elements; no table when
// there are none. show: 1 when the window is to come to the front (the preference
// "Place array variables in the Arrays Window" on).
void MakeArraysTable(uint8_t show);

}  // namespace qel
