// The ancillary refit tool: `harefit FLUID... [--write FOLDER]` solves each named
// high-accuracy fluid's own equal-area saturation line from TMin to near TCritical,
// fits the coefficients of its three ancillary forms (the exponents and literals the
// fluid's ancillaries are written with) for the least worst relative deviation and
// prints the worst relative deviations of the refit, and of the ancillaries the
// program has now.
// With --write, a fluid whose ancillaries are refits (not published with its
// equation) gets its coefficient file FOLDER/FLUIDAncillary.inc, with the provenance and the
// worst deviations in its head. `harefit --all` takes every fluid of the catalogue.
// When the equal-area line cannot be solved at some temperature the tool names the
// fluid and the temperature, writes no file for that fluid and ends with status 1.
// Other fit choices can be tried: --points N, --nearest THETA (the
// sample nearest the critical point, as 1 - T/TCritical), --even (samples even in
// temperature instead of denser towards the critical point) and --squares (least sum
// of squares instead of least worst deviation).
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>
#include "properties/fluids/highaccuracy/AncillaryRefit.h"
#include "properties/fluids/kernel/highaccuracy/NitrogenEquation.h"
#include "properties/fluids/kernel/highaccuracy/TabulatedHelmholtzEquation.h"

namespace {

using namespace qel::highaccuracy;

// The fluid's equation of state; nullptr for a name without one.
const HelmholtzEquation* EquationNamed(const std::string& name) {
    static const NitrogenEquation nitrogen;
    if (name == "Nitrogen") return &nitrogen;
    for (HelmholtzFluid fluid : kHelmholtzFluids)
        if (name == FluidName(fluid)) return &SharedEquation(fluid);
    return nullptr;
}

void PrintCurrent(const HelmholtzEquation& fluid, const SaturationAncillaries& a, const RefitOutcome& outcome) {
    const AncillaryDeviations d = DeviationsFromLine(AncillaryDataOf(fluid), a, outcome.Line);
    std::printf("  present ancillaries: pressure %.2Le at %.3Lf K, liquid %.2Le at %.3Lf K, vapour %.2Le at %.3Lf K\n",
                d.Worst[0], d.At[0], d.Worst[1], d.At[1], d.Worst[2], d.At[2]);
}

int Refit(const std::string& name, const std::string& folder, const RefitChoices& choices) {
    const AncillaryShapes* shapes = FindAncillaryShapes(name);
    const HelmholtzEquation* fluid = EquationNamed(name);
    if (!shapes || !fluid) {
        std::fprintf(stderr, "%s: not a high-accuracy fluid with ancillaries\n", name.c_str());
        return 1;
    }
    const RefitOutcome outcome = RefitAncillaries(*fluid, *shapes, choices);
    if (outcome.FailedT > 0) {
        std::fprintf(stderr, "%s: the equal-area saturation line cannot be solved at %.4Lf K; no table written\n",
                     name.c_str(), outcome.FailedT);
        return 1;
    }
    if (!outcome.Ok) {
        std::fprintf(stderr, "%s: the fit failed; no table written\n", name.c_str());
        return 1;
    }
    std::printf("%s: %d equal-area points from %.3Lf K to %.3Lf K\n", name.c_str(), outcome.Points, outcome.TLow,
                outcome.THigh);
    const struct {
        const char* what;
        const AncillaryShape& shape;
        const AncillaryFit& fit;
    } parts[] = {{"pressure", shapes->Pressure, outcome.Pressure},
                 {"liquid", shapes->Liquid, outcome.Liquid},
                 {"vapour", shapes->Vapour, outcome.Vapour}};
    for (const auto& part : parts) {
        if (CoefficientCount(part.shape) == 0) {
            std::printf("  refit %-8s  (fixed form, nothing to fit)\n", part.what);
            continue;
        }
        std::printf("  refit %-8s  worst %.2Le at %.3Lf K; n =", part.what, part.fit.WorstDeviation, part.fit.WorstT);
        for (Real n : part.fit.N) std::printf(" %.10Lg", n);
        std::printf("\n");
    }
    if (const SaturationAncillaries* current = FindAncillaries(name)) PrintCurrent(*fluid, *current, outcome);
    if (!folder.empty() && !HasPublishedAncillaries(name)) {
        const std::string path = folder + "/" + name + "Ancillary.inc";
        const std::string temporary = path + ".tmp";
        {
            std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
            out << AncillaryFileText(name, *shapes, outcome);
            if (!out) {
                std::fprintf(stderr, "%s: cannot write %s\n", name.c_str(), temporary.c_str());
                return 1;
            }
        }
        if (std::rename(temporary.c_str(), path.c_str()) != 0) {
            std::fprintf(stderr, "%s: cannot write %s\n", name.c_str(), path.c_str());
            return 1;
        }
        std::printf("  written %s\n", path.c_str());
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> fluids;
    std::string folder;
    RefitChoices choices;  // those the coefficient files are written with
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--write" && i + 1 < argc) {
            folder = argv[++i];
        } else if (arg == "--points" && i + 1 < argc) {
            choices.Points = std::atoi(argv[++i]);
        } else if (arg == "--nearest" && i + 1 < argc) {
            choices.ThetaNearest = std::strtold(argv[++i], nullptr);
        } else if (arg == "--even") {
            choices.DenserNearCritical = false;
        } else if (arg == "--squares") {
            choices.Criterion = FitCriterion::LeastSquares;
        } else if (arg == "--all") {
            for (int k = 0; k < AncillaryFluidCount(); ++k) fluids.emplace_back(AncillaryFluidName(k));
        } else {
            fluids.push_back(arg);
        }
    }
    if (fluids.empty()) {
        std::fprintf(stderr,
                     "usage: harefit FLUID... | --all [--write FOLDER] [--points N] [--nearest THETA] [--even] "
                     "[--squares]\n");
        return 2;
    }
    if (choices.Points < 10 || !(choices.ThetaNearest > 0 && choices.ThetaNearest < 0.5L)) {
        std::fprintf(stderr, "harefit: at least 10 points, and a nearest theta between 0 and 0.5\n");
        return 2;
    }
    int status = 0;
    for (const std::string& name : fluids) status |= Refit(name, folder, choices);
    return status;
}
