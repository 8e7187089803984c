#include "core/text/NameLists.h"

#include <algorithm>

namespace qel {

namespace {

std::string Joined(const std::vector<std::string>& names, std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) text += (i ? ", " : "") + names[i];
    return text;
}

std::string Rest(std::size_t left) { return left ? " and " + std::to_string(left) + " more" : std::string(); }

}  // namespace

std::string ShortNameList(const std::vector<std::string>& names, std::size_t room, std::size_t most) {
    // The longest whole prefix that fits with the count of the names it leaves out.
    for (std::size_t shown = std::min(names.size(), most);; --shown) {
        const std::string text = Joined(names, shown) + Rest(names.size() - shown);
        if (text.size() <= room || shown == 0) return shown > 0 ? text : std::to_string(names.size()) + (names.size() == 1 ? " variable" : " variables");
    }
}

}  // namespace qel
