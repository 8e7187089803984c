// A Martin-Hou fluid for the kernel's own tests: a record and the context that
// reads it.
#pragma once
#include "properties/fluids/kernel/martinhou/MartinHouCoefficientSets.h"
#include "properties/fluids/kernel/martinhou/MartinHouPairs.h"

namespace qel::test {

using martinhou::Real;

struct TKernelFluid {
    explicit TKernelFluid(int dataSet) : record(martinhou::BuiltinMartinHouRecord(dataSet)) {
        k.DataSet = dataSet;
        k.C = record.data();
    }
    TKernelFluid(int dataSet, const martinhou::TMartinHouCoefficients& own) : record(own) {
        k.DataSet = dataSet;
        k.C = record.data();
    }
    // Status cleared, the solved state of a pair (kinds in either order).
    martinhou::TMartinHouStateValues Solve(bool blend, int kind1, Real value1, int kind2, Real value2) {
        k.Status = martinhou::mhOk;
        if (kind1 > kind2) {
            std::swap(kind1, kind2);
            std::swap(value1, value2);
        }
        martinhou::TMartinHouStateValues st;
        martinhou::SolveMartinHouPair(k, blend, kind1, value1, kind2, value2, st);
        return st;
    }
    martinhou::TMartinHouCoefficients record;
    martinhou::TMartinHouContext k;
};

}  // namespace qel::test
