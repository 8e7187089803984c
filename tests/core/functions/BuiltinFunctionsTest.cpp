/*
 * Checks the records built from the rows of built-in and property functions, and the searches by
 * name that run over them. The fixture builds both tables before a test and frees them after it,
 * so the tests read the shared arrays BuiltinFunctions, PropertyFunctions and BuiltinIndex
 * directly. Place and PropertyPlace work out a function's expected number from the rows
 * themselves, and the tests compare the searches and the first-letter index with that number.
 * Numbers start at 1, which leaves 0 to mean that a name was not found.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include "core/functions/BuiltinFunctions.h"
#include "core/functions/Substances.h"
#include "support/QelTest.h"

namespace qel {
namespace {

// The tables are global, so they are built afresh for a test and released after it; otherwise one
// test could pass on records another had left behind.
class BuiltinFunctionsTest : public test::QelTest {
protected:
    void SetUp() override {
        QelTest::SetUp();
        BuildBuiltinFunctionTable();
        BuildPropertyFunctionTable();
    }
    // Also runs after the test that frees the tables itself and refills them through the substance
    // table, so freeing must work whichever way they were filled.
    void TearDown() override {
        FreeBuiltinFunctionTables();
        QelTest::TearDown();
    }
};

// A function's number is its place among the rows, from 1; 0 when no row has the name.
int Place(const char* name) {
    // The comparison is exact, so callers must spell a name as its row does: "Duplicate" has a
    // place, "DUPLICATE" gives 0. Row 0 gives 1, in step with BuiltinFunctions, whose entry 0
    // stays null.
    for (std::size_t i = 0; i < std::size(BuiltinFunctionRows); ++i)
        if (std::string(BuiltinFunctionRows[i].Name) == name) return static_cast<int>(i) + 1;
    return 0;
}
// Counts the property rows on their own, again from 1, so a number means something only together
// with the table it came from.
int PropertyPlace(const char* name) {
    for (std::size_t i = 0; i < std::size(PropertyFunctionRows); ++i)
        if (std::string(PropertyFunctionRows[i].Name) == name) return static_cast<int>(i) + 1;
    return 0;
}

// The first number of each letter: that of the first function whose name begins with
// the letter or a later one, or one past the last function.
int FirstAtOrAfter(char letter) {
    // Gives the right answer only while the records are in order of first letter. No name begins
    // with G or H, so for 'G' the loop runs on to IF.
    for (int i = 1; i <= BuiltinFunctionCount; ++i)
        if (BuiltinFunctions[i]->UpperName[0] >= letter) return i;
    // For a letter after the last function's, this equals the end that the range test uses for Z,
    // which makes that letter's range empty.
    return BuiltinFunctionCount + 1;
}

// The expected contents of one record. The name must have the row's own spelling, because Place
// looks it up by exact comparison.
struct FunctionCase {
    const char* name;
    int32_t argCount;
    uint8_t opcode;
    int32_t subOpcode;
    const char* helpPage;
    const char* templ;
};

TEST_F(BuiltinFunctionsTest, RecordsHoldEveryFieldOfTheirRow) {
    // The choice covers opcodes shared by several functions, such as 247 for NTableRows
    // (sub-opcode 13) and UPPERCASE$ (12), names with opcode 0, and the negative argument count of
    // SUM and PRODUCT.
    const FunctionCase cases[] = {
        {"ABS", 1, 232, 0, "builtin-functions.html#abs", "abs(Value)"},
        {"ARRAYELMT", 2, 234, 1, "builtin-functions.html#arrayelmt", "ArrayElmt('X',I)"},
        {"AVERAGE", 2, 233, 3, "builtin-functions.html#average", "Average(Value1,Value2,Value3)"},
        {"CIS", 1, 202, 8, "builtin-functions.html#cis", "cis(Angle) {cos(Angle)+i*sin(Angle)}"},
        {"CONVERT", 2, 201, 0, "builtin-functions.html#convert", "Convert(Btu/hr-ft^2-R,W/m^2-K)"},
        {"DIFFERENTIATE", 3, 241, 6, "builtin-functions.html#differentiate",
         "Differentiate('myFile.lkt','y','x',x=2.34)"},
        {"Duplicate", 0, 0, 0, "language.html#routines", "Duplicate j=1,5"},
        {"IF", 5, 204, 0, "builtin-functions.html#if", "if(A,B,X,Y,Z)"},
        {"NTableRows", 1, 247, 13, "builtin-functions.html#ntablerows", "NTableRows('Lookup')"},
        {"PI", 0, 0, 0, "builtin-functions.html#pi", "pi"},
        {"PRODUCT", -2, 196, 0, "builtin-functions.html#product", "product(X[I],I=1,5)"},
        {"STRINGPOS", 2, 249, 2, "builtin-functions.html#stringpos", "StringPos('B',ALPHA$)"},
        {"SUM", -2, 195, 0, "builtin-functions.html#sum", "sum(X[I],I=1,5)"},
        {"TABLERUN#", 0, 32, 0, "builtin-functions.html#tablerun", "TableRUN#"},
        {"UNITSYSTEM", 1, 248, 0, "builtin-functions.html#unitsystem", "UnitSystem('SI')"},
        {"UPPERCASE$", 1, 247, 12, "builtin-functions.html#uppercase", "Uppercase$(R$)"},
    };
    for (const FunctionCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A misspelt case would give place 0 and so the null entry; the assertion stops the test
        // before it is read.
        ASSERT_NE(Place(c.name), 0);
        const TBuiltinFunction* f = BuiltinFunctions[Place(c.name)];
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->Name, c.name);
        EXPECT_EQ(f->ArgCount, c.argCount);
        EXPECT_EQ(f->Opcode, c.opcode);
        EXPECT_EQ(f->SubOpcode, c.subOpcode);
        EXPECT_EQ(f->HelpPage, c.helpPage);
        EXPECT_EQ(f->Template, c.templ);
    }
}

TEST_F(BuiltinFunctionsTest, EveryEntryIsBuiltWithUpperNameAndFieldLimits) {
    // Entry 0 stays empty so that a search can return 0 for "not found" without naming a function.
    EXPECT_EQ(BuiltinFunctions[0], nullptr);
    for (int i = 1; i <= BuiltinFunctionCount; ++i) {
        const TBuiltinFunction* f = BuiltinFunctions[i];
        ASSERT_NE(f, nullptr) << i;
        EXPECT_EQ(f->UpperName, UpperCaseAscii(f->Name)) << i;
        // Measured on the built record, not on the row. DIFFERENTIATE, for example, has 13
        // characters and a template of 42.
        EXPECT_LE(f->Name.size(), 15u) << i;
        EXPECT_LE(f->Template.size(), 55u) << i;
        // All capitals except the two names the user sees in mixed case.
        if (f->Name != "Duplicate" && f->Name != "NTableRows") {
            EXPECT_EQ(f->Name, f->UpperName) << i;
        }
    }
}

TEST_F(BuiltinFunctionsTest, FirstLetterIndexPointsAtTheFirstFunctionOfEachLetter) {
    for (int i = 0; i < 26; ++i) EXPECT_EQ(BuiltinIndex[i], FirstAtOrAfter(static_cast<char>('A' + i))) << "entry " << i;
    // The entry after Z holds 0, not an end position, so code that takes a letter's end from the
    // next entry has to treat Z apart.
    EXPECT_EQ(BuiltinIndex[26], 0);
    // Spot values: letters with no function point at the next letter's first.
    EXPECT_EQ(BuiltinIndex[0], 1);
    // With no function under G or H, the entry for G already holds the number of the first
    // function under I.
    EXPECT_EQ(BuiltinIndex['G' - 'A'], Place("IF"));
    // Equal neighbours mean an empty range: Q starts where R starts.
    EXPECT_EQ(BuiltinIndex['Q' - 'A'], BuiltinIndex['R' - 'A']);
}

TEST_F(BuiltinFunctionsTest, FirstLetterIndexRangesHoldExactlyTheFunctionsOfThatLetter) {
    for (int letter = 0; letter < 26; ++letter) {
        // A range runs up to, but not including, the next letter's first function. Z ends one past
        // the last function, because entry 26 is 0 and would leave its range empty.
        int end = letter == 25 ? BuiltinFunctionCount + 1 : BuiltinIndex[letter + 1];
        for (int i = BuiltinIndex[letter]; i < end; ++i) {
            EXPECT_EQ(BuiltinFunctions[i]->UpperName[0], 'A' + letter) << BuiltinFunctions[i]->Name;
        }
    }
    // Every function lies in its letter's range.
    for (int i = 1; i <= BuiltinFunctionCount; ++i) {
        // The loop above would still pass if a function lay outside its letter's range, so here
        // each function is checked against the range of its own letter. This needs names that
        // begin with A to Z, or the subtraction would leave the index.
        int letter = BuiltinFunctions[i]->UpperName[0] - 'A';
        int end = letter == 25 ? BuiltinFunctionCount + 1 : BuiltinIndex[letter + 1];
        EXPECT_GE(i, BuiltinIndex[letter]);
        EXPECT_LT(i, end);
    }
}

TEST_F(BuiltinFunctionsTest, PiCarriesTheTwelveDigitDecimalValue) {
    const TBuiltinFunction* pi = BuiltinFunctions[Place("PI")];
    // The comparison is exact. The stored value is the rounded decimal, about 2.1e-13 above true
    // pi, and the next check makes sure nobody replaces it with the more precise constant.
    EXPECT_EQ(pi->Value, 3.14159265359L);
    EXPECT_NE(pi->Value, 3.14159265358979323846L);
    EXPECT_EQ(pi->Template, "pi");
    // A function that is not a constant carries 0 in Value.
    EXPECT_EQ(BuiltinFunctions[1]->Value, 0.0L);
}

TEST_F(BuiltinFunctionsTest, MixedCaseNamesAreFoundInAnyCase) {
    // The record's own name is in mixed case, so the search has to compare upper-case forms on
    // both sides.
    for (const char* name : {"Duplicate", "DUPLICATE", "duplicate", "dUpLiCaTe"})
        EXPECT_EQ(FindBuiltinFunction(name, true), Place("Duplicate")) << name;
    for (const char* name : {"NTableRows", "NTABLEROWS", "ntablerows"})
        EXPECT_EQ(FindBuiltinFunction(name, true), Place("NTableRows")) << name;
    EXPECT_EQ(FindBuiltinFunction("sqrt", true), Place("SQRT"));
}

TEST_F(BuiltinFunctionsTest, NamesWithoutCandidatesAreNotFound) {
    // The names miss in different ways: G and H have empty ranges, '1' and '$' come before 'A' and
    // '_' after 'Z' so they have no index entry, the empty name has no first letter, and ABSX and
    // AB are one character longer and shorter than ABS.
    for (const char* name : {"FOO", "GAMMA", "HYPOT", "JX", "KX", "OMEGA", "QX", "VAL", "WORD", "XOR",
                             "YIELD", "ZETA", "1ABS", "_ABS", "$ABS", "", "ABSX", "AB"}) {
        EXPECT_EQ(FindBuiltinFunction(name, true), 0) << name;
    }
}

TEST_F(BuiltinFunctionsTest, OnlyPiIsFoundWithoutParenthesis) {
    // The second argument tells whether a parenthesis follows the name. Without one, ABS must stay
    // free to be read as something other than a function call.
    EXPECT_EQ(FindBuiltinFunction("PI", false), Place("PI"));
    EXPECT_EQ(FindBuiltinFunction("pi", false), Place("PI"));
    EXPECT_EQ(FindBuiltinFunction("pi", true), Place("PI"));
    EXPECT_EQ(FindBuiltinFunction("ABS", false), 0);
    // Taking no arguments is not enough to be found without a parenthesis: TABLERUN# has an
    // argument count of 0, as PI has, and is still refused.
    EXPECT_EQ(FindBuiltinFunction("TABLERUN#", false), 0);
    EXPECT_EQ(FindBuiltinFunction("ABS", true), Place("ABS"));
}

TEST_F(BuiltinFunctionsTest, LookupFollowsTableOrderWithinALetter) {
    // '$' sorts before the letters, yet LOOKUP$ROW follows LOOKUPROW, and STRING$ follows
    // STRINGVAL. Names under one letter are therefore not in byte order, and a search must not
    // rely on that, for instance by halving the range.
    EXPECT_EQ(Place("LOOKUP$ROW"), Place("LOOKUPROW") + 1);
    EXPECT_EQ(FindBuiltinFunction("LOOKUPROW", true), Place("LOOKUPROW"));
    EXPECT_EQ(FindBuiltinFunction("lookup$row", true), Place("LOOKUP$ROW"));
    EXPECT_EQ(Place("STRING$"), Place("STRINGVAL") + 1);
    EXPECT_EQ(FindBuiltinFunction("STRINGVAL", true), Place("STRINGVAL"));
    EXPECT_EQ(FindBuiltinFunction("STRING$", true), Place("STRING$"));
    EXPECT_EQ(FindBuiltinFunction("Uppercase$", true), Place("UPPERCASE$"));
}

TEST_F(BuiltinFunctionsTest, SharedOpcodesAndHelpTopics) {
    // The search result is used as an index at once, which works only for names known to be in the
    // table; 0 would pick the null entry.
    const TBuiltinFunction* interpolate = BuiltinFunctions[FindBuiltinFunction("INTERPOLATE", true)];
    const TBuiltinFunction* interpolate3 = BuiltinFunctions[FindBuiltinFunction("INTERPOLATE3", true)];
    EXPECT_EQ(interpolate->Opcode, 241);
    EXPECT_EQ(interpolate3->Opcode, 241);
    EXPECT_EQ(interpolate->SubOpcode, 3);
    EXPECT_EQ(interpolate3->SubOpcode, 3);
    const TBuiltinFunction* row = BuiltinFunctions[FindBuiltinFunction("LOOKUPROW", true)];
    const TBuiltinFunction* rowString = BuiltinFunctions[FindBuiltinFunction("LOOKUP$ROW", true)];
    EXPECT_EQ(row->HelpPage, "builtin-functions.html#lookuprow");
    // The two names open the same help section but remain two functions, told apart by the
    // sub-opcodes 1 and 2 below.
    EXPECT_EQ(rowString->HelpPage, row->HelpPage);
    EXPECT_EQ(row->SubOpcode, 1);
    EXPECT_EQ(rowString->SubOpcode, 2);
}

TEST_F(BuiltinFunctionsTest, UnitSystemKeywordsByFirstTwoCharacters) {
    struct Case { const char* argument; int32_t keyword; };
    // The result is the keyword's number, from 1, or 0 for no match and for an empty argument.
    // "english" matches by its first two letters, while "Celsius" gives 0 because "CE" is not the
    // one-letter keyword C.
    const Case cases[] = {{"SI", 1},  {"english", 2}, {"Mass", 3}, {"molar", 4}, {"deg", 5},
                          {"rad", 6}, {"kPa", 7},     {"bar", 8},  {"psia", 9},  {"atm", 10},
                          {"C", 11},  {"k", 12},      {"F", 13},   {"R", 14},    {"Celsius", 0},
                          {"XY", 0},  {"", 0}};
    for (const Case& c : cases) EXPECT_EQ(FindUnitSystemKeyword(c.argument), c.keyword) << c.argument;
    // The keyword array is numbered as the results are, so a result can be used as its index.
    EXPECT_EQ(UnitSystemKeywords[1], "SI");
    EXPECT_EQ(UnitSystemKeywords[14], "R");
}

// The expected contents of one property function's record; resultCode is compared with Template,
// which holds a number as text here and not a sample call.
struct PropertyCase {
    const char* name;
    uint8_t opcode;
    int32_t subOpcode;
    const char* helpPage;
    const char* resultCode;
};

TEST_F(BuiltinFunctionsTest, PropertyFunctionsHoldTheirRows) {
    const PropertyCase cases[] = {
        {"MOLARMASS", 217, 1, "fluids.html#molarmass", "-1"},
        {"TEMPERATURE", 209, 0, "fluids.html#temperature", "1"},
        {"DENSITY", 223, 0, "fluids.html#density", "15"},
        {"CONDUCTIVITY", 216, 3, "fluids.html#conductivity", "10"},
        {"RELHUM", 222, 0, "fluids.html#relhum", "14"},
        {"T_CRIT", 217, 2, "fluids.html#t-crit", "-1"},
        {"ISIDEALGAS", 217, 5, "fluids.html#isidealgas", "-1"},
        {"ISENTROPICINDEX", 216, 5, "fluids.html#isentropicindex", "8"},
        {"SURFACETENSION", 216, 6, "fluids.html#surfacetension", "16"},
        {"VOLEXPCOEF", 216, 7, "fluids.html#volexpcoef", "8"},
    };
    EXPECT_EQ(PropertyFunctions[0], nullptr);
    // Asserted for the whole table first, because the last loop of this test reads each entry
    // without a check.
    for (int i = 1; i <= PropertyFunctionCount; ++i) ASSERT_NE(PropertyFunctions[i], nullptr) << i;
    for (const PropertyCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(PropertyPlace(c.name), 0);
        const TBuiltinFunction* f = PropertyFunctions[PropertyPlace(c.name)];
        EXPECT_EQ(f->Name, c.name);
        EXPECT_EQ(f->Opcode, c.opcode);
        EXPECT_EQ(f->SubOpcode, c.subOpcode);
        EXPECT_EQ(f->HelpPage, c.helpPage);
        EXPECT_EQ(f->Template, c.resultCode);
    }
    // The compiler uses only the sign: the functions of the substance alone.
    for (int i = 1; i <= PropertyFunctionCount; ++i) {
        // A negative code marks a function that depends on the substance alone, and these are
        // exactly the ones with opcode 217: MOLARMASS has "-1" and 217, DENSITY has "15" and 223.
        // The conversion throws if a template is not a number.
        bool substanceOnly = std::stoi(PropertyFunctions[i]->Template) < 0;
        EXPECT_EQ(substanceOnly, PropertyFunctions[i]->Opcode == 217) << PropertyFunctions[i]->Name;
    }
}

TEST_F(BuiltinFunctionsTest, PropertyFunctionsAreFoundInAnyCase) {
    EXPECT_EQ(FindPropertyFunction("Enthalpy"), PropertyPlace("ENTHALPY"));
    EXPECT_EQ(FindPropertyFunction("v_crit"), PropertyPlace("V_CRIT"));
    EXPECT_EQ(FindPropertyFunction("Enthalpie"), 0);
}

TEST_F(BuiltinFunctionsTest, SubstanceTableBuildFillsPropertyFunctions) {
    // SetUp has already filled the tables; without this the checks below would pass on its records
    // even if the substance table built none.
    FreeBuiltinFunctionTables();
    platform_.programFolder = test::MakeTempFolder();
    BuildSubstanceTable();
    ASSERT_NE(PropertyFunctions[PropertyPlace("VOLEXPCOEF")], nullptr);
    EXPECT_EQ(PropertyFunctions[PropertyPlace("VOLEXPCOEF")]->Name, "VOLEXPCOEF");
    EXPECT_NE(PropertyFunctions[PropertyFunctionCount], nullptr);
    // The fixture frees the function tables but not the substance table, so the test has to do it.
    FreeSubstanceTable();
}

TEST_F(BuiltinFunctionsTest, RoutineNamesThatAreFunctionNamesAreReserved) {
    // Names from both tables are reserved, in any letter case, and so is pi, which needs no
    // parenthesis. A substance name such as Steam is not.
    for (const char* name : {"ABS", "sqrt", "NTABLEROWS", "Duplicate", "Enthalpy", "P_CRIT", "pi"})
        EXPECT_TRUE(IsReservedFunctionName(name)) << name;
    for (const char* name : {"MyFunc", "ABSX", "Steam"}) EXPECT_FALSE(IsReservedFunctionName(name)) << name;
}

TEST_F(BuiltinFunctionsTest, UpperCasingLeavesNonAsciiBytesAlone) {
    // The byte \xe9 lies outside ASCII and must come through unchanged, while the letters around
    // it are raised.
    EXPECT_EQ(UpperCaseAscii("r134a_\xe9t\xe9"), "R134A_\xe9T\xe9");
}

}  // namespace
}  // namespace qel
