// A catalogue of the built-in numbers and names whose every fluid is the
// closed-form gas, counting how many objects it made.
#pragma once
#include <memory>
#include "ClosedFormGas.h"
#include "coldmere/Catalogue.h"
#include "coldmere/RefrigerantWrapper.h"

namespace coldmere::test {

class TNamedIdealGas : public TClosedFormGas {
public:
    explicit TNamedIdealGas(int32_t number) : TClosedFormGas(number, BuiltInRow(number).RNumber) {
        FFormula = BuiltInRow(number).Formula;
        FChemicalName = BuiltInRow(number).ChemicalName;
        RefTerText = std::string("Thermodynamics of ") + BuiltInRow(number).RNumber;
        RefFysText = std::string("Transport of ") + BuiltInRow(number).RNumber;
        // A critical temperature of its own per fluid, so that results tell them apart.
        FTck = Tc + number;
        // The zeotropic blends have three components.
        if (BuiltInRow(number).Category == 38) FNumComponents = 3;
    }
};

struct TFixtureCatalogue {
    int created = 0;
    TRefrigerantWrapper::TFluidFactory Factory() {
        return [this](int32_t number) -> std::unique_ptr<TRefrigerant> {
            ++created;
            return std::make_unique<TNamedIdealGas>(number);
        };
    }
};

}  // namespace coldmere::test
