// A fluid with no published transport correlation: its four transport
// operations answer ErrorValue without computing anything.
#pragma once
#include "coldmere/CommonTypes.h"

namespace coldmere {

template <class Base>
class TWithoutTransport : public Base {
public:
    double VISG(double, double) override { return ErrorValue; }
    double TCONG(double, double) override { return ErrorValue; }
    double VISBub(double) override { return ErrorValue; }
    double TCONBub(double) override { return ErrorValue; }
};

}  // namespace coldmere
