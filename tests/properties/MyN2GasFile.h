// The lines of a user ideal-gas file (.IDG) with N2's specific heat (T scale 100 K),
// reference state and transport data: a user gas that must behave as N2.
#pragma once

namespace qel::test {

inline const char* const kN2Lines[] = {
    "MyN2|MyN2.htm", "28.013", "100", "250", "3500",
    "39.06 0", "-512.79 -1.5", "1072.7 -2", "-820.4 -3", "0 0", "0 0", "0 0", "0 0", "0 0", "0 0",
    "298.15", "100", "0", "191.502", "0", "0",
    "250", "1050", "2.5465e-8", "7.5336535e-8", "-6.51566245e-11", "4.34945e-14", "-1.5622457e-17", "2.249666e-21",
    "250", "1050", "-0.0015231785", "1.18879965e-4", "-1.2092845e-7", "1.15567802e-10", "-6.36537349e-14",
    "1.47167023e-17"};
inline constexpr int kN2LineCount = 37;

}  // namespace qel::test
