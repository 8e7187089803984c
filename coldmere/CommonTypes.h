// Types and error results shared by the refrigerant library's fluids, wrapper and
// exports.
#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>

namespace coldmere {

// The result of a property that cannot be computed.
inline constexpr double ErrorValue = -1.1E38;
// An integer query without a fluid.
inline constexpr int32_t NoIntegerValue = -32768;
// A text query without a fluid.
inline constexpr const char* NotAvailableText = "N/A";

// One value per blend component, numbered 1 to 12.
struct TComponentVector {
    static constexpr int Size = 12;
    double Values[Size] = {};
    double& operator[](int i) { return Values[i - 1]; }
    double operator[](int i) const { return Values[i - 1]; }
};

// What the wrapper hands to a fluid's SetReference, fields in this order.
enum TReferenceKind : uint8_t {
    ReferenceDefault = 1,
    ReferenceASHRAE = 2,
    ReferenceIIR = 3,
    ReferenceUserLiquid = 4,
    ReferenceUserState = 5,
    // h = 0 and s = 0 for the saturated liquid at the normal boiling point (the
    // bubble point at 101325 Pa).
    ReferenceNBP = 6,
};
// The pressure of the normal boiling point, Pa.
inline constexpr double NormalBoilingPressure = 101325;
struct __attribute__((packed)) TReferenceState {
    uint8_t Kind = 0;  // 0 or 1 default, 2 ASHRAE, 3 IIR, 4 user liquid, 5 user T and P, 6 NBP
    double H0 = 0;     // enthalpy wanted at the reference state (kinds 4 and 5)
    double S0 = 0;     // entropy wanted there (kinds 4 and 5)
    double T0 = 0;     // reference temperature (kinds 4 and 5)
    double P0 = 0;     // reference pressure (kind 5)
};

// Raised by an operation of a fluid whose data for it were never published: the
// wrapper gives ErrorValue and says "data not available" instead of computing
// with coefficients that are not there.
class TDataNotAvailable : public std::runtime_error {
public:
    TDataNotAvailable() : std::runtime_error("data not available") {}
};

// Raised where an operation has no sound answer for the state asked: the wrapper
// gives ErrorValue and the text (what() names the fluid and says why).
class TStateRefused : public std::runtime_error {
public:
    explicit TStateRefused(const std::string& why) : std::runtime_error(why) {}
};

}  // namespace coldmere
