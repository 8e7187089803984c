#include "core/units/UnitTable.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include "core/errors/ErrorState.h"
#include "core/text/TextCase.h"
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

inline constexpr int32_t MsgImproperFormat = 344;
inline constexpr int32_t MsgNotANumber = 345;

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

// One line of the units file that could not be read.
struct FaultyLine {
    int32_t lineNumber = 0;
    int32_t messageId = 0;
    std::string param1;
    std::string param2;
};

std::string FileNamePart(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// One box for the whole file: the message of the first faulty line, where it stands,
// and the numbers of the other faulty lines. Loading has gone on past all of them.
void ReportFaultyLines(const std::string& path, const std::vector<FaultyLine>& faults) {
    const FaultyLine& first = faults.front();
    for (auto& p : MessageParams) p.clear();
    SetMessageParam(1, first.param1);
    SetMessageParam(2, first.param2);
    LoadMessageText(0, first.messageId, MessageText);

    std::string where = path.size() > 100 ? FileNamePart(path) : path;
    std::string prefix = where + ", line " + std::to_string(first.lineNumber) + ":\n";
    std::string others;
    if (faults.size() > 1) {
        others = "\n\nThese lines were skipped as well: ";
        const std::size_t listed = std::min<std::size_t>(faults.size(), 11);
        for (std::size_t i = 1; i < listed; ++i) {
            if (i > 1) others += ", ";
            others += std::to_string(faults[i].lineNumber);
        }
        if (listed < faults.size()) others += ", ...";
        others += ".";
    }
    // The box holds a short string: the message gives way so that the place and the
    // other lines stay readable.
    std::size_t room = ShortStringMax > prefix.size() + others.size() ? ShortStringMax - prefix.size() - others.size()
                                                                       : 0;
    std::string text = CutCopy(prefix + CutCopy(MessageText, room) + others);
    ShowMessageDialog(text, mkError, true);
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
    std::vector<FaultyLine> faults;
    int32_t lineNumber = 0;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = start;
        while (end < bytes.size() && bytes[end] != '\n') ++end;
        std::string asRead(bytes.begin() + static_cast<std::ptrdiff_t>(start),
                           bytes.begin() + static_cast<std::ptrdiff_t>(end));
        start = end + 1;
        ++lineNumber;
        if (!asRead.empty() && asRead.back() == '\r') asRead.pop_back();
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
            faults.push_back({lineNumber, MsgImproperFormat, line, ""});
            continue;
        }
        std::string factorText = line.substr(blank + 1);
        RemoveLeadingBlanks(factorText);
        bool ok = false;
        Extended factor = ParseValueText(factorText, ok);
        if (!ok || !UsableFactor(factor)) {
            faults.push_back({lineNumber, MsgNotANumber, factorText, asRead});
            continue;
        }
        AppendUnitRecord(line.substr(0, blank), factor, groupVector, groupName);
    }
    if (!faults.empty()) ReportFaultyLines(path, faults);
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
