#include "solver/newton/RestartDraws.h"

namespace qel {

namespace {

// FNV-1a, then a finaliser that spreads every bit of the hash over the result.
std::uint64_t Mixed(std::string_view key, std::uint32_t attempt) {
    std::uint64_t h = 14695981039346656037ull;
    for (const char c : key) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    h ^= attempt * 0x9E3779B97F4A7C15ull;
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53ull;
    return h ^ (h >> 33);
}

}  // namespace

Extended RestartDraw(std::string_view key, std::uint32_t attempt) {
    return static_cast<Extended>(Mixed(key, attempt) >> 11) / 9007199254740992.0L;
}

}  // namespace qel
