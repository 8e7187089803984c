// A built-in catalogue fluid by its refrigerant number, for the tests that call
// the classes directly.
#pragma once
#include <memory>
#include <stdexcept>
#include <string>
#include "coldmere/Catalogue.h"

namespace coldmere::test {

inline std::unique_ptr<TRefrigerant> MakeBuiltIn(const std::string& rNumber) {
    for (int32_t number = 1; number <= BuiltInFluidCount; ++number)
        if (rNumber == BuiltInRow(number).RNumber) return CreateBuiltInFluid(number);
    throw std::invalid_argument("no built-in fluid " + rNumber);
}

}  // namespace coldmere::test
