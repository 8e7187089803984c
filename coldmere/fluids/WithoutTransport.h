// A fluid with no published transport correlation: its four transport
// operations raise TDataNotAvailable without computing anything, so the host
// hears that the data are missing, not that its inputs were wrong.
#pragma once
#include "coldmere/CommonTypes.h"

namespace coldmere {

template <class Base>
class TWithoutTransport : public Base {
public:
    double VISG(double, double) override { throw TDataNotAvailable(); }
    double TCONG(double, double) override { throw TDataNotAvailable(); }
    double VISBub(double) override { throw TDataNotAvailable(); }
    double TCONBub(double) override { throw TDataNotAvailable(); }
};

}  // namespace coldmere
