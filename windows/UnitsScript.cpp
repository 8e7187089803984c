/*
 * Cuts a heading's units text into parts of equal level in one pass.
 */
#include "windows/UnitsScript.h"

#include "core/settings/Settings.h"

namespace qel {

std::vector<TUnitsPart> SplitUnitsScript(const std::string& units) {
    if (!Preferences.ShowSubscripts || units.find_first_of("^_") == std::string::npos) return {{units, 0}};
    std::vector<TUnitsPart> parts;
    auto add = [&](char ch, int8_t level) {
        if (parts.empty() || parts.back().Level != level) parts.push_back({{}, level});
        parts.back().Text += ch;
    };
    int8_t level = 0;
    for (char ch : units) {
        if (ch == '^' || ch == '_') {
            level = ch == '^' ? 1 : -1;
            continue;
        }
        // The level falls back before the character is added: "m^3/kg" gives "m", raised "3" and
        // then "/kg" on the base line.
        if (level != 0 && (ch == ' ' || ch == ')' || ch == '*' || ch == '-' || ch == '/' || ch == ']')) level = 0;
        add(ch, level);
    }
    return parts;
}

}  // namespace qel
