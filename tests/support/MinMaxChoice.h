// The choice a test makes in the Find Minimum or Maximum dialog for the models
// f = g(x): minimise f over x between -3 and 5.
#pragma once
#include <cstdint>
#include "core/model/ModelStore.h"
#include "core/model/VariableTable.h"
#include "solver/MinMaxSettings.h"

namespace qel::test {

inline void ChooseMinimumOfFOverX() {
    MinMaxSettings.ObjectiveVar = static_cast<int16_t>(FindVariableIn(MainModule, "f"));
    MinMaxSettings.NumIndependent = 1;
    MinMaxSettings.Independent[0] = static_cast<int16_t>(FindVariableIn(MainModule, "x"));
    if (TVariableRecord* x = VariableAt(MainModule, MinMaxSettings.Independent[0])) {
        x->Lower = -3;
        x->Upper = 5;
    }
}

}  // namespace qel::test
