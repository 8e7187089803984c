#include "core/units/NamedConstants.h"

#include <algorithm>
#include <fstream>
#include "core/errors/ErrorState.h"
#include "core/text/TextCase.h"
#include "core/text/TextNumbers.h"
#include "core/units/UnitConversion.h"
#include "platform/FileNames.h"
#include "platform/Platform.h"

namespace qel {

std::vector<TNamedConstant> NamedConstants;
bool ConstantsFileFound = false;

namespace {

std::string TrimTrailing(std::string s) {
    while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.pop_back();
    return s;
}

// Blanks and control characters off both ends, cut to maxLen.
std::string Trimmed(std::string s, int32_t maxLen) {
    TrimText(s, maxLen);
    return s;
}

// Takes the text up to the next TAB; false when there is none.
bool NextField(std::string& rest, std::string& field) {
    std::size_t tab = rest.find('\t');
    if (tab == std::string::npos) return false;
    field = rest.substr(0, tab);
    rest = rest.substr(tab + 1);
    return true;
}

void FormatError(const std::string& line) {
    SetMessageParam(1, line);
    ShowMessageDialog(LoadMessageText(491), mkWarning, true);
}

// One line of the file into a constant; false (after the message) stops the reading.
bool ReadConstantLine(std::string line, TNamedConstant& c) {
    std::string original = line;
    std::size_t lead = 0;
    while (lead < line.size() && line[lead] == ' ') ++lead;
    line = line.substr(lead);
    std::size_t tab = line.find('\t');
    if (tab == std::string::npos) {
        FormatError(original);
        return false;
    }
    if (tab == 0 || line[tab - 1] != '#') {
        ShowMessageDialog(LoadMessageText(492), mkWarning, true);
        return false;
    }
    std::string rest = line, name, description, siText, siUnits, enText;
    if (!NextField(rest, name) || !NextField(rest, description) || !NextField(rest, siText) ||
        !NextField(rest, siUnits) || !NextField(rest, enText)) {
        FormatError(original);
        return false;
    }
    c.Name = CutCopy(name, 30);
    c.Description = CutCopy(TrimTrailing(description), 255);
    c.ValueText[0] = Trimmed(siText, 30);
    c.Units[0] = CutCopy(TrimTrailing(siUnits), 30);
    c.Units[1] = CutCopy(TrimTrailing(rest), 30);
    bool ok = false;
    c.Value[0] = ParseValueText(c.ValueText[0], ok);
    if (!ok) {
        FormatError(original);
        return false;
    }
    std::string en = Trimmed(enText, 30);
    if (!en.empty() && en[0] == '?') {
        // Computed from the SI value with the full-precision factor between the units.
        int32_t savedError = ErrorCode;
        ErrorCode = 0;
        std::string factorText;
        Extended factor = GetConversionFactor(c.Units[0], c.Units[1], factorText);
        bool converted = ErrorCode == 0;
        ErrorCode = savedError;
        if (!converted) {
            FormatError(original);
            return false;
        }
        c.Value[1] = c.Value[0] * factor;
        c.ValueText[1] = FormatNumberStrict(c.Value[1], TNumberFormat{FormatExponential, 6});
    } else {
        c.ValueText[1] = en;
        c.Value[1] = ParseValueText(en, ok);
        if (!ok) {
            FormatError(original);
            return false;
        }
    }
    return true;
}

}  // namespace

bool LoadConstantsFrom(const std::string& path) {
    NamedConstants.clear();
    if (!platform::FileExists(path)) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        ShowIOErrorMessage(5);
        return true;
    }
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        CutText(line, 255);
        if (line.rfind("//", 0) == 0) continue;
        // A blank line (often the last one) is no constant and no error.
        if (Trimmed(line, 255).empty()) continue;
        TNamedConstant c;
        if (!ReadConstantLine(line, c)) break;
        NamedConstants.push_back(std::move(c));
    }
    if (NamedConstants.size() > 1) {
        std::stable_sort(NamedConstants.begin(), NamedConstants.end(),
                         [](const TNamedConstant& a, const TNamedConstant& b) {
                             return UpperCaseText(a.Description) < UpperCaseText(b.Description);
                         });
    }
    return true;
}

void LoadConstantsFile() {
    std::string path =
        platform::ResolveFileName(platform::JoinPath(platform::Location().ProgramFolder(), "Constants.txt"));
    ConstantsFileFound = LoadConstantsFrom(path);
}

}  // namespace qel
