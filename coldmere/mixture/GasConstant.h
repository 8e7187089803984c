// The gas constant as the blends' ideal-gas routines write it, kJ/(kmol K).
#pragma once

namespace coldmere {

inline constexpr double GasConstantKJ = 8.3143;

}  // namespace coldmere
