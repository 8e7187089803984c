// TRefrigR401B: R401B (R22/152a/124 61/11/28) by the Peng-Robinson-Stryjek-Vera equation.
#pragma once
#include "coldmere/mixture/PengRobinson.h"

namespace coldmere {

class TRefrigR401B : public TPengRobinson {
public:
    TRefrigR401B();
};

}  // namespace coldmere
