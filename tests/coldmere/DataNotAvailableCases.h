// Operations a fluid has no published data for: through the wrapper they answer
// ErrorValue and say "data not available", so the host never blames the inputs.
#pragma once
#include <gtest/gtest.h>
#include <functional>
#include <initializer_list>
#include <string>
#include "coldmere/RefrigerantWrapper.h"

namespace coldmere::test {

struct TNoDataCase {
    const char* fluid;
    const char* operation;
    std::function<double(TRefrigerant&)> call;
};

inline void ExpectDataNotAvailable(std::initializer_list<TNoDataCase> cases) {
    TRefrigerantWrapper wrapper;
    for (const TNoDataCase& c : cases) {
        SCOPED_TRACE(std::string(c.fluid) + " " + c.operation);
        wrapper.SetRNumber(c.fluid);
        ASSERT_FALSE(wrapper.SelectionFailed());
        EXPECT_EQ(wrapper.Evaluate(c.call), ErrorValue);
        EXPECT_EQ(wrapper.LastFailure(), TFailure::DataNotAvailable);
    }
}

// The four transport operations at a state where a fluid with data has an answer.
inline TNoDataCase GasViscosity(const char* fluid) {
    return {fluid, "VISG", [](TRefrigerant& f) { return f.VISG(250, 100000); }};
}
inline TNoDataCase GasConductivity(const char* fluid) {
    return {fluid, "TCONG", [](TRefrigerant& f) { return f.TCONG(250, 100000); }};
}
inline TNoDataCase LiquidViscosity(const char* fluid) {
    return {fluid, "VISBub", [](TRefrigerant& f) { return f.VISBub(200); }};
}
inline TNoDataCase LiquidConductivity(const char* fluid) {
    return {fluid, "TCONBub", [](TRefrigerant& f) { return f.TCONBub(200); }};
}
inline TNoDataCase DewSlope(const char* fluid) {
    return {fluid, "DPDewDT", [](TRefrigerant& f) { return f.DPDewDT(250); }};
}

}  // namespace coldmere::test
