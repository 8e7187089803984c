// The property objects of the high-accuracy fluids whose equation is a table of
// residual terms (the equations themselves are kernel objects, one per fluid, shared
// by all objects of the fluid).
#pragma once
#include <cstdint>
#include "properties/fluids/highaccuracy/CorrelatedFluid.h"
#include "properties/fluids/kernel/highaccuracy/TabulatedHelmholtzEquation.h"

namespace qel {

class TAmmoniaHaFluid : public TCorrelatedFluid {
public:
    TAmmoniaHaFluid();
    static TAmmoniaHaFluid* InitAmmoniaHaFluid();
};

class THeliumFluid : public TCorrelatedFluid {
public:
    THeliumFluid();
    static THeliumFluid* InitHeliumFluid();
};

class TOxygenFluid : public TCorrelatedFluid {
public:
    TOxygenFluid();
    static TOxygenFluid* InitOxygenFluid();
};

class TNeonFluid : public TCorrelatedFluid {
public:
    TNeonFluid();
    static TNeonFluid* InitNeonFluid();
};

class TIsoPentaneFluid : public TCorrelatedFluid {
public:
    TIsoPentaneFluid();
    static TIsoPentaneFluid* InitIsoPentaneFluid();
};

class TEthyleneFluid : public TCorrelatedFluid {
public:
    TEthyleneFluid();
    static TEthyleneFluid* InitEthyleneFluid();
};

class TPropyleneFluid : public TCorrelatedFluid {
public:
    TPropyleneFluid();
    static TPropyleneFluid* InitPropyleneFluid();
};

class TRC318Fluid : public TCorrelatedFluid {
public:
    TRC318Fluid();
    static TRC318Fluid* InitRC318Fluid();
};

class TR134aHaFluid : public TRefrigerantHaFluid {
public:
    TR134aHaFluid();
    static TR134aHaFluid* InitR134aHaFluid();
};

class TR22HaFluid : public TRefrigerantHaFluid {
public:
    TR22HaFluid();
    static TR22HaFluid* InitR22HaFluid();
};

class TR32Fluid : public TRefrigerantHaFluid {
public:
    TR32Fluid();
    static TR32Fluid* InitR32Fluid();
};

class TR152aFluid : public TRefrigerantHaFluid {
public:
    TR152aFluid();
    static TR152aFluid* InitR152aFluid();
};

// The fluids with transport correlations of their own (Methane and Ethane share the
// alkanes' kinetic-theory record).
class TOwnTransportFluid : public THighAccuracyFluid {
public:
    using THighAccuracyFluid::THighAccuracyFluid;
};

class TMethaneFluid : public TOwnTransportFluid {
public:
    TMethaneFluid();
    static TMethaneFluid* InitMethaneFluid();
    Extended Viscosity(const TPropertyInputs& inputs) override;
    Extended Conductivity(const TPropertyInputs& inputs) override;
};

class TEthaneFluid : public TOwnTransportFluid {
public:
    TEthaneFluid();
    static TEthaneFluid* InitEthaneFluid();
    Extended Viscosity(const TPropertyInputs& inputs) override;
    Extended Conductivity(const TPropertyInputs& inputs) override;
};

class TArgonFluid : public TOwnTransportFluid {
public:
    TArgonFluid();
    static TArgonFluid* InitArgonFluid();
    Extended Viscosity(const TPropertyInputs& inputs) override;
    Extended Conductivity(const TPropertyInputs& inputs) override;
};

// CarbonDioxide and R744: one type, whose SubstanceIndex is CarbonDioxide's for both.
class TCarbonDioxideFluid : public TOwnTransportFluid {
public:
    TCarbonDioxideFluid();
    static TCarbonDioxideFluid* InitCarbonDioxideFluid();
    Extended Viscosity(const TPropertyInputs& inputs) override;
    Extended Conductivity(const TPropertyInputs& inputs) override;
    // part = 0: phiR; 1: its tau derivative; 2: its delta derivative; 0 for any other part.
    Extended ResidualTerm(int32_t part, Extended tau, Extended delta) const;
};

class TR23Fluid : public TOwnTransportFluid {
public:
    TR23Fluid();
    static TR23Fluid* InitR23Fluid();
    Extended Viscosity(const TPropertyInputs& inputs) override;
    Extended Conductivity(const TPropertyInputs& inputs) override;
};

// The object of a tabulated fluid's substance index (CarbonDioxide and R744 give the
// same type), or nullptr for another index or when memory runs out.
THighAccuracyFluid* InitTabulatedFluid(int32_t substanceIndex);
// The fluid's equation has its saturation ancillaries, so the fluid can be offered.
bool TabulatedFluidUsable(int32_t substanceIndex);

}  // namespace qel
