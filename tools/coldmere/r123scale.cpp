// Computes the enthalpy and entropy constants H0 and S0 of R123's derived Martin-Hou
// set so that its own scale is the IIR one: the saturated liquid at 273.15 K has
// h = 200000 J/kg and s = 1000 J/kg-K. The constants the member inherited belong to
// another set and put this one on no particular scale. It evaluates the member's own
// saturated-liquid enthalpy and entropy (the library's iterations, not a second copy)
// with H0 = S0 = 0 and writes the header that the member's constructor reads.
//
//     r123scale coldmere/fluids/R123Scale.h
#include <cmath>
#include <cstdio>
#include "coldmere/fluids/CRefrig123.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: r123scale OUTPUT_HEADER\n");
        return 2;
    }
    constexpr double T = 273.15, HWanted = 200000, SWanted = 1000;
    coldmere::TRefrigR123 fluid;
    fluid.SetH0(0);
    fluid.SetS0(0);
    const double h = fluid.HBubT(T, -1), s = fluid.SBubT(T, -1);
    if (!std::isfinite(h) || !std::isfinite(s) || h == coldmere::ErrorValue || s == coldmere::ErrorValue) {
        std::fprintf(stderr, "r123scale: the saturated liquid at %.2f K could not be computed\n", T);
        return 1;
    }
    const double H0 = HWanted - h, S0 = SWanted - s;
    // The constants must reproduce the scale through the same path.
    fluid.SetH0(H0);
    fluid.SetS0(S0);
    const double hCheck = fluid.HBubT(T, -1), sCheck = fluid.SBubT(T, -1);
    if (std::fabs(hCheck - HWanted) > 0.01 || std::fabs(sCheck - SWanted) > 0.01) {
        std::fprintf(stderr, "r123scale: the constants give h = %.6f, s = %.6f\n", hCheck, sCheck);
        return 1;
    }
    FILE* out = std::fopen(argv[1], "w");
    if (!out) {
        std::perror(argv[1]);
        return 1;
    }
    std::fprintf(out,
                 "// Written by tools/coldmere/r123scale from R123's derived set (the one shared with\n"
                 "// the program's data set 11, MartinHouPublishedSets.inc); do not edit by hand.\n"
                 "// H0 (J/kg) and S0 (J/kg-K) put the set on the IIR scale: through the member's own\n"
                 "// HBubT and SBubT the saturated liquid at 273.15 K has h = 200000 J/kg and\n"
                 "// s = 1000 J/kg-K (computed %.6f and %.9f there with H0 = S0 = 0).\n"
                 "#pragma once\n\n"
                 "namespace coldmere {\n\n"
                 "inline constexpr double R123ScaleH0 = %.17g;\n"
                 "inline constexpr double R123ScaleS0 = %.17g;\n\n"
                 "}  // namespace coldmere\n",
                 h, s, H0, S0);
    return std::fclose(out) == 0 ? 0 : 1;
}
