// The table of built-in and property functions holds together: one name per
// function, one compiled form per function, a help page that exists for each, and
// families whose members the compiler and run time can tell apart.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include "core/functions/BuiltinFunctions.h"
#include "core/text/TextCase.h"
#include "support/HelpPlaces.h"
#include "support/QelTest.h"

namespace qel {
namespace {

std::vector<const TBuiltinFunctionRow*> AllRows() {
    std::vector<const TBuiltinFunctionRow*> rows;
    for (const TBuiltinFunctionRow& row : BuiltinFunctionRows) rows.push_back(&row);
    for (const TBuiltinFunctionRow& row : PropertyFunctionRows) rows.push_back(&row);
    return rows;
}

// Listed for help and name checks only: no call compiles to them.
bool Compiled(const TBuiltinFunctionRow& row) {
    return row.Opcode != OpcodeNotCompiled && row.Opcode != OpcodeTableRunListed;
}

TEST(BuiltinFunctionRowsTest, EveryNameIsTakenOnceInAnyLetterCase) {
    std::set<std::string> names;
    for (const TBuiltinFunctionRow* row : AllRows()) {
        EXPECT_TRUE(names.insert(UpperCaseAscii(row->Name)).second) << row->Name;
        EXPECT_LE(std::string(row->Name).size(), BuiltinNameMax) << row->Name;
        EXPECT_LE(std::string(row->Template).size(), BuiltinTemplateMax) << row->Name;
    }
}

TEST(BuiltinFunctionRowsTest, TwoRowsCompileAlikeOnlyAsOneFunctionUnderTwoNames) {
    // INTERPOLATE3 is INTERPOLATE by another name: such rows share their help too.
    std::map<std::pair<TTokenCode, int32_t>, const TBuiltinFunctionRow*> seen;
    for (const TBuiltinFunctionRow* row : AllRows()) {
        if (!Compiled(*row)) continue;
        const auto [at, added] = seen.emplace(std::make_pair(row->Opcode, row->SubOpcode), row);
        if (!added) {
            EXPECT_STREQ(row->HelpPage, at->second->HelpPage) << row->Name << " compiles as " << at->second->Name;
        }
    }
}

TEST(BuiltinFunctionRowsTest, OpcodesAreFunctionCodesAndFamiliesHaveMembers) {
    std::map<TTokenCode, std::set<int32_t>> subsByOpcode;
    for (const TBuiltinFunctionRow& row : BuiltinFunctionRows) {
        if (!Compiled(row)) continue;
        EXPECT_TRUE(IsBuiltinFunctionCode(row.Opcode) || row.Opcode == tkSumBegin || row.Opcode == tkProductBegin)
            << row.Name;
        EXPECT_FALSE(IsUnusedOpcode(row.Opcode)) << row.Name;
        subsByOpcode[row.Opcode].insert(row.SubOpcode);
    }
    for (const TBuiltinFunctionRow& row : PropertyFunctionRows) {
        EXPECT_TRUE(IsPropertyFunctionCode(row.Opcode)) << row.Name;
        subsByOpcode[row.Opcode].insert(row.SubOpcode);
    }
    // An opcode shared by several functions tells them apart by a sub-opcode of 1 or
    // more; a function with an opcode of its own needs none.
    for (const auto& [opcode, subs] : subsByOpcode) {
        if (subs.size() > 1) {
            EXPECT_EQ(subs.count(0), 0u) << "opcode " << opcode;
        }
    }
}

TEST(BuiltinFunctionRowsTest, MembersOfAFamilyTakeTheSameNumberOfArguments) {
    // Run time finds a member's sub-opcode below that many arguments.
    for (const TBuiltinFunctionRow& row : BuiltinFunctionRows) {
        if (!Compiled(row) || CompilerChecksArguments(static_cast<uint8_t>(row.Opcode))) continue;
        EXPECT_EQ(row.ArgCount, FamilyArgumentCount(row.Opcode)) << row.Name;
    }
    for (const TBuiltinFunctionRow& row : BuiltinFunctionRows) {
        if (Compiled(row)) {
            EXPECT_EQ(FindBuiltinRow(row.Opcode, row.SubOpcode)->HelpPage, row.HelpPage) << row.Name;
        }
    }
    EXPECT_EQ(FindBuiltinRow(OpcodeOneArgument, 0), nullptr);
    EXPECT_EQ(FamilyArgumentCount(tkModuleCall), 0);
}

TEST(BuiltinFunctionRowsTest, UnitRulesThatReportNameTheFunction) {
    for (const TBuiltinFunctionRow& row : BuiltinFunctionRows) {
        switch (row.UnitRule) {
        case TUnitRule::PureNumber: case TUnitRule::AngleArgument: case TUnitRule::AngleResult:
        case TUnitRule::Bessel: case TUnitRule::NoDimensions:
            EXPECT_STRNE(row.UnitName, "") << row.Name;
            break;
        default:
            EXPECT_STREQ(row.UnitName, "") << row.Name;
            break;
        }
        EXPECT_NE(row.UnitRule, TUnitRule::Property) << row.Name;
        // Nothing to check where no call is compiled.
        if (!Compiled(row)) {
            EXPECT_EQ(row.UnitRule, TUnitRule::None) << row.Name;
        }
    }
    for (const TBuiltinFunctionRow& row : PropertyFunctionRows) EXPECT_EQ(row.UnitRule, TUnitRule::Property) << row.Name;
}

TEST(BuiltinFunctionRowsTest, EveryFunctionsHelpPageIsInstalledWithItsAnchor) {
    for (const TBuiltinFunctionRow* row : AllRows()) {
        const std::string page = row->HelpPage;
        ASSERT_NE(page.find('#'), std::string::npos) << row->Name << ": " << page;
        EXPECT_TRUE(test::HelpPlaceInstalled(page)) << row->Name << ": " << page;
    }
}

}  // namespace
}  // namespace qel
