/*
 * Turns the constant rows of built-in and property functions into records that are looked up by
 * number, and answers the compiler's questions about names, opcodes and argument counts. The build
 * functions fill static stores and publish pointers to them in global arrays numbered from 1, so 0
 * is free to mean "not found". Searches by name need those arrays built first, while searches by
 * opcode read the constant rows directly and work at any time.
 */
#include "core/functions/BuiltinFunctions.h"

#include <algorithm>

namespace qel {

std::array<TBuiltinFunction*, BuiltinFunctionCount + 1> BuiltinFunctions{};
std::array<uint8_t, 27> BuiltinIndex{};
std::array<TBuiltinFunction*, PropertyFunctionCount + 1> PropertyFunctions{};
std::array<std::string, UnitSystemKeywordCount + 1> UnitSystemKeywords{};

namespace {

const char* const kUnitSystemKeywords[UnitSystemKeywordCount] = {
    "SI", "EN", "MA", "MO", "DE", "RA", "KP", "BA", "PS", "AT", "C", "K", "F", "R"};

// The records live for the whole run once built; a static store serves.
std::array<TBuiltinFunction, BuiltinFunctionCount> BuiltinFunctionStore;
std::array<TBuiltinFunction, PropertyFunctionCount> PropertyFunctionStore;

void FillRecord(TBuiltinFunction& record, const TBuiltinFunctionRow& data) {
    // Starting from a blank record keeps a second build from inheriting an earlier UpperName or
    // Value.
    record = TBuiltinFunction{};
    record.Name = CutCopy(data.Name, BuiltinNameMax);
    record.ArgCount = data.ArgCount;
    // The narrowing loses nothing, as the codes in CodeLayout.h end at 255.
    record.Opcode = static_cast<uint8_t>(data.Opcode);
    record.SubOpcode = data.SubOpcode;
    record.Template = CutCopy(data.Template, BuiltinTemplateMax);
    record.HelpPage = data.HelpPage;
}

char FirstLetter(const std::string& upperName) {
    return upperName.empty() ? '\0' : upperName[0];
}

}  // namespace

void BuildBuiltinFunctionTable() {
    BuiltinIndex.fill(0);
    BuiltinIndex[0] = 1;
    for (int i = 1; i <= BuiltinFunctionCount; ++i) {
        TBuiltinFunction& record = BuiltinFunctionStore[i - 1];
        FillRecord(record, BuiltinFunctionRows[i - 1]);
        BuiltinFunctions[i] = &record;
        // After the last function of a letter, the letters up to and including the
        // next used one start at the next function (one past the last after it).
        char letter = FirstLetter(UpperCaseAscii(record.Name));
        char nextLetter = i < BuiltinFunctionCount
                              ? FirstLetter(UpperCaseAscii(BuiltinFunctionRows[i].Name))
                              : static_cast<char>('Z' + 1);
        if (nextLetter != letter && letter >= 'A' && letter <= 'Z') {
            // After the last row nextLetter lies one past 'Z', and the cap keeps the fill from
            // reaching slot 26.
            int last = std::min<int>(nextLetter, 'Z');
            for (int l = letter + 1; l <= last; ++l) BuiltinIndex[l - 'A'] = static_cast<uint8_t>(i + 1);
        }
    }
    BuiltinIndex[26] = 0;

    for (TBuiltinFunction* record : BuiltinFunctions) {
        if (record && record->Name == "PI") record->Value = BuiltinPiValue;
    }

    UnitSystemKeywords[0].clear();
    for (int i = 1; i <= UnitSystemKeywordCount; ++i) UnitSystemKeywords[i] = kUnitSystemKeywords[i - 1];

    for (int i = BuiltinFunctionCount; i >= 1; --i) {
        BuiltinFunctions[i]->UpperName = CutCopy(UpperCaseAscii(BuiltinFunctions[i]->Name), BuiltinNameMax);
    }
}

void BuildPropertyFunctionTable() {
    for (int i = 1; i <= PropertyFunctionCount; ++i) {
        TBuiltinFunction& record = PropertyFunctionStore[i - 1];
        FillRecord(record, PropertyFunctionRows[i - 1]);
        // FindPropertyFunction compares Name, not UpperName, so Name itself must be in capitals
        // here.
        record.Name = UpperCaseAscii(record.Name);
        record.UpperName = record.Name;
        PropertyFunctions[i] = &record;
    }
}

// The records stay in their static stores; only the pointers, index and keywords are reset. With
// the index at zero FindBuiltinFunction returns 0 until the next build.
void FreeBuiltinFunctionTables() {
    BuiltinFunctions.fill(nullptr);
    PropertyFunctions.fill(nullptr);
    BuiltinIndex.fill(0);
    for (auto& keyword : UnitSystemKeywords) keyword.clear();
}

int32_t FindBuiltinFunction(const std::string& name, bool parenthesisFollows) {
    // Without "(" only PI is one: most names (variables) are told apart uncopied.
    if (!parenthesisFollows && !(name.size() == 2 && AsciiUpper(name[0]) == 'P' && AsciiUpper(name[1]) == 'I'))
        return 0;
    // The name is compared in capitals where it stands, without a copy.
    const char letter = name.empty() ? '\0' : AsciiUpper(name[0]);
    if (letter < 'A' || letter > 'Z') return 0;
    int first = BuiltinIndex[letter - 'A'];
    // Slot 26 holds 0, so Z cannot take its end from the following slot as other letters do.
    int end = letter == 'Z' ? BuiltinFunctionCount + 1 : BuiltinIndex[letter - 'A' + 1];
    if (first < 1) return 0;  // table not built
    for (int i = first; i < end && i <= BuiltinFunctionCount; ++i) {
        if (BuiltinFunctions[i] && SameAsciiCapitals(BuiltinFunctions[i]->UpperName, name)) return i;
    }
    return 0;
}

int32_t FindPropertyFunction(const std::string& name) {
    std::string upper = UpperCaseAscii(name);
    for (int i = 1; i <= PropertyFunctionCount; ++i) {
        if (PropertyFunctions[i] && PropertyFunctions[i]->Name == upper) return i;
    }
    return 0;
}

int32_t FindUnitSystemKeyword(const std::string& argument) {
    // "kPa" is cut to "KP" and gives 7. One-letter keywords match only a one-letter argument: "C"
    // gives 11, but "Celsius" becomes "CE" and gives 0.
    std::string key = UpperCaseAscii(argument.substr(0, 2));
    for (int i = 1; i <= UnitSystemKeywordCount; ++i) {
        if (UnitSystemKeywords[i] == key) return i;
    }
    return 0;
}

bool IsReservedFunctionName(const std::string& name) {
    std::string upper = UpperCaseAscii(name);
    // Compared with the upper-case names: a routine called NTableRows or Duplicate
    // would otherwise be accepted and then clash with the built-in of that name.
    for (int i = 1; i <= BuiltinFunctionCount; ++i) {
        if (BuiltinFunctions[i] && BuiltinFunctions[i]->UpperName == upper) return true;
    }
    return FindPropertyFunction(upper) != 0;
}

bool CompilerChecksArguments(uint8_t opcode) {
    // For these the row's ArgCount is no exact count: AVERAGE has 2, yet its template passes three
    // values.
    switch (opcode) {
        case OpcodeError: case OpcodeList: case OpcodeArrayElement: case OpcodeInterpolate:
        case OpcodeLookup: case OpcodeLookupCol: case OpcodeLookupRow: case OpcodeIntegral:
            return true;
        default:
            return false;
    }
}

// Row order decides between equal pairs: INTERPOLATE and INTERPOLATE3 share opcode and sub-opcode,
// and INTERPOLATE is returned. Property opcodes give nullptr, since their rows are not searched.
const TBuiltinFunctionRow* FindBuiltinRow(TTokenCode opcode, int32_t subOpcode) {
    for (const TBuiltinFunctionRow& row : BuiltinFunctionRows) {
        if (row.Opcode == opcode && row.SubOpcode == subOpcode) return &row;
    }
    return nullptr;
}

// The first row with the opcode decides. SUM's opcode yields -2, a marker and not a count, so
// callers cannot assume a non-negative result.
int32_t FamilyArgumentCount(TTokenCode opcode) {
    for (const TBuiltinFunctionRow& row : BuiltinFunctionRows) {
        if (row.Opcode == opcode) return row.ArgCount;
    }
    return 0;
}

}  // namespace qel
