// The property-plot requests of the fluid families, mapped once to the steps that
// answer them. The tens digit of a request is the diagram (1 T-s, 2 T-v, 3 P-v, 4 P-h,
// 6 h-s, 7 T-h), the units digit what is asked: 0 and 5 the default values of the two
// families of lines, 1 and 2 the liquid and vapour lines, 3 and 6 one line of the first
// and second family, 4 a line of constant quality; request 1 is the diagram's data.
// A family answers with functions of its own plotter type, found by argument-dependent
// lookup; it sorts out the requests it does not have before asking.
#pragma once
#include <cstdint>
#include "core/functions/FluidObject.h"

namespace qel {

// One line asked: the request, its diagram, the line's value (user's units) and the
// request's values, which a line may pass on to the next (the P-h liquid line's top).
struct TPlotLine {
    int32_t Request;
    int Diagram;
    Extended Value;
    TPlotValues& Values;
};

template <class Plotter>
void AnswerPlotRequest(Plotter& p, int32_t request, int32_t& n, TPlotValues& values, Extended lineValue) {
    const TPlotLine line{request, request / 10, lineValue, values};
    switch (request) {
    case 1: DiagramData(p, n, values); break;
    case 10: case 20: case 70: DefaultIsobars(p, n, values); break;
    case 30: case 40: DefaultIsotherms(p, n, values); break;
    case 60: DefaultHsIsobars(p, n, values); break;
    case 15: DefaultIsochores(p, n, values); break;
    case 25: DefaultTvIsentropes(p, n, values); break;
    case 35: DefaultPvIsentropes(p, n, values); break;
    case 45: DefaultPhIsentropes(p, n, values); break;
    case 11: case 61: LiquidLineByTemperature(p, line); break;
    case 12: case 62: VapourLineByTemperature(p, line); break;
    case 21: case 71: TvLiquidLine(p, line); break;
    case 22: case 72: TvVapourLine(p, line); break;
    case 31: case 41: LiquidLineByPressure(p, line); break;
    case 32: case 42: VapourLineByPressure(p, line); break;
    case 13: case 63: case 73: Isobar(p, line); break;
    case 23: TvIsobar(p, line); break;
    case 33: case 43: Isotherm(p, line); break;
    case 14: case 24: QualityLineByTemperature(p, line); break;
    case 34: case 44: case 64: case 74: QualityLineByPressure(p, line); break;
    case 16: Isochore(p, line); break;
    case 26: case 36: case 46: case 76: Isentrope(p, line); break;
    default: break;
    }
}

}  // namespace qel
