/*
 * Walks the units text once, carrying the current level from character to character and gathering
 * neighbours of equal level into one run.
 */
#include "windows/UnitsRuns.h"

#include <algorithm>
#include <string_view>

namespace qel {

std::vector<TScriptRun> UnitsRuns(const std::string& units) {
    std::vector<TScriptRun> runs;
    TScriptLevel level = TScriptLevel::Base;
    auto write = [&](char c) {
        // A run is opened only when there is a character to store, so no run is empty and
        // neighbouring runs differ in level.
        if (runs.empty() || runs.back().Level != level) runs.push_back({"", level});
        runs.back().Text += c;
    };
    bool afterCaret = false;
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char c = units[i];
        const bool caret = c == '^' || (c == '*' && i + 1 < units.size() && units[i + 1] == '*');
        if (caret) {
            // Steps over the second star, so "m**2" splits just as "m^2" does.
            if (c == '*') ++i;
            level = TScriptLevel::Raised;
            afterCaret = true;
            continue;
        }
        if (c == '_') {
            if (level == TScriptLevel::Lowered) write(',');
            level = TScriptLevel::Lowered;
            afterCaret = false;
            continue;
        }
        const bool sign = c == '-' && afterCaret;
        if (!sign && std::string_view(" ]*/\\-").find(c) != std::string_view::npos) level = TScriptLevel::Base;
        write(c);
        afterCaret = false;
    }
    return runs;
}

}  // namespace qel
