// What every catalogue fluid class shares on top of its equation family: the
// constants its constructor stores, the citations, and the rule of the
// saturated-liquid transport correlations, which have no answer above the
// critical temperature.
#pragma once
#include <cstdint>
#include "coldmere/Catalogue.h"
#include "coldmere/CommonTypes.h"

namespace coldmere {

// A member's constants; H0 and S0 in the family's own units. Its number and names
// are its catalogue row's.
struct TMemberConstants {
    double Tck, TMin, Pck, PMax, Vck, RMol, H0, S0;
    const char* RefTer;
    const char* RefFys;
};

// The published source of most members' transport correlations.
inline constexpr const char* AshraeTransportCitation = "Thermophysical Properties of Refrigerants. ASHRAE 1976.";

template <class Family>
class TMember : public Family {
protected:
    // The member of catalogue row `number` (CatalogueNumber<TRefrigR11>()), with the
    // row's names. TMax is 1273.15 unless the constructor sets it afterwards.
    void StoreConstants(int32_t number, const TMemberConstants& c) {
        const TCatalogueRow& row = BuiltInRow(number);
        this->FInternalNumber = number;
        this->FRNumber = row.RNumber;
        this->FFormula = row.Formula;
        this->FChemicalName = row.ChemicalName;
        this->FCategory = row.Category;
        this->FTck = c.Tck;
        this->FTMin = c.TMin;
        this->FTMax = 1273.15;
        this->FPck = c.Pck;
        this->FPMax = c.PMax;
        this->FVck = c.Vck;
        this->FRMol = c.RMol;
        this->H0 = c.H0;
        this->S0 = c.S0;
        this->RefTerText = c.RefTer;
        this->RefFysText = c.RefFys;
    }

    // A saturated liquid above the critical temperature does not exist: its
    // correlations would run on into numbers of no meaning (R14's conductivity
    // turns negative 45 K above it).
    template <class Correlation>
    double SaturatedLiquid(double T, Correlation X) const {
        return T > this->FTck ? ErrorValue : X(T);
    }
};

}  // namespace coldmere
