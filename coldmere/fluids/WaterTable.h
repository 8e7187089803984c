// Water's coefficient table A(i, j) of its fundamental equation, rows i = 1..10
// and columns j = 1..7 (WaterTableA[i - 1][j - 1]), scaled to density in kg/m3.
#pragma once

namespace coldmere {

extern const double WaterTableA[10][7];

}  // namespace coldmere
