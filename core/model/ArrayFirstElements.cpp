#include "core/model/ArrayFirstElements.h"
#include <algorithm>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include "core/model/VariableTable.h"

namespace qel {

namespace {

// Of one module: each array's upper-case name before the "[" and the index of its
// first element, over variables 1..upTo.
struct TArrayFirstElements {
    std::unordered_map<std::string, int32_t> first;
    int32_t upTo = 0;
};

std::unordered_map<const TModuleRecord*, TArrayFirstElements>& Known() {
    static std::unordered_map<const TModuleRecord*, TArrayFirstElements> known;
    return known;
}

// The name before the "[" of an array element, empty for any other name; it looks
// into the variable's name, which outlives every use here.
std::string_view ArrayBase(const TVariableRecord& v) {
    const std::size_t b = v.UpperName.find('[');
    return b == std::string::npos ? std::string_view() : std::string_view(v.UpperName).substr(0, b);
}

}  // namespace

int32_t FirstArrayElement(const TModuleRecord& module, const std::string& upperBase, int32_t upTo) {
    TArrayFirstElements& k = Known()[&module];
    const auto stale = [&] {
        const auto found = k.first.find(upperBase);
        if (found == k.first.end()) return false;
        const TVariableRecord* v = VariableAt(module, found->second);
        return !v || ArrayBase(*v) != upperBase;
    };
    // Fewer variables than were seen, or a first element that is no longer one: the
    // variables were emptied and added anew without a word; start over.
    if (k.upTo > upTo || stale()) k = TArrayFirstElements{};
    for (int32_t j = k.upTo + 1; j <= upTo; ++j) {
        const TVariableRecord* v = VariableAt(module, j);
        if (!v) continue;
        // try_emplace keeps an earlier element of the same array (and makes no entry
        // to throw away when there is one).
        if (const std::string_view base = ArrayBase(*v); !base.empty()) k.first.try_emplace(std::string(base), j);
    }
    k.upTo = std::max(k.upTo, upTo);
    const auto found = k.first.find(upperBase);
    return found == k.first.end() ? 0 : found->second;
}

void ForgetArrayFirstElements(const TModuleRecord* module) { Known().erase(module); }

}  // namespace qel
