// The error function and its complement: the Maclaurin series up to |x| = 4 and the
// asymptotic series of erfc beyond.
#pragma once
#include <cstdint>
#include "core/base/Types.h"

namespace qel {

// Up to this |x| erf comes from the Maclaurin series.
inline constexpr Extended ErfSeriesLimit = 4;

// The number of series terms added after the first for |x| = a <= 4: 15 below 1,
// round(15 a) from 1 on.
int32_t ErfSeriesTermCount(Extended a);
Extended ErrorFunction(Extended x);
Extended ComplementaryErrorFunction(Extended x);

}  // namespace qel
