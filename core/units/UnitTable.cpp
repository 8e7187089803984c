#include "core/units/UnitTable.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include "core/errors/ErrorState.h"
#include "core/errors/FaultyLines.h"
#include "core/text/TextCase.h"
#include "core/text/TextLines.h"
#include "core/text/TextNumbers.h"
#include "platform/FileNames.h"
#include "platform/Platform.h"

namespace qel {

TUnitRecord* UnitList = nullptr;
TUnitRecord* UnitListTail = nullptr;

const char* const MissingUnitsFileNotice =
    "The UNITS.TXT file was not found.  The Unit Conversions Info command and Convert function will be "
    "disabled. Be sure that the UNITS.TXT file is in the Qel directory.";

namespace {

// Lines are read up to a short string's length; the rest of a longer line is skipped.
inline constexpr std::size_t UnitsLineMax = 255;

void RemoveLeadingBlanks(std::string& text) {
    std::size_t first = 0;
    while (first < text.size() && static_cast<unsigned char>(text[first]) <= ' ') ++first;
    text.erase(0, first);
}

void ReplaceEvery(std::string& text, const std::string& search, const std::string& replacement) {
    std::size_t pos = 0;
    while ((pos = text.find(search, pos)) != std::string::npos) {
        text.replace(pos, search.size(), replacement);
        pos += replacement.size();
    }
}

// The exponent vector of a group formula such as "M-L^2/T^2)": each letter adds its
// exponent, "/" flips the sign of the later letters, "^" and one digit give a power;
// everything else is ignored.
TDimensionVector ReadGroupFormula(const std::string& formula) {
    TDimensionVector v{};
    int32_t sign = 1;
    std::size_t i = 0;
    while (i < formula.size()) {
        char c = formula[i];
        if (c == '/') {
            sign = -sign;
            ++i;
            continue;
        }
        const char* letter = c != '\0' ? std::char_traits<char>::find(DimensionLetters, UnitDimensionCount, c)
                                       : nullptr;
        if (!letter) {
            ++i;
            continue;
        }
        int32_t exponent = 1;
        if (i + 1 < formula.size() && formula[i + 1] == '^') {
            char digit = i + 2 < formula.size() ? formula[i + 2] : '\0';
            exponent = (digit >= '0' && digit <= '9') ? digit - '0' : 0;
            i += 3;
        } else {
            ++i;
        }
        v[letter - DimensionLetters] += sign * exponent;
    }
    return v;
}

// Where a name was defined so far while the file is read; the key is the name in
// capitals, as FindUnit compares names.
struct NameDefinition {
    int32_t lineNumber = 0;
    std::string name;
    TDimensionVector exponents{};
};

// Why a new definition of a name could never be found, or empty when it can be. FindUnit
// takes the first definition of a name and a conversion that fails tries the last one
// once, so a name serves at most twice, and then with two different dimensions (lb as
// mass and as force).
std::string UnreachableDefinition(const std::vector<NameDefinition>& earlier, const std::string& name,
                                  const TDimensionVector& exponents) {
    if (earlier.empty()) return "";
    const NameDefinition& last = earlier.back();
    std::string note;
    if (earlier.size() > 1) {
        note = "The name is defined twice already, the last time on line ";
    } else if (last.exponents == exponents) {
        note = "The name is defined with the same dimensions on line ";
    } else {
        return "";
    }
    note += std::to_string(last.lineNumber);
    if (last.name != name) note += " as " + last.name + " (names match without regard to case)";
    return note + "; this line was skipped.";
}

// A factor must be a number that can size a unit: positive and finite.
bool UsableFactor(Extended value) {
    return std::isfinite(value) && value > 0 && value < InfiniteValue;
}

}  // namespace

TUnitRecord* AppendUnitRecord(const std::string& name, Extended factor, const TDimensionVector& exponents,
                              const std::string& dimension) {
    auto* record = new TUnitRecord;
    record->Name = CutCopy(name, UnitNameMax);
    record->UpperName = UpperCaseText(record->Name);
    record->Factor = factor;
    record->Exponents = exponents;
    record->Dimension = CutCopy(dimension, UnitNameMax);
    record->Prev = UnitListTail;
    if (UnitListTail) {
        UnitListTail->Next = record;
    } else {
        UnitList = record;
    }
    UnitListTail = record;
    return record;
}

void DisposeUnitList() {
    TUnitRecord* record = UnitList;
    while (record) {
        TUnitRecord* next = record->Next;
        delete record;
        record = next;
    }
    UnitList = nullptr;
    UnitListTail = nullptr;
}

int32_t UnitCount() {
    int32_t n = 0;
    for (const TUnitRecord* r = UnitList; r; r = r->Next) ++n;
    return n;
}

void LoadUnitList() {
    std::string folder = platform::Location().ProgramFolder();
    LoadUnitListFromFile(platform::ResolveFileName(platform::JoinPath(folder, UnitsFileName)));
}

void LoadUnitListFromFile(const std::string& path) {
    DisposeUnitList();
    std::vector<uint8_t> bytes;
    if (!platform::FileExists(path) || !ReadWholeFile(path, bytes)) {
        ShowMessageDialog(MissingUnitsFileNotice, mkError, true);
        return;
    }

    std::string groupName;
    TDimensionVector groupVector{};
    std::vector<TFaultyLine> faults;
    std::map<std::string, std::vector<NameDefinition>> definitions;
    int32_t lineNumber = 0;
    for (std::string asRead : SplitTextLines(bytes)) {
        ++lineNumber;
        CutText(asRead, UnitsLineMax);

        std::string line = asRead;
        RemoveLeadingBlanks(line);
        if (line.empty()) continue;

        if (line[0] == '$') {
            std::string rest = line.substr(1);
            std::size_t paren = rest.find('(');
            std::string formula;
            if (paren == std::string::npos) {
                groupName = rest;
            } else {
                groupName = rest.substr(0, paren);
                formula = UpperCaseText(rest.substr(paren + 1));
                RemoveLeadingBlanks(formula);
            }
            CutText(groupName, UnitNameMax);
            groupVector = ReadGroupFormula(formula);
            continue;
        }

        // "#$" lets a unit name begin with "$" without making the line a group line.
        ReplaceEvery(line, "#$", "$");
        if (groupName.empty() || line[0] == '}') continue;
        std::size_t blank = line.find(' ');
        if (blank == std::string::npos) {
            faults.push_back({lineNumber, ErrUnitFileFormat, {line}, ""});
            continue;
        }
        std::string factorText = line.substr(blank + 1);
        RemoveLeadingBlanks(factorText);
        bool ok = false;
        Extended factor = ParseValueText(factorText, ok);
        if (!ok || !UsableFactor(factor)) {
            faults.push_back({lineNumber, ErrNotANumber, {factorText, asRead}, ""});
            continue;
        }
        const std::string name = CutCopy(line.substr(0, blank), UnitNameMax);
        auto& earlier = definitions[UpperCaseText(name)];
        std::string unreachable = UnreachableDefinition(earlier, name, groupVector);
        if (!unreachable.empty()) {
            faults.push_back({lineNumber, ErrUnitFileFormat, {name}, unreachable});
            continue;
        }
        earlier.push_back({lineNumber, name, groupVector});
        AppendUnitRecord(name, factor, groupVector, groupName);
    }
    ReportFaultyLines(path, faults, mkError);
}

void EncodeUnitRecord(ByteWriter& w, const TUnitRecord& record) {
    w.ShortString(record.Name, UnitNameMax);
    w.Ext(record.Factor);
    for (int32_t e : record.Exponents) w.I32(e);
    w.ShortString(record.Dimension, UnitNameMax);
    // The link fields only held memory addresses; they mean nothing in a file.
    w.I32(0);
    w.I32(0);
}

TUnitRecord DecodeUnitRecord(ByteReader& r) {
    TUnitRecord record;
    record.Name = r.ShortString(UnitNameMax);
    record.UpperName = UpperCaseText(record.Name);
    record.Factor = r.Ext();
    for (int32_t& e : record.Exponents) e = r.I32();
    record.Dimension = r.ShortString(UnitNameMax);
    r.Skip(8);
    return record;
}

void EncodeUnitList(ByteWriter& w) {
    int32_t count = std::min<int32_t>(UnitCount(), INT16_MAX);
    w.I16(static_cast<int16_t>(count));
    const TUnitRecord* record = UnitList;
    for (int32_t i = 0; i < count && record; ++i, record = record->Next) EncodeUnitRecord(w, *record);
}

void LoadUnitListFromPayload(const std::vector<uint8_t>& bytes, int64_t offset) {
    DisposeUnitList();
    ByteReader r(bytes);
    if (offset < 0 || !r.Seek(static_cast<std::size_t>(offset))) {
        ThrottledBeep();
        return;
    }
    int16_t count = r.I16();
    if (r.Failed()) return;
    for (int32_t i = 0; i < count; ++i) {
        // A record cut off by the end of the file is not taken in part.
        if (r.Remaining() < UnitRecordSize) {
            ThrottledBeep();
            break;
        }
        TUnitRecord read = DecodeUnitRecord(r);
        AppendUnitRecord(read.Name, read.Factor, read.Exponents, read.Dimension);
    }
}

}  // namespace qel
