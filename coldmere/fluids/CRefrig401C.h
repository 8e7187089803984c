// TRefrigR401C: R401C (R22/152a/124 33/15/52) by the Peng-Robinson-Stryjek-Vera equation.
#pragma once
#include "coldmere/mixture/PengRobinson.h"

namespace coldmere {

class TRefrigR401C : public TPengRobinson {
public:
    TRefrigR401C();
};

}  // namespace coldmere
