// A list of names short enough for a message: whole names only, the rest counted.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace qel {

// "a, b, c and 5 more": as many of names, in order and whole, as fit with what follows
// them into room characters (and at most most of them); the names left out are
// counted. All of them when they fit; never a name cut in two.
std::string ShortNameList(const std::vector<std::string>& names, std::size_t room, std::size_t most = 6);

}  // namespace qel
