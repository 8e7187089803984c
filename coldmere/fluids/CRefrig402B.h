// TRefrigR402B: R402B (R125/290/22 38/2/60) by the Peng-Robinson-Stryjek-Vera equation.
#pragma once
#include "coldmere/mixture/PengRobinson.h"

namespace coldmere {

class TRefrigR402B : public TPengRobinson {
public:
    TRefrigR402B();
};

}  // namespace coldmere
