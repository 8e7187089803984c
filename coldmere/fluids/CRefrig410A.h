// TRefrigR410A: R410A (R32/125 50/50) by the Patel-Teja equation.
#pragma once
#include "coldmere/mixture/PatelTeja.h"

namespace coldmere {

class TRefrigR410A : public TPatelTejas {
public:
    TRefrigR410A();
};

}  // namespace coldmere
