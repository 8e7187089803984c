#include "core/compiler/UsedVariableOrder.h"

#include <algorithm>
#include <deque>
#include <string>
#include <string_view>
#include <utility>
#include <vector>
#include "core/compiler/CharacterSets.h"
#include "core/model/ModelStore.h"
#include "core/model/VariableTable.h"
#include "core/text/TextNumbers.h"

namespace qel {

namespace {

// A subscript as a number, as ParseIntegerText reads it; the usual one, a few
// digits, is read where it stands.
void ReadSubscriptNumber(std::string_view text, int32_t& value, bool& ok) {
    if (!text.empty() && text.size() <= 9 &&
        std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        value = 0;
        for (char c : text) value = value * 10 + (c - '0');
        ok = true;
        return;
    }
    ParseIntegerText(std::string(text), value, ok);
}

}  // namespace

void SortUsedVariables() {
    TModuleRecord* m = CurrentModule;
    if (!m) return;
    const int32_t count = std::min<int32_t>(m->NumUsed, static_cast<int32_t>(m->UsedList.size()) - 1);
    if (count < 2) return;

    // The keys look into the variables' upper-case names rather than copy them; a
    // name without its upper-case form is made once, in upperNames.
    struct Key {
        int16_t index;
        std::string_view name;
        bool bracket;
        std::string_view base;
        long double indexKey;
    };
    std::vector<Key> keys;
    keys.reserve(static_cast<std::size_t>(count));
    std::deque<std::string> upperNames;
    for (int32_t i = 1; i <= count; ++i) {
        const int16_t index = m->UsedList[static_cast<std::size_t>(i)];
        Key k{index, {}, false, {}, 0};
        if (index > 0 && static_cast<std::size_t>(index) < m->Variables.size() &&
            m->Variables[static_cast<std::size_t>(index)]) {
            const TVariableRecord* v = m->Variables[static_cast<std::size_t>(index)];
            k.name = v->UpperName.empty() ? std::string_view(upperNames.emplace_back(NameToUpper(v->Name)))
                                          : std::string_view(v->UpperName);
            k.name = k.name.substr(0, 30);
        }
        const std::size_t bracket = k.name.find('[');
        if (bracket != std::string_view::npos) {
            k.bracket = true;
            k.base = k.name.substr(0, bracket);
            // Subscripts in turn, so that X[2,10] follows X[2,9].
            std::size_t p = bracket + 1;
            while (p <= k.name.size()) {
                std::size_t e = p;
                while (e < k.name.size() && k.name[e] != ListSeparator && k.name[e] != ']') ++e;
                int32_t value = 0;
                bool ok = false;
                ReadSubscriptNumber(k.name.substr(p, e - p), value, ok);
                k.indexKey = k.indexKey * 10000 + (ok ? value : 0);
                if (e >= k.name.size() || k.name[e] == ']') break;
                p = e + 1;
            }
        }
        keys.push_back(std::move(k));
    }
    auto less = [](const Key& a, const Key& b) {
        if (a.bracket && b.bracket) {
            if (a.base == b.base) return a.indexKey < b.indexKey;
            return a.base < b.base;
        }
        return a.name < b.name;
    };
    // Quicksort with the middle element as pivot. The order is not a strict weak
    // ordering for every set of names, so every scan is bounded by the range.
    std::vector<std::pair<int32_t, int32_t>> ranges{{0, count - 1}};
    while (!ranges.empty()) {
        auto [lo, hi] = ranges.back();
        ranges.pop_back();
        while (lo < hi) {
            const Key pivot = keys[static_cast<std::size_t>((lo + hi) / 2)];
            int32_t i = lo, j = hi;
            while (i <= j) {
                while (i < hi && less(keys[static_cast<std::size_t>(i)], pivot)) ++i;
                while (j > lo && less(pivot, keys[static_cast<std::size_t>(j)])) --j;
                if (i <= j) {
                    std::swap(keys[static_cast<std::size_t>(i)], keys[static_cast<std::size_t>(j)]);
                    ++i;
                    --j;
                }
            }
            // The smaller side waits on the stack, the larger is sorted next.
            if (j - lo < hi - i) {
                if (lo < j) ranges.push_back({lo, j});
                lo = i;
            } else {
                if (i < hi) ranges.push_back({i, hi});
                hi = j;
            }
        }
    }
    for (int32_t i = 1; i <= count; ++i) m->UsedList[static_cast<std::size_t>(i)] = keys[static_cast<std::size_t>(i - 1)].index;
}

}  // namespace qel
