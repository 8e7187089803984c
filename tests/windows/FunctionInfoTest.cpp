// The Function Information dialog's lists, examples and help requests.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include "core/compiler/CharacterSets.h"
#include "core/functions/BuiltinFunctionRows.h"
#include "core/functions/Substances.h"
#include "core/help/HelpTopics.h"
#include "core/libraries/ExternalRoutines.h"
#include "core/libraries/LibraryLoader.h"
#include "core/text/TextCase.h"
#include "support/HelpPlaces.h"
#include "support/LookupTableFixture.h"
#include "support/SolvedTextTest.h"
#include "tables/LookupTableFiles.h"
#include "tables/OpenTables.h"
#include "windows/FunctionInfo.h"

namespace qel::test {
namespace {

class FunctionInfoTest : public SolvedTextTest {
protected:
    void SetUp() override {
        SolvedTextTest::SetUp();
        info_.Reset();
    }
    void TearDown() override {
        BuildCharacterSets('.');
        FreeExternalRoutines();
        SolvedTextTest::TearDown();
    }
    // The row whose name begins with prefix, or -1.
    static int32_t RowOf(const std::vector<std::string>& names, const std::string& prefix) {
        const auto found = std::find_if(names.begin(), names.end(),
                                        [&](const std::string& n) { return n.rfind(prefix, 0) == 0; });
        return found == names.end() ? -1 : static_cast<int32_t>(found - names.begin());
    }
    std::string PropertyExample(const std::string& function, const std::string& substance) {
        info_.ShowCategory(fcThermo);
        info_.SelectRow(RowOf(info_.Names(), function + " "));
        info_.SelectSubstance(RowOf(info_.SubstanceNames(), substance));
        return info_.Example();
    }
    FunctionInfo info_;
};

TEST_F(FunctionInfoTest, PropertyUnitsFollowTheUnitSettings) {
    struct Case {
        uint8_t english, molar, absolute, pressure;
        int32_t number;
        const char* units;
    };
    const Case cases[] = {
        {0, 0, 0, 0, 2, "[C]"},      {0, 0, 0, 0, 3, "[kPa]"},      {0, 0, 1, 0, 2, "[K]"},
        {0, 0, 0, 1, 18, "[bar]"},   {1, 0, 1, 0, 2, "[R]"},        {1, 0, 0, 0, 14, "[F]"},
        {1, 0, 0, 1, 3, "[atm]"},    {1, 0, 0, 0, 3, "[psia]"},     {0, 1, 0, 0, 6, "[kJ/kmol]"},
        {1, 1, 0, 0, 8, "[Btu/lbmol-R]"}, {0, 0, 0, 0, 5, "[m3/kg]"}, {1, 0, 0, 0, 12, "[lbm/ft-hr]"},
        {0, 0, 0, 0, 9, "[ ]"},      {1, 0, 0, 0, 24, "[1/R]"},     {0, 1, 0, 0, 1, "[kg/kmol]"},
    };
    for (const Case& c : cases) {
        UnitSettings.UnitSystem = c.english;
        UnitSettings.MolarBasis = c.molar;
        UnitSettings.AbsoluteTemperature = c.absolute;
        UnitSettings.PressureUnit = c.pressure;
        EXPECT_EQ(PropFuncUnits(c.number), c.units) << "function " << c.number << " english " << int(c.english);
    }
    // The list shows them after the names.
    UnitSettings = TUnitSettings{};
    info_.ShowCategory(fcThermo);
    EXPECT_GE(RowOf(info_.Names(), "TEMPERATURE [C]"), 0);
    EXPECT_GE(RowOf(info_.Names(), "PRESSURE [kPa]"), 0);
}

TEST_F(FunctionInfoTest, PropertyExamplesTakeTheirTailByPropertyAndKindOfSubstance) {
    struct Case {
        const char* function;
        const char* substance;
        const char* example;
    };
    const Case cases[] = {
        {"ENTHALPY", "Steam", "ENTHALPY(Steam,T=T1,P=P1)"},
        {"ENTHALPY", "Air", "ENTHALPY(Air,T=T1)"},
        {"ENTHALPY", "AirH2O", "ENTHALPY(AirH2O,T=T1,P=P1,w=w1)"},
        {"QUALITY", "Air", "not applicable"},
        {"QUALITY", "Steam", "QUALITY(Steam,h=h1,P=P1)"},
        {"MOLARMASS", "N2", "MOLARMASS(N2)"},
        {"WETBULB", "AirH2O", "WETBULB(AirH2O,T=T1,P=P1,R=RH1)"},
        {"SURFACETENSION", "Steam", "SURFACETENSION(Steam,T=T1)"},
    };
    for (const Case& c : cases) EXPECT_EQ(PropertyExample(c.function, c.substance), c.example);
    // With a decimal comma the arguments are separated by ";".
    BuildCharacterSets(',');
    EXPECT_EQ(PropertyExample("ENTHALPY", "Steam"), "ENTHALPY(Steam;T=T1;P=P1)");
}

// Every property function's example for every substance is what a user pastes: it
// compiles as it stands (its state variables left to their guesses), or the dialog
// says that the function does not apply to the substance. A pair whose substance's
// model has no such property (Air's critical point, moist air's molar mass and
// Prandtl number) says so instead of showing a call that cannot compile.
TEST_F(FunctionInfoTest, EveryPropertyExampleCompilesOrSaysItDoesNotApply) {
    info_.ShowCategory(fcThermo);
    const std::vector<std::string> functions = info_.Names();
    const std::vector<std::string> substances = info_.SubstanceNames();
    int compiled = 0, refused = 0;
    for (std::size_t f = 0; f < functions.size(); ++f) {
        for (std::size_t s = 0; s < substances.size(); ++s) {
            info_.ShowCategory(fcThermo);
            info_.SelectRow(static_cast<int32_t>(f));
            info_.SelectSubstance(static_cast<int32_t>(s));
            const std::string example = info_.Example();
            SCOPED_TRACE(functions[f] + " of " + substances[s] + ": " + example);
            ASSERT_FALSE(example.empty());
            if (example == "not applicable") {
                ++refused;
                continue;
            }
            Solve(Text({"y = " + example}), TCompileIntent::CompileOnly);
            EXPECT_EQ(ErrorCode, 0) << LoadMessageText(ErrorCode);
            ++compiled;
        }
    }
    EXPECT_GT(compiled, refused);
    const struct {
        const char* function;
        const char* substance;
        const char* example;
    } cases[] = {
        {"T_CRIT", "Air", "not applicable"},          {"V_CRIT", "AirH2O", "not applicable"},
        {"MOLARMASS", "AirH2O", "not applicable"},    {"PRANDTL", "AirH2O", "not applicable"},
        {"T_CRIT", "N2", "not applicable"},           {"VISCOSITY", "NO2", "not applicable"},
        {"T_CRIT", "Steam", "T_CRIT(Steam)"},         {"MOLARMASS", "Air", "MOLARMASS(Air)"},
        {"PRANDTL", "Air", "PRANDTL(Air,T=T1)"},
    };
    for (const auto& c : cases) EXPECT_EQ(PropertyExample(c.function, c.substance), c.example);
}

TEST_F(FunctionInfoTest, MathExamplesAreTheTemplatesAndEachCategoryKeepsItsRow) {
    info_.Activate();
    EXPECT_EQ(info_.Category(), fcMath);
    EXPECT_EQ(info_.Names().size(), std::size(BuiltinFunctionRows));
    EXPECT_TRUE(std::is_sorted(info_.Names().begin(), info_.Names().end()));
    EXPECT_EQ(info_.Example(), "");
    info_.SelectRow(RowOf(info_.Names(), "ARCCOS"));
    EXPECT_EQ(info_.Example(), "arccos(Value)");
    EXPECT_FALSE(info_.SubstancesShown());
    // Help of a math function: its own place on the page of the built-in functions;
    // of nothing chosen, the dialog's.
    EXPECT_EQ(info_.HelpFor().kind, FunctionHelpRequest::ProgramHelp);
    EXPECT_EQ(info_.HelpFor().page, "builtin-functions.html#arccos");
    EXPECT_EQ(info_.HelpFor().subject, "ARCCOS");
    info_.ShowCategory(fcThermo);
    EXPECT_TRUE(info_.SubstancesShown());
    EXPECT_EQ(info_.SelectedRow(), -1);
    EXPECT_EQ(info_.HelpFor().page, "function-info.html");
    info_.SelectRow(RowOf(info_.Names(), "ENTHALPY "));
    EXPECT_EQ(info_.HelpFor().page, "fluids.html#enthalpy");
    info_.ShowCategory(fcMath);
    EXPECT_EQ(info_.Example(), "arccos(Value)");
}

// Fluid Info opens the section of the fluids page on the chosen substance's family;
// a user fluid's file names its own description, shown as text instead.
TEST_F(FunctionInfoTest, FluidInfoOpensTheSubstancesFamilyOrShowsAUserFluidsDescription) {
    const std::string folder = MakeTempFolder();
    std::ofstream(folder + "/told.IDG") << "ToldGas|A gas with its own notes\r\n";
    std::ofstream(folder + "/plain.MHE") << "PlainRefrigerant\r\n";
    AddUserSubstanceFile(folder + "/told.IDG");
    AddUserSubstanceFile(folder + "/plain.MHE");
    ASSERT_EQ(ErrorCode, 0) << MessageText;
    struct Case {
        const char* substance;
        FunctionHelpRequest::Kind kind;
        const char* page;
        const char* description;
    };
    const Case cases[] = {
        {"Air", FunctionHelpRequest::ProgramHelp, "fluids.html#ideal-gases", ""},
        {"AirH2O", FunctionHelpRequest::ProgramHelp, "fluids.html#moist-air", ""},
        {"Water", FunctionHelpRequest::ProgramHelp, "fluids.html#water", ""},
        {"Steam_NBS", FunctionHelpRequest::ProgramHelp, "fluids.html#steam", ""},
        {"R134a", FunctionHelpRequest::ProgramHelp, "fluids.html#martin-hou", ""},
        {"R134a_ha", FunctionHelpRequest::ProgramHelp, "fluids.html#high-accuracy", ""},
        {"R744", FunctionHelpRequest::ProgramHelp, "fluids.html#high-accuracy", ""},
        {"ToldGas", FunctionHelpRequest::None, "", "A gas with its own notes"},
        {"PlainRefrigerant", FunctionHelpRequest::None, "", ""},
    };
    info_.ShowCategory(fcThermo);
    const std::vector<std::string> names = info_.SubstanceNames();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.substance);
        const auto row = std::find(names.begin(), names.end(), c.substance);
        ASSERT_NE(row, names.end());
        info_.SelectSubstance(static_cast<int32_t>(row - names.begin()));
        std::string description = "left over";
        const FunctionHelpRequest request = info_.FluidInfoRequest(description);
        EXPECT_EQ(request.kind, c.kind);
        EXPECT_EQ(request.page, c.page);
        EXPECT_EQ(description, c.description);
        if (c.kind == FunctionHelpRequest::ProgramHelp) {
            EXPECT_TRUE(HelpPlaceInstalled(request.page));
        }
    }
    // No substance chosen: nothing to show.
    info_.SelectSubstance(-1);
    std::string description;
    EXPECT_EQ(info_.FluidInfoRequest(description).kind, FunctionHelpRequest::None);
    EXPECT_EQ(description, "");
}

TEST_F(FunctionInfoTest, UserLibraryRoutinesNeedALoadedLibrary) {
    info_.Activate();
    EXPECT_FALSE(info_.CategoryEnabled(fcUserLibrary));
    info_.ShowCategory(fcUserLibrary);
    EXPECT_EQ(info_.Category(), fcMath);
    // The program's own procedures are always there.
    EXPECT_TRUE(info_.CategoryEnabled(fcExternal));
}

// An external function that answers its help mode, and one that answers nothing.
long double HelpfulFunction(unsigned char* text, int32_t, int32_t mode, TExternalArgNode*) {
    if (mode == QelModeHelp) {
        const char example[] = "y = HELPFUL(a, b)";
        text[0] = static_cast<unsigned char>(std::strlen(example));
        std::memcpy(text + 1, example, std::strlen(example));
    }
    return 0;
}
long double SilentFunction(unsigned char*, int32_t, int32_t, TExternalArgNode*) { return 0; }

TEST_F(FunctionInfoTest, ExternalRoutinesAreAskedInTheirHelpMode) {
    auto* silent = new TExternalFunction;
    silent->Next = ExternalFunctions;  // freed with the program's own
    silent->UpperName = "SILENT";
    silent->EntryPoint = SilentFunction;
    auto* helpful = new TExternalFunction;
    helpful->UpperName = "HELPFUL";
    helpful->EntryPoint = HelpfulFunction;
    helpful->HelpFile = "/lib/HELPFUL.HLP";
    helpful->Next = silent;
    ExternalFunctions = helpful;
    info_.Activate();
    ASSERT_TRUE(info_.CategoryEnabled(fcExternal));
    info_.ShowCategory(fcExternal);
    // Functions and procedures together, sorted, the program's own procedures and
    // the routines of the refrigerant library shipped in USERLIB among them.
    std::vector<std::string> expected = {"HELPFUL", "JANAF", "QELREFP6", "SILENT"};
    const auto shipped = [](const std::string& path) { return path.ends_with("/COLDMERE.SO"); };
    for (TExternalFunction* f = ExternalFunctions; f; f = f->Next)
        if (shipped(f->LibraryPath)) expected.push_back(f->UpperName);
    for (TExternalProcedure* p = ExternalProcedures; p; p = p->Next)
        if (shipped(p->LibraryPath)) expected.push_back(p->UpperName);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(info_.Names(), expected);
    EXPECT_EQ(info_.Example(), "There are no external library routines");
    struct Case {
        const char* name;
        const char* example;
    };
    const Case cases[] = {
        {"HELPFUL", "y = HELPFUL(a, b)"},
        {"JANAF", "CALL JANAF('Substance',T:CP,H,S)"},
        // The FORTRAN form has no help mode; a routine that answers nothing neither.
        {"QELREFP6", "no example available"},
        {"SILENT", "no example available"},
    };
    for (const Case& c : cases) {
        info_.SelectRow(RowOf(info_.Names(), c.name));
        EXPECT_EQ(info_.Example(), c.example) << c.name;
    }
    info_.SelectRow(RowOf(info_.Names(), "HELPFUL"));
    EXPECT_EQ(info_.HelpFor().kind, FunctionHelpRequest::HelpWindow);
    EXPECT_EQ(info_.HelpFor().fileName, "/lib/HELPFUL.HLP");
    // With a decimal comma the example's "," become ";".
    BuildCharacterSets(',');
    info_.SelectRow(RowOf(info_.Names(), "HELPFUL"));
    EXPECT_EQ(info_.Example(), "y = HELPFUL(a; b)");
}

TEST_F(FunctionInfoTest, LibraryRoutinesShowTheirHeadingsAndTheirListing) {
    const std::string library = MakeTempFolder() + "/TOOLS.LIB";
    std::ofstream(library, std::ios::binary) << "FUNCTION CUBE(x)\r\n  CUBE := x^3\r\nEND\r\n"
                                                "PROCEDURE SPLIT(a: b, c)\r\n  b := a/2\r\n  c := a/2\r\nEND\r\n";
    LoadUserLibrary(library, false);
    ASSERT_EQ(ErrorCode, 0) << MessageText;
    info_.Activate();
    ASSERT_TRUE(info_.CategoryEnabled(fcUserLibrary));
    info_.ShowCategory(fcUserLibrary);
    EXPECT_EQ(info_.Names(), (std::vector<std::string>{"CUBE", "SPLIT"}));
    info_.SelectRow(0);
    EXPECT_EQ(info_.Example(), "CUBE(x)");
    EXPECT_TRUE(info_.ViewShown());
    EXPECT_EQ(info_.ViewRequest().fileName, library);
    EXPECT_EQ(info_.ViewRequest().showListing, 1);
    // Without a help file of its own the routine's help is the library's listing.
    EXPECT_EQ(info_.HelpFor().showListing, 1);
    EXPECT_EQ(info_.HelpFor().subject, "CUBE");
    info_.SelectRow(1);
    EXPECT_EQ(info_.Example(), "CALL SPLIT(a: b, c)");
}

TEST_F(FunctionInfoTest, PasteReplacesTheSelectionAndKeepsTheClipboard) {
    platform_.clipboard = "the user's own text";
    editor_.SetText("x = 1\r\ny = OLD\r\n");
    editor_.SetSelection(11, 3);  // "OLD"
    PasteFunctionExample(editor_, "ENTHALPY(Steam,T=T1,P=P1)");
    EXPECT_EQ(editor_.Text(), "x = 1\r\ny = ENTHALPY(Steam,T=T1,P=P1)\r\n");
    EXPECT_EQ(editor_.SelectionStart(), 36);
    EXPECT_EQ(editor_.SelectionLength(), 0);
    EXPECT_EQ(platform_.clipboard, "the user's own text");
}

// Each math function's example is what a user pastes into an equation: it calls the
// function it stands beside and compiles as it is (in the statement it can stand in:
// a routine's for RANDOM and ARRAYELMT, a block for DUPLICATE, a text result for a
// name ending in "$"). The lookup-file examples read a file of that name.
TEST_F(FunctionInfoTest, EveryMathExampleCallsItsOwnFunctionAndCompiles) {
    TTableForm& lookup = KeepLabelledLookupTable(4, 2);
    lookup.FindColumn(1)->Name = "x";
    lookup.FindColumn(2)->Name = "y";
    const std::string file = MakeTempFolder() + "/myFile.lkt";
    const std::vector<uint8_t> bytes = LookupTableBinary(lookup);
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
    FreeTableForms();

    info_.Activate();
    ASSERT_EQ(info_.Category(), fcMath);
    const std::vector<std::string> names = info_.Names();
    for (std::size_t row = 0; row < names.size(); ++row) {
        info_.SelectRow(static_cast<int32_t>(row));
        const std::string name = names[row];
        std::string example = info_.Example();
        SCOPED_TRACE(name + ": " + example);
        ASSERT_FALSE(example.empty());
        // The name the example calls: up to its parenthesis or blank.
        const std::string called = UpperCaseAscii(example.substr(0, example.find_first_of("( ")));
        EXPECT_EQ(called, UpperCaseAscii(name));

        const std::size_t quoted = example.find("'myFile.lkt'");
        if (quoted != std::string::npos) example.replace(quoted + 1, 10, file);
        std::string text;
        if (called == "DUPLICATE") {
            text = Text({example, "  z[j] = j", "END"});
        } else if (called == "RANDOM" || called == "ARRAYELMT") {
            text = Text({"FUNCTION f(I)", "  X[1] := 1", "  X[2] := 2", "  f := " + example, "END", "y = f(1)"});
        } else {
            text = Text({(called.back() == '$' ? "y$ = " : "y = ") + example});
        }
        Solve(text, TCompileIntent::CompileOnly);
        EXPECT_EQ(ErrorCode, 0) << LoadMessageText(ErrorCode);
    }
}

}  // namespace
}  // namespace qel::test
