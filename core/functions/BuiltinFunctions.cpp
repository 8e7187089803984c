#include "core/functions/BuiltinFunctions.h"

#include <algorithm>

namespace qel {

std::array<TBuiltinFunction*, BuiltinFunctionCount + 1> BuiltinFunctions{};
std::array<uint8_t, 27> BuiltinIndex{};
std::array<TBuiltinFunction*, PropertyFunctionCount + 1> PropertyFunctions{};
std::array<std::string, UnitSystemKeywordCount + 1> UnitSystemKeywords{};

namespace {

struct TBuiltinFunctionData {
    const char* Name;
    int32_t ArgCount;
    int32_t HelpId;
    uint8_t Opcode;
    int32_t SubOpcode;
    const char* Template;
};

// Grouped by first letter in alphabetical order of the letters; within a letter the
// order is the lookup order (LOOKUPROW before LOOKUP$ROW, STRINGVAL before STRING$).
const TBuiltinFunctionData kBuiltinFunctionData[BuiltinFunctionCount] = {
    {"ABS", 1, 85, 232, 0, "abs(Value)"},  // 1
    {"ANGLE", 1, 207, 202, 4, "angle(X)"},  // 2
    {"ANGLEDEG", 1, 207, 202, 5, "angleDeg(X)"},  // 3
    {"ANGLERAD", 1, 207, 202, 6, "angleRad(X)"},  // 4
    {"ARCCOS", 1, 86, 236, 0, "arccos(Value)"},  // 5
    {"ARCCOSH", 1, 87, 247, 3, "arccosh(Value)"},  // 6
    {"ARCSIN", 1, 88, 235, 0, "arcsin(Value)"},  // 7
    {"ARCSINH", 1, 89, 247, 4, "arcsinh(Value)"},  // 8
    {"ARCTAN", 1, 90, 237, 0, "arctan(Value)"},  // 9
    {"ARCTANH", 1, 91, 247, 5, "arctanh(Value)"},  // 10
    {"ARRAYELMT", 2, 0, 234, 1, ""},  // 11
    {"AVERAGE", 2, 230, 233, 3, "Average(Value1,Value2,Value3,...)"},  // 12
    {"BESSEL_I0", 1, 92, 200, 1, "Bessel_I0(Value)"},  // 13
    {"BESSEL_I1", 1, 93, 200, 2, "Bessel_I1(Value)"},  // 14
    {"BESSEL_J0", 1, 94, 200, 3, "Bessel_J0(Value)"},  // 15
    {"BESSEL_J1", 1, 94, 200, 4, "Bessel_J1(Value)"},  // 16
    {"BESSEL_K0", 1, 96, 200, 5, "Bessel_K0(Value)"},  // 17
    {"BESSEL_K1", 1, 97, 200, 6, "Bessel_K1(Value)"},  // 18
    {"BESSEL_Y0", 1, 98, 200, 7, "Bessel_Y0(Value)"},  // 19
    {"BESSEL_Y1", 1, 99, 200, 8, "Bessel_Y1(Value)"},  // 20
    {"CIS", 1, 218, 202, 8, "cis(Angle) {cos(angle)+i*sin(angle}"},  // 21
    {"CONCAT$", 2, 252, 249, 1, "CONCAT$(A$,B$)"},  // 22
    {"CONJ", 1, 217, 202, 7, "Conj(X)"},  // 23
    {"CONVERT", 2, 181, 201, 0, "Convert(Btu/hr-ft^2-R,W/m^2-K)"},  // 24
    {"CONVERTTEMP", 3, 323, 250, 2, "ConvertTEMP(C,F,Temp)"},  // 25
    {"COPY$", 3, 256, 250, 1, "COPY$(R$,1,2)"},  // 26
    {"COS", 1, 100, 229, 0, "cos(Value)"},  // 27
    {"COSH", 1, 101, 239, 0, "cosh(Value)"},  // 28
    {"DIFFERENTIATE", 3, 186, 241, 6, "Differentiate('C:myFile.lkt','y','x',x=2.34)"},  // 29
    {"Duplicate", 0, 102, 0, 0, "Duplicate j=1,5"},  // 30
    {"ERF", 1, 103, 247, 8, "erf(Value)"},  // 31
    {"ERFC", 1, 219, 247, 9, "erfc(Value)"},  // 32
    {"ERROR", 1, 168, 198, 0, "ERROR(X)"},  // 33
    {"EXP", 1, 104, 225, 0, "exp(Value)"},  // 34
    {"IF", 5, 106, 204, 0, "if(A,B,X,Y,Z)"},  // 35
    {"IMAG", 1, 209, 202, 2, "imag(X)"},  // 36
    {"INTEGRAL", 2, 107, 251, 1, "integral(Integrand,VarName)"},  // 37
    {"INTEGRALVALUE", 2, 322, 249, 3, "integral(Integrand,VarName)"},  // 38
    {"INTERPOLATE", 2, 183, 241, 3, "Interpolate('C:myFile.lkt','y','x',x=2.34)"},  // 39
    {"INTERPOLATE1", 2, 184, 241, 1, "Interpolate1('C:myFile.lkt','y','x',x=2.34)"},  // 40
    {"INTERPOLATE2", 2, 185, 241, 2, "Interpolate2('C:myFile.lkt','y','x',x=2.34)"},  // 41
    {"INTERPOLATE3", 2, 183, 241, 3, "Interpolate3('C:myFile.lkt','y','x',x=2.34)"},  // 42
    {"LN", 1, 108, 227, 0, "ln(Value)"},  // 43
    {"LOG10", 1, 109, 226, 0, "log10(Value)"},  // 44
    {"LOOKUP", 2, 110, 244, 1, "lookup(Row,Column)"},  // 45
    {"LOOKUP$", 2, 234, 244, 2, "lookup$(Row,Column)"},  // 46
    {"LOOKUPCOL", 2, 111, 245, 1, "lookupCol(Row,Value)"},  // 47
    {"LOOKUPROW", 2, 112, 246, 1, "lookupRow(Column,Value)"},  // 48
    {"LOOKUP$ROW", 2, 112, 246, 2, "lookupRow(Column,Value)"},  // 49
    {"LOWERCASE$", 1, 253, 247, 11, "Lowercase$(R$)"},  // 50
    {"MAGNITUDE", 1, 206, 202, 3, "magnitude(X)"},  // 51
    {"MAX", 2, 113, 233, 2, "max(Value1,Value2)"},  // 52
    {"MIN", 2, 114, 233, 1, "min(Value1,Value2)"},  // 53
    {"NTableRows", 1, 0, 247, 13, "NTableRows('Lookup')"},  // 54
    {"PI", 0, 115, 0, 0, "pi"},  // 55
    {"POLARTORECT", 2, 0, 203, 1, "rect(X)"},  // 56
    {"PRODUCT", -2, 116, 196, 0, "product(X[I],I=1,5)"},  // 57
    {"RANDOM", 2, 329, 249, 4, "Random(0,5)"},  // 58
    {"REAL", 1, 208, 202, 1, "real(X)"},  // 59
    {"ROUND", 1, 117, 247, 1, "round(Value)"},  // 60
    {"SIN", 1, 118, 228, 0, "sin(Value)"},  // 61
    {"SINH", 1, 119, 238, 0, "Sinh(Value)"},  // 62
    {"SQRT", 1, 120, 231, 0, "sqrt(Value)"},  // 63
    {"STEP", 1, 121, 247, 10, "step(Value)"},  // 64
    {"STRINGPOS", 2, 255, 249, 2, "STRINGVAL('B',ALPHA$)"},  // 65
    {"STRINGVAL", 1, 257, 247, 6, "stringVal(R$)"},  // 66
    {"STRING$", 1, 254, 247, 7, "String$(31)"},  // 67
    {"SUM", -2, 122, 195, 0, "sum(X[I],I=1,5) or SUM(X[1..5])"},  // 68
    {"TABLERUN#", 0, 123, 32, 0, "TableRUN#"},  // 69
    {"TABLEVALUE", 2, 124, 252, 0, "TableValue(Row,Column)"},  // 70
    {"TAN", 1, 125, 230, 0, "tan(Value)"},  // 71
    {"TANH", 1, 126, 240, 0, "tanh(Value)"},  // 72
    {"TRUNC", 1, 127, 247, 2, "Trunc(Value)"},  // 73
    {"UNITSYSTEM", 1, 128, 248, 0, "UnitSystem('SI')"},  // 74
    {"UPPERCASE$", 1, 258, 247, 12, "Uppercase$(R$)"},  // 75
};

// Template holds the result code: "-1" = the substance name alone, a positive
// number = the substance is followed by the inputs.
const TBuiltinFunctionData kPropertyFunctionData[PropertyFunctionCount] = {
    {"MOLARMASS", 0, 180, 217, 1, "-1"},  // 1
    {"TEMPERATURE", 0, 140, 209, 0, "1"},  // 2
    {"PRESSURE", 0, 136, 210, 0, "2"},  // 3
    {"DENSITY", 0, 142, 223, 0, "15"},  // 4
    {"VOLUME", 0, 141, 214, 0, "6"},  // 5
    {"ENTHALPY", 0, 132, 211, 0, "3"},  // 6
    {"INTENERGY", 0, 135, 212, 0, "4"},  // 7
    {"ENTROPY", 0, 133, 213, 0, "5"},  // 8
    {"QUALITY", 0, 137, 215, 0, "7"},  // 9
    {"CONDUCTIVITY", 0, 130, 216, 3, "10"},  // 10
    {"SPECHEAT", 0, 139, 216, 1, "8"},  // 11
    {"VISCOSITY", 0, 144, 216, 2, "9"},  // 12
    {"WETBULB", 0, 143, 219, 0, "11"},  // 13
    {"DEWPOINT", 0, 131, 220, 0, "12"},  // 14
    {"HUMRAT", 0, 134, 221, 0, "13"},  // 15
    {"RELHUM", 0, 138, 222, 0, "14"},  // 16
    {"T_CRIT", 0, 198, 217, 2, "-1"},  // 17
    {"P_CRIT", 0, 199, 217, 3, "-1"},  // 18
    {"V_CRIT", 0, 200, 217, 4, "-1"},  // 19
    {"ISIDEALGAS", 0, 327, 217, 5, "-1"},  // 20
    {"PRANDTL", 0, 326, 216, 4, "8"},  // 21
    {"ISENTROPICINDEX", 0, 328, 216, 5, "8"},  // 22
    {"SURFACETENSION", 0, 333, 216, 6, "16"},  // 23
    {"VOLEXPCOEF", 0, 347, 216, 7, "8"},  // 24
};

const char* const kUnitSystemKeywords[UnitSystemKeywordCount] = {
    "SI", "EN", "MA", "MO", "DE", "RA", "KP", "BA", "PS", "AT", "C", "K", "F", "R"};

// The records live for the whole run once built; a static store serves.
std::array<TBuiltinFunction, BuiltinFunctionCount> BuiltinFunctionStore;
std::array<TBuiltinFunction, PropertyFunctionCount> PropertyFunctionStore;

void FillRecord(TBuiltinFunction& record, const TBuiltinFunctionData& data) {
    record = TBuiltinFunction{};
    record.Name = CutCopy(data.Name, BuiltinNameMax);
    record.ArgCount = data.ArgCount;
    record.Opcode = data.Opcode;
    record.SubOpcode = data.SubOpcode;
    record.Template = CutCopy(data.Template, BuiltinTemplateMax);
    record.HelpId = data.HelpId;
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
        FillRecord(record, kBuiltinFunctionData[i - 1]);
        BuiltinFunctions[i] = &record;
        // After the last function of a letter, the letters up to and including the
        // next used one start at the next function (76 after the last).
        char letter = FirstLetter(UpperCaseAscii(record.Name));
        char nextLetter = i < BuiltinFunctionCount
                              ? FirstLetter(UpperCaseAscii(kBuiltinFunctionData[i].Name))
                              : static_cast<char>('Z' + 1);
        if (nextLetter != letter && letter >= 'A' && letter <= 'Z') {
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
        FillRecord(record, kPropertyFunctionData[i - 1]);
        record.Name = UpperCaseAscii(record.Name);
        record.UpperName = record.Name;
        PropertyFunctions[i] = &record;
    }
}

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
    std::string upper = UpperCaseAscii(name);
    char letter = FirstLetter(upper);
    if (letter < 'A' || letter > 'Z') return 0;
    int first = BuiltinIndex[letter - 'A'];
    int end = letter == 'Z' ? BuiltinFunctionCount + 1 : BuiltinIndex[letter - 'A' + 1];
    if (first < 1) return 0;  // table not built
    for (int i = first; i < end && i <= BuiltinFunctionCount; ++i) {
        if (BuiltinFunctions[i] && BuiltinFunctions[i]->UpperName == upper) return i;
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
    switch (opcode) {
        case 198: case 233: case 234: case 241: case 244: case 245: case 246: case 251:
            return true;
        default:
            return false;
    }
}

}  // namespace qel
