// The one place that hands each tabulated fluid its saturation ancillaries: the forms
// and coefficients of the ancillary catalogue, densities refined on the fluid's
// equation where the catalogue says so.
#include <vector>
#include "properties/fluids/kernel/highaccuracy/AncillaryCatalogue.h"
#include "properties/fluids/kernel/highaccuracy/SaturationLine.h"

namespace qel::highaccuracy {

namespace {

class CatalogueLine : public SaturationLine {
public:
    explicit CatalogueLine(const SaturationAncillaries* ancillaries) : A(ancillaries) {}
    bool Known() const { return A != nullptr; }
    Real SatPressure(const HelmholtzEquation& equation, Real T) const override {
        return AncillarySatPressure(A->Pressure, equation, T);
    }
    Real SatLiquidDensity(const HelmholtzEquation& equation, Real T) const override {
        return AncillarySatDensity(A->Liquid, equation, T);
    }
    Real SatVaporDensity(const HelmholtzEquation& equation, Real T) const override {
        return AncillarySatDensity(A->Vapour, equation, T);
    }

private:
    const SaturationAncillaries* A;
};

}  // namespace

const SaturationLine* SaturationLineOf(HelmholtzFluid fluid) {
    // kHelmholtzFluids runs in the order of the enumeration.
    static const std::vector<CatalogueLine> lines = [] {
        std::vector<CatalogueLine> all;
        for (HelmholtzFluid f : kHelmholtzFluids) all.emplace_back(FindAncillaries(FluidName(f)));
        return all;
    }();
    const CatalogueLine& line = lines[static_cast<std::size_t>(fluid)];
    return line.Known() ? &line : nullptr;
}

}  // namespace qel::highaccuracy
