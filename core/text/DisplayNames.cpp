/*
 * Builds the names and texts the program shows from their stored forms. MakeGreekDisplayName
 * writes small drawing codes into a name, and EstimateNameWidth runs it on a copy and then skips
 * those codes, so a code added to one needs its case in the other. FormatModuleVariableName takes
 * the module's name from ModuleList. ConvertSeparators works apart from these and compares
 * FileDecimalChar with DecimalSeparator, so both must be set before it is called.
 */
#include "core/text/DisplayNames.h"

#include <algorithm>
#include <string_view>
#include "core/base/LocaleSettings.h"
#include "core/model/ModelStore.h"
#include "core/settings/ScreenFonts.h"
#include "core/settings/Settings.h"
#include "core/text/TextCase.h"
#include "core/base/Types.h"

namespace qel {

// While this equals DecimalSeparator, ConvertSeparators leaves its text untouched.
char FileDecimalChar = '.';

namespace {

// The Greek letter that the Symbol font draws for each Latin letter (none for O, P, V).
constexpr const char* GreekNames[26] = {
    "ALPHA", "BETA", "CHI", "DELTA", "EPSILON", "PHI", "GAMMA", "ETA", "IOTA",
    "JTHETA", "KAPPA", "LAMBDA", "MU", "NU", nullptr, nullptr, "THETA", "RHO",
    "SIGMA", "TAU", "UPSILON", nullptr, "OMEGA", "XI", "PSI", "ZETA"};
// Letters whose Greek letter has a capital form of its own in the Symbol font.
constexpr std::string_view GreekCapitals = "DFGJLQSWXY";

bool StartsWith(const std::string& text, std::string_view prefix) {
    return text.size() >= prefix.size() && std::string_view(text).substr(0, prefix.size()) == prefix;
}

// A negative limit counts as 0; cast straight to size_t it would become a huge one.
void CutToLimit(std::string& text, int32_t maxLen) {
    CutText(text, static_cast<std::size_t>(std::max<int32_t>(maxLen, 0)));
}

}  // namespace

// Splits the name into a base and a suffix, rewrites each on its own and joins them again in
// place.
void MakeGreekDisplayName(std::string& name, int32_t maxLen, bool& useSymbol) {
    useSymbol = false;
    if (!Preferences.ShowSubscripts) return;

    std::string base, suffix;
    if (StartsWith(UpperCaseText(name), "DELTA") && !(name.size() >= 6 && name[5] == '_')) {
        // DELTAT shows as the Greek capital followed by T on the base line.
        base = name.substr(0, 5);
        // The "_@" lets the rest follow without becoming a subscript: DELTAT ends as "D_@T" and
        // deltaT as "d_@T", each two characters wide.
        std::string rest = name.substr(5);
        if (!rest.empty()) suffix = "_@" + rest;
    } else {
        // The first underscore splits the name; a bar counts only where there is no underscore.
        std::size_t split = name.find('_');
        if (split == std::string::npos) split = name.find('|');
        base = name.substr(0, split);
        if (split != std::string::npos) suffix = name.substr(split);
    }

    // Capitals are used only for comparing. They keep the length, so the offsets below also fit
    // the original suffix, whose letter case is kept.
    const std::string upperSuffix = UpperCaseText(suffix);
    if (StartsWith(upperSuffix, "_INFINITY")) {
        name = base + "_" + SymbolInfinityChar + suffix.substr(9);
        CutToLimit(name, maxLen);
        return;
    }
    // Only the start of the suffix is tested and what follows stays, so M_DOT_1 becomes "M\._1".
    if (StartsWith(upperSuffix, "_DOT")) {
        suffix = "\\." + suffix.substr(4);
    } else if (StartsWith(upperSuffix, "_STAR")) {
        suffix = "*" + suffix.substr(5);
    } else if (StartsWith(upperSuffix, "_BAR")) {
        suffix = "\\_" + suffix.substr(4);
    } else if (StartsWith(upperSuffix, "_HAT")) {
        suffix = "\\^" + suffix.substr(4);
    }

    if (!base.empty() && base[0] == SymbolInfinityChar) {
        useSymbol = true;
    } else {
        const std::string upperBase = UpperCaseText(base);
        char letter = (!upperBase.empty() && upperBase[0] >= 'A' && upperBase[0] <= 'Z') ? upperBase[0] : 0;
        // The first letter normally picks the table entry, but these five names share theirs with
        // another Greek letter or are keyed elsewhere: E is EPSILON, so ETA must look under H.
        if (upperBase == "ETA") letter = 'H';
        else if (upperBase == "OMEGA") letter = 'W';
        else if (upperBase == "PHI") letter = 'F';
        else if (upperBase == "PSI") letter = 'Y';
        else if (upperBase == "THETA") letter = 'Q';
        if (letter) {
            const char* greek = GreekNames[letter - 'A'];
            // The whole base must match: CHI passes, while COPPER also looks under C and stays as
            // it is.
            if (greek && upperBase == greek) {
                useSymbol = true;
                // The capital needs a name written wholly in capitals: GAMMA gives "G", Gamma
                // gives "g", and ALPHA gives "a" because A is not in GreekCapitals.
                bool capital = GreekCapitals.find(letter) != std::string_view::npos && base == upperBase;
                base = std::string(1, capital ? letter : static_cast<char>(letter - 'A' + 'a'));
            }
        }
    }
    name = base + suffix;
    CutToLimit(name, maxLen);
}

// Counts the characters left once the drawing codes are skipped: M_DOT_1 is shown as "M\._1" and
// counts 2. A backslash that starts no accent code counts as a character.
int32_t EstimateNameWidth(const std::string& name, int32_t charWidth) {
    if (!Preferences.ShowSubscripts) return charWidth * static_cast<int32_t>(name.size());
    std::string shown = name;
    bool useSymbol = false;
    MakeGreekDisplayName(shown, static_cast<int32_t>(ShortStringMax), useSymbol);
    int32_t count = 0;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        char c = shown[i];
        char next = i + 1 < shown.size() ? shown[i + 1] : '\0';
        if (c == '\\' && (next == '.' || next == '_' || next == '^')) {
            ++i;  // an accent drawn over the previous character
            continue;
        }
        if (c == '_') {
            if (next == '@') ++i;  // continuation marker
            continue;
        }
        ++count;
    }
    return charWidth * count;
}

int32_t EstimateNameWidth(const std::string& name) {
    return EstimateNameWidth(name, ScreenCharWidth);
}

// With a module named PUMP at index 3, "@3\2.X" becomes "PUMP\2: X". Each early return leaves the
// plain name, cut to 30 characters.
void FormatModuleVariableName(const std::string& name, std::string& text) {
    text = CutCopy(name, 30);
    if (text.empty() || text[0] != '@') return;
    const std::size_t slash = text.find('\\');
    if (slash == std::string::npos) return;
    const std::string number = text.substr(1, slash - 1);
    // Up to nine digits and nothing else, so std::stoul can neither throw nor overflow.
    if (number.empty() || number.size() > 9 ||
        !std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return;
    const std::size_t n = std::stoul(number);
    if (n >= ModuleList.size() || !ModuleList[n]) return;
    std::string rest = text.substr(slash);
    const std::size_t dot = rest.find('.');
    if (dot != std::string::npos) rest.replace(dot, 1, ": ");
    // Cut again, since the module's name and the added characters can make the text longer.
    text = CutCopy(ModuleList[n]->Name + rest, 30);
}

// A missing neighbour at either end of the text does not count against the separator, so the point
// in ".5" passes when it is the first character.
bool IsNumberSeparatorAt(std::size_t pos, const std::string& text) {
    if (pos >= text.size()) return false;
    constexpr std::string_view before = "0123456789+-";
    constexpr std::string_view after = "0123456789E+-";
    if (pos >= 1 && before.find(text[pos - 1]) == std::string_view::npos) return false;
    if (pos + 1 < text.size() && after.find(text[pos + 1]) == std::string_view::npos) return false;
    return true;
}

void ConvertSeparators(std::string& text) {
    if (DecimalSeparator == FileDecimalChar) return;
    if (DecimalSeparator == ',') {
        // Each pass only creates characters that the later passes leave alone.
        std::replace(text.begin(), text.end(), ';', ':');
        std::replace(text.begin(), text.end(), ',', ';');
        // Points come last, or the new decimal commas would be turned into semicolons: "F(1.5,2)"
        // becomes "F(1,5;2)".
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '.' && IsNumberSeparatorAt(i, text)) text[i] = ',';
        }
    } else {
        // Decimal commas go first, while lists still use semicolons; otherwise "1;2" would become
        // "1,2" and then "1.2".
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == ',' && IsNumberSeparatorAt(i, text)) text[i] = '.';
        }
        std::replace(text.begin(), text.end(), ';', ',');
        // Ranges follow the lists, or their new semicolons would be turned into commas as well.
        std::replace(text.begin(), text.end(), ':', ';');
    }
}

}  // namespace qel
