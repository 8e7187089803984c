#include "core/units/NamedConstants.h"

#include <algorithm>
#include "core/base/BinaryCodec.h"
#include "core/errors/ErrorState.h"
#include "core/errors/FaultyLines.h"
#include "core/text/TextCase.h"
#include "core/text/TextLines.h"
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

// One line of the file into a constant; false when the line is faulty, with what to
// report in fault.
bool ReadConstantLine(std::string line, TNamedConstant& c, TFaultyLine& fault) {
    const std::string original = line;
    auto formatError = [&] {
        fault.MessageId = ErrConstantsFileFormat;
        fault.Params[0] = original;
        return false;
    };
    std::size_t lead = 0;
    while (lead < line.size() && line[lead] == ' ') ++lead;
    line = line.substr(lead);
    std::size_t tab = line.find('\t');
    if (tab == std::string::npos) return formatError();
    if (tab == 0 || line[tab - 1] != '#') {
        fault.MessageId = ErrConstantName;
        return false;
    }
    std::string rest = line, name, description, siText, siUnits, enText;
    if (!NextField(rest, name) || !NextField(rest, description) || !NextField(rest, siText) ||
        !NextField(rest, siUnits) || !NextField(rest, enText)) {
        return formatError();
    }
    c.Name = CutCopy(name, 30);
    c.Description = CutCopy(TrimTrailing(description), 255);
    c.ValueText[0] = Trimmed(siText, 30);
    c.Units[0] = CutCopy(TrimTrailing(siUnits), 30);
    c.Units[1] = CutCopy(TrimTrailing(rest), 30);
    bool ok = false;
    c.Value[0] = ParseValueText(c.ValueText[0], ok);
    if (!ok) return formatError();
    std::string en = Trimmed(enText, 30);
    if (!en.empty() && en[0] == '?') {
        // Computed from the SI value with the full-precision factor between the units.
        // Units that do not convert are reported with the conversion's own message,
        // which names the unit or the dimensions that differ.
        Extended factor = 0;
        {
            const TErrorStateAside aside;
            std::string factorText;
            factor = GetConversionFactor(c.Units[0], c.Units[1], factorText);
            if (aside.Code() != 0) {
                fault.MessageId = aside.Code();
                for (std::size_t n = 0; n < fault.Params.size(); ++n) fault.Params[n] = MessageParams[n + 1];
                return false;
            }
        }
        c.Value[1] = c.Value[0] * factor;
        c.ValueText[1] = FormatNumberStrict(c.Value[1], TNumberFormat{FormatExponential, 6});
    } else {
        c.ValueText[1] = en;
        c.Value[1] = ParseValueText(en, ok);
        if (!ok) return formatError();
    }
    return true;
}

}  // namespace

int32_t FindNamedConstant(const std::string& name) {
    const std::string key = UpperCaseAscii(name);
    for (std::size_t k = 0; k < NamedConstants.size(); ++k) {
        if (UpperCaseAscii(NamedConstants[k].Name) == key) return static_cast<int32_t>(k);
    }
    return -1;
}

bool LoadConstantsFrom(const std::string& path) {
    NamedConstants.clear();
    if (!platform::FileExists(path)) return false;
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path, bytes)) {
        ShowIOErrorMessage(5);
        return true;
    }
    std::vector<TFaultyLine> faults;
    std::vector<int32_t> lineOf;  // the line of each constant read, in file order
    std::string closing;
    int32_t lineNumber = 0;
    for (std::string line : SplitTextLines(bytes)) {
        ++lineNumber;
        CutText(line, 255);
        if (line.rfind("//", 0) == 0) continue;
        // A blank line (often the last one) is no constant and no error.
        if (Trimmed(line, 255).empty()) continue;
        TNamedConstant c;
        TFaultyLine fault;
        fault.LineNumber = lineNumber;
        if (!ReadConstantLine(line, c, fault)) {
            faults.push_back(std::move(fault));
            closing = "Reading stopped at line " + std::to_string(lineNumber) + "; the constants before it were kept.";
            break;
        }
        // The compiler takes the first constant of a name, so a later one of the same
        // name (in any letter case) could never be used.
        const int32_t earlier = FindNamedConstant(c.Name);
        if (earlier >= 0) {
            const TNamedConstant& first = NamedConstants[static_cast<std::size_t>(earlier)];
            std::string note = c.Name + " is the name of line " + std::to_string(lineOf[static_cast<std::size_t>(earlier)]);
            if (first.Name != c.Name) note += " (" + first.Name + "; names match without regard to case)";
            fault.MessageId = ErrConstantNameInUse;
            fault.Note = note + "; this line was skipped.";
            faults.push_back(std::move(fault));
            continue;
        }
        NamedConstants.push_back(std::move(c));
        lineOf.push_back(lineNumber);
    }
    ReportFaultyLines(path, faults, mkWarning, closing);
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
