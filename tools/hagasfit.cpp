// The dilute-gas transport refit tool: `hagasfit FLUID... [--write FOLDER]` computes the
// kinetic-theory viscosity and conductivity of each named high-accuracy fluid whose
// transport fits were never published, fits the cubics in T of its transport record and
// prints their worst deviations from the theory; with --write it writes the coefficient
// file FOLDER/FLUIDGasFit.inc with the provenance in its head. `hagasfit --all` takes all of
// them; `hagasfit --check` compares the theory with the dilute-gas correlations of the
// fluids whose transport is known, in per cent.
#include <cstdio>
#include <cstdint>
#include <string>
#include <vector>
#include "core/base/WholeFiles.h"
#include "properties/fluids/highaccuracy/GasTransportRefit.h"

namespace {

using namespace qel::highaccuracy;

void PrintCheck(const KineticGasCheck& check) {
    const HelmholtzEquation* equation = CheckedEquation(check.Fluid);
    if (!equation) return;
    const KineticGasModel model = ModelOf(*equation, check.Sigma, check.EpsilonOverK);
    std::printf("%-14s %-6s sigma %.4Lf eps/k %7.2Lf factor %.4Lf\n", check.Fluid, check.Sigma == 0 ? "Chung" : "table",
                model.Sigma, model.EpsilonOverK, model.Factor);
    for (Real T : {150.0L, 200.0L, 300.0L, 400.0L, 500.0L, 700.0L}) {
        const Real eta = TheoryViscosity(model, T) / KnownDiluteViscosity(check.Fluid, T) - 1;
        const Real k = TheoryConductivity(model, *equation, T) / KnownDiluteConductivity(check.Fluid, T) - 1;
        std::printf("   %5.0Lf K  viscosity %+6.2Lf %%  conductivity %+6.2Lf %%\n", T, 100 * eta, 100 * k);
    }
}

int Refit(const std::string& name, const std::string& folder) {
    const KineticGasData* data = FindKineticGasData(name);
    const HelmholtzEquation* equation = CheckedEquation(name);
    if (!data || !equation) {
        std::fprintf(stderr, "%s: not a high-accuracy fluid with kinetic-theory transport\n", name.c_str());
        return 1;
    }
    const KineticGasModel model = ModelOf(*equation, *data);
    const GasTransportRefit refit = RefitGasTransport(*equation, *data);
    const bool wanted[] = {data->Viscosity.Min >= 0, data->Conductivity.Min >= 0};
    if ((wanted[0] && !refit.Viscosity.Ok) || (wanted[1] && !refit.Conductivity.Ok)) {
        std::fprintf(stderr, "%s: the least-squares fit failed; no table written\n", name.c_str());
        return 1;
    }
    std::printf("%s: sigma %.5Lf nm, epsilon/k %.3Lf K, factor %.5Lf\n", name.c_str(), model.Sigma, model.EpsilonOverK,
                model.Factor);
    for (Real T : {data->Viscosity.Min, 300.0L}) {
        if (T < 0) continue;
        std::printf("  theory at %.1Lf K: %.4Le Pa s, %.4Le W/(m K), cp0 %.3Lf J/(mol K)\n", T,
                    TheoryViscosity(model, T), TheoryConductivity(model, *equation, T), IdealGasCp(*equation, T));
    }
    if (refit.Viscosity.Ok)
        std::printf("  viscosity cubic: worst %.2Le at %.1Lf K\n", refit.Viscosity.WorstDeviation, refit.Viscosity.WorstT);
    if (refit.Conductivity.Ok)
        std::printf("  conductivity cubic: worst %.2Le at %.1Lf K\n", refit.Conductivity.WorstDeviation,
                    refit.Conductivity.WorstT);
    if (folder.empty()) return 0;
    const std::string path = folder + "/" + name + "GasFit.inc";
    const std::string text = GasFitFileText(*data, model, refit);
    if (qel::WriteFileAtomically(path, std::vector<uint8_t>(text.begin(), text.end())) != 0) {
        std::fprintf(stderr, "%s: cannot write %s\n", name.c_str(), path.c_str());
        return 1;
    }
    std::printf("  written %s\n", path.c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> names;
    std::string folder;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--write" && i + 1 < argc) {
            folder = argv[++i];
        } else if (arg == "--all") {
            for (const KineticGasData& d : KineticGasFluids()) names.push_back(FluidName(d.Fluid));
        } else if (arg == "--check") {
            for (const KineticGasCheck& c : KineticGasChecks()) PrintCheck(c);
        } else {
            names.push_back(arg);
        }
    }
    if (argc < 2) {
        std::fprintf(stderr, "usage: hagasfit FLUID... | --all [--write FOLDER] | --check\n");
        return 2;
    }
    int status = 0;
    for (const std::string& name : names) status |= Refit(name, folder);
    return status;
}
