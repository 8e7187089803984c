#include "solver/newton/RestartDraws.h"

#include <cstdint>
#include <random>

namespace qel {

namespace {

constexpr std::uint32_t kSeed = 20231117u;
std::mt19937 draws(kSeed);

}  // namespace

void SeedRestartDraws() { draws.seed(kSeed); }

// 53 bits from two words: the same numbers with every standard library (the
// library's own distributions may differ from one to the next).
Extended RestartDraw() {
    const std::uint64_t high = draws() >> 5, low = draws() >> 6;
    return static_cast<Extended>(high * 67108864ull + low) / 9007199254740992.0L;
}

}  // namespace qel
