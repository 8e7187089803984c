/*
 * Checks how the substance table is filled, numbered, searched and put in alphabetical order.
 * BuildSubstanceTable enters the built-in fluids, then the user files of a library folder, then
 * those of USERLIB in the program folder; AddUserSubstanceFile adds a single file later. Each test
 * works in a temporary program folder and writes or copies its fluid files there. Results are read
 * from the shared Substances, SubstanceCount and FluidInfoFiles, and failures from the error state
 * or the message boxes recorded by the test platform.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <utility>
#include <algorithm>
#include <string>
#include <vector>
#include "core/functions/BuiltinFunctions.h"
#include "core/errors/ErrorState.h"
#include "core/functions/Substances.h"
#include "properties/basic/PropertyCaches.h"
#include "properties/fluids/martinhou/MartinHouCaches.h"
#include "support/QelTest.h"

namespace fs = std::filesystem;

namespace qel {
namespace {

// The substance table, the function tables and both property caches are global, so they are
// emptied around each test to keep one test's fluids out of the next.
class SubstancesTest : public test::QelTest {
protected:
    void SetUp() override {
        QelTest::SetUp();
        programFolder_ = test::MakeTempFolder();
        // Has to be set before a test builds the table, since USERLIB is looked for in this
        // folder.
        platform_.programFolder = programFolder_;
        // The two caches are emptied differently because this one owns its records and must free
        // them, while the ideal-gas cache holds plain pointers that are simply dropped.
        FreeMartinHouCoefficients();
        IdealGasRecordCache.fill(nullptr);
    }
    void TearDown() override {
        FreeSubstanceTable();
        FreeBuiltinFunctionTables();
        FreeMartinHouCoefficients();
        // One test stores the address of a local variable in this cache; clearing it here keeps
        // that pointer from outliving the variable.
        IdealGasRecordCache.fill(nullptr);
        // With an error code, a folder that cannot be removed does not throw out of TearDown, and
        // the base clean-up still runs.
        std::error_code ec;
        fs::remove_all(programFolder_, ec);
        QelTest::TearDown();
    }

    std::string MakeFolder(const std::string& name) {
        std::string folder = programFolder_ + "/" + name;
        fs::create_directories(folder);
        return folder;
    }
    // Returns the full path, ready for AddUserSubstanceFile. The stream is closed as the function
    // returns, so the content is on file before the caller reads it, and an existing file of that
    // name is replaced.
    static std::string WriteFile(const std::string& folder, const std::string& name, const std::string& content) {
        std::string path = folder + "/" + name;
        // Binary mode keeps the bytes as given; the tests depend on exact line ends ("\n", "\r\n",
        // "\r") and on zero bytes.
        std::ofstream out(path, std::ios::binary);
        out << content;
        return path;
    }
    static std::string CopyFixture(const std::string& fixture, const std::string& folder) {
        std::string target = folder + "/" + fixture;
        fs::copy_file(test::TestDataFolder() + "/fluids/" + fixture, target, fs::copy_options::overwrite_existing);
        return target;
    }

    std::string programFolder_;
};

// The numbers user fluids take: after the last built-in.
constexpr int32_t kFirstUser = BuiltinSubstanceCount + 1;

// The sections of the fluids page that built-in substances open as their help.
constexpr const char* kIdeal = "fluids.html#ideal-gases";
constexpr const char* kMoist = "fluids.html#moist-air";
constexpr const char* kWater = "fluids.html#water";
constexpr const char* kSteam = "fluids.html#steam";
constexpr const char* kHigh = "fluids.html#high-accuracy";
constexpr const char* kMH = "fluids.html#martin-hou";

// The expected entry of one built-in. The kind is written as a number, 1 for an ideal gas, 2 for a
// real fluid, 3 for moist air, -2 for high accuracy and 0 for DEFER, so a changed value of the
// named constants shows up here.
struct BuiltinCase {
    int32_t index;
    const char* name;
    int32_t kind;
    const char* helpPage;
};

TEST_F(SubstancesTest, BuiltinSubstancesHaveTheirIndexNameKindAndHelpPage) {
    // Set to something other than 0 to prove that building the table resets it.
    LastStateDataSet = 17;
    BuildSubstanceTable();
    // DEFER sits at index 0 and is not counted, so SubstanceCount is also the index of the last
    // entry.
    EXPECT_EQ(SubstanceCount, BuiltinSubstanceCount);
    EXPECT_EQ(LastStateDataSet, 0);
    const BuiltinCase cases[] = {
        {0, "DEFER", 0, ""},           {1, "Air", 1, kIdeal},         {2, "AirH2O", 3, kMoist},
        {3, "Ammonia", 2, kMH},        {17, "R123", 2, kMH},          {18, "R13", 2, kMH},
        {26, "Steam", 2, kSteam},      {27, "NO", 1, kIdeal},         {28, "Nitrogen", -2, kHigh},
        {30, "Water", 2, kWater},      {33, "Helium", -2, kHigh},     {34, "Ethylene", -2, kHigh},
        {36, "Steam_NBS", 2, kSteam},  {39, "R290", 2, kMH},          {42, "R718", 2, kSteam},
        {47, "R134a_ha", -2, kHigh},   {49, "R23", -2, kHigh},        {56, "Steam_IAPWS", -2, kHigh},
        {60, "IsoPentane", -2, kHigh}, {62, "RC318", -2, kHigh},
    };
    for (const BuiltinCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TSubstanceEntry& e = Substances[c.index];
        EXPECT_EQ(e.Name, c.name);
        EXPECT_EQ(e.UpperName, UpperCaseAscii(c.name));
        EXPECT_EQ(e.Kind, c.kind);
        EXPECT_EQ(e.HelpPage, c.helpPage);
        EXPECT_EQ(e.HelpId, 0);  // no line of the user fluids' descriptions
        EXPECT_TRUE(e.FileName.empty());
        // DEFER is found at 0, so 0 is a valid result of the search; a name that is not found
        // gives -1.
        EXPECT_EQ(FindSubstance(c.name), c.index);
    }
    EXPECT_TRUE(platform_.shownBoxes.empty());
    EXPECT_EQ(ErrorCode, 0);
}

// Models and compiled code store a substance by its number: every built-in given so far
// keeps its number and kind, and opens its family's section of the help. New rows come
// after these.
TEST_F(SubstancesTest, EveryBuiltinKeepsItsNumberKindAndHelpPage) {
    BuildSubstanceTable();
    struct Row {
        const char* name;
        int32_t kind;
        const char* helpPage;
    };
    // In number order, from 0.
    const Row rows[] = {
        {"DEFER", 0, ""},            {"Air", 1, kIdeal},           {"AirH2O", 3, kMoist},       {"Ammonia", 2, kMH},
        {"CH4", 1, kIdeal},          {"C2H6", 1, kIdeal},          {"C3H8", 1, kIdeal},         {"C4H10", 1, kIdeal},
        {"CO", 1, kIdeal},           {"CO2", 1, kIdeal},           {"H2", 1, kIdeal},           {"H2O", 1, kIdeal},
        {"N2", 1, kIdeal},           {"NO2", 1, kIdeal},           {"O2", 1, kIdeal},           {"R11", 2, kMH},
        {"R12", 2, kMH},             {"R123", 2, kMH},             {"R13", 2, kMH},             {"R134a", 2, kMH},
        {"R14", 2, kMH},             {"R22", 2, kMH},              {"R114", 2, kMH},            {"R500", 2, kMH},
        {"R502", 2, kMH},            {"SO2", 1, kIdeal},           {"Steam", 2, kSteam},        {"NO", 1, kIdeal},
        {"Nitrogen", -2, kHigh},     {"CarbonDioxide", -2, kHigh}, {"Water", 2, kWater},        {"Oxygen", -2, kHigh},
        {"Propane", 2, kMH},         {"Helium", -2, kHigh},        {"Ethylene", -2, kHigh},     {"n-Butane", 2, kMH},
        {"Steam_NBS", 2, kSteam},    {"R32", 2, kHigh},            {"R141b", 2, kMH},           {"R290", 2, kMH},
        {"R600", 2, kMH},            {"R717", 2, kMH},             {"R718", 2, kSteam},         {"R744", 2, kHigh},
        {"R407C", 2, kMH},           {"R410A", 2, kMH},            {"R404A", 2, kMH},           {"R134a_ha", -2, kHigh},
        {"Ethane", -2, kHigh},       {"R23", -2, kHigh},           {"Ammonia_ha", -2, kHigh},   {"Methane", -2, kHigh},
        {"Propane_ha", -2, kHigh},   {"Isobutane", -2, kHigh},     {"n-Butane_ha", -2, kHigh},  {"Neon", -2, kHigh},
        {"Steam_IAPWS", -2, kHigh},  {"R22_ha", -2, kHigh},        {"R152a", -2, kHigh},        {"Argon", -2, kHigh},
        {"IsoPentane", -2, kHigh},   {"Propylene", -2, kHigh},     {"RC318", -2, kHigh},
    };
    // At most, not equal: fluids may be appended after these rows without touching the test, but
    // none may be dropped.
    ASSERT_LE(static_cast<int32_t>(std::size(rows)), SubstanceCount + 1);
    for (int32_t number = 0; number < static_cast<int32_t>(std::size(rows)); ++number) {
        const Row& row = rows[number];
        SCOPED_TRACE(row.name);
        // The position in the list is the expected number, so inserting a row anywhere but at the
        // end shifts the ones behind it and fails the test.
        EXPECT_EQ(Substances[number].Name, row.name);
        EXPECT_EQ(Substances[number].Kind, row.kind);
        EXPECT_EQ(Substances[number].HelpPage, row.helpPage);
        EXPECT_EQ(FindSubstance(row.name), number);
    }
}

// Each entry of a built-in is its row of the fluid table, found by its name in any case.
TEST_F(SubstancesTest, EachBuiltinEntryIsItsRowOfTheFluidTable) {
    BuildSubstanceTable();
    // One less than the number of rows, because DEFER has a row but is not counted.
    ASSERT_EQ(SubstanceCount, static_cast<int32_t>(std::size(BuiltinFluids)) - 1);
    const std::set<int32_t> kinds = {skIdealGas, skRealFluid, skHighAccuracy, skMoistAir};
    for (const TBuiltinFluid& row : BuiltinFluids) {
        if (row.Number == fluid::Defer) continue;
        SCOPED_TRACE(row.Name);
        // Looked up by the row's own Number, which ties that field to the index in the substance
        // table.
        const TSubstanceEntry& e = Substances[row.Number];
        EXPECT_EQ(e.Name, row.Name);
        EXPECT_EQ(e.Kind, row.Kind);
        EXPECT_TRUE(kinds.count(e.Kind));
        EXPECT_EQ(e.HelpPage, row.HelpPage);
        EXPECT_EQ(FindSubstance(UpperCaseAscii(row.Name)), row.Number);
    }
}

// The order of the upper-case names byte by byte, a prefix first (Ammonia before
// Ammonia_ha, n-Butane before N2): every position from 1 is taken once, in that order.
void ExpectAlphabeticalOrder(int32_t count) {
    // Works out the expected order independently by sorting the names, then walks the positions
    // and compares. The sort is stable, so equal names would stay in number order. In upper case
    // '-' comes before '2', which puts N-BUTANE ahead of N2.
    std::vector<std::string> byName;
    for (int32_t i = 1; i <= count; ++i) byName.push_back(Substances[i].Name);
    std::stable_sort(byName.begin(), byName.end(), [](const std::string& a, const std::string& b) {
        return UpperCaseAscii(a) < UpperCaseAscii(b);
    });
    std::vector<std::string> got;
    // Goes from position to substance, so a position that is skipped or taken twice also shows as
    // a wrong name.
    for (int32_t pos = 1; pos <= count; ++pos) got.push_back(Substances[SubstanceAtAlphaPosition(pos)].Name);
    EXPECT_EQ(got, byName);
}

TEST_F(SubstancesTest, AlphabeticalPositionsOfTheBuiltins) {
    BuildSubstanceTable();
    ExpectAlphabeticalOrder(SubstanceCount);
    // DEFER has no place in the lists: its position is 0, and positions start at 1.
    EXPECT_EQ(Substances[0].AlphaPosition, 0);
    // A position past the end gives 0, the index of DEFER, and not -1 as a failed name search
    // does.
    EXPECT_EQ(SubstanceAtAlphaPosition(SubstanceCount + 1), 0);
    // Pairs that a new name cannot part: each comes before the other.
    const std::pair<const char*, const char*> before[] = {
        {"Air", "AirH2O"},      {"Ammonia", "Ammonia_ha"}, {"CarbonDioxide", "CH4"}, {"n-Butane_ha", "N2"},
        {"Isobutane", "IsoPentane"}, {"R134a_ha", "R14"},  {"R22_ha", "R23"},        {"Steam_NBS", "Water"},
    };
    for (const auto& [first, second] : before) {
        EXPECT_LT(Substances[FindSubstance(first)].AlphaPosition, Substances[FindSubstance(second)].AlphaPosition)
            << first << " " << second;
    }
    EXPECT_EQ(Substances[FindSubstance("Air")].AlphaPosition, 1);
}

TEST_F(SubstancesTest, RegistersLibraryFolderThenUserLibByExtension) {
    std::string library = MakeFolder("lib");
    std::string userLib = MakeFolder("UserLib");  // found whatever its case
    CopyFixture("blend50.mhe", library);
    CopyFixture("mygas.idg", library);
    CopyFixture("R999.MHE", userLib);
    BuildSubstanceTable(library);

    ASSERT_EQ(SubstanceCount, kFirstUser + 2);
    struct Expected { int32_t index; const char* name; int32_t kind; int32_t helpId; std::string file; };
    // The library folder comes before USERLIB, and its .mhe file before its .idg file. A HelpId of
    // -1 or -2 stands for the first or second entry of FluidInfoFiles, and 0 for a file that names
    // no help.
    const Expected expected[] = {
        {kFirstUser, "Blend50", skRealFluid, -1, library + "/blend50.mhe"},
        {kFirstUser + 1, "MyGas", skIdealGas, -2, library + "/mygas.idg"},
        {kFirstUser + 2, "R999", skRealFluid, 0, userLib + "/R999.MHE"},
    };
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.name);
        // The name comes from the file's first line, not from the file name: blend50.mhe registers
        // as Blend50.
        EXPECT_EQ(Substances[e.index].Name, e.name);
        EXPECT_EQ(Substances[e.index].Kind, e.kind);
        EXPECT_EQ(Substances[e.index].HelpId, e.helpId);
        EXPECT_EQ(Substances[e.index].HelpPage, "");  // no page of the program's help
        EXPECT_EQ(Substances[e.index].FileName, e.file);
        // A newly registered fluid starts without a cached record.
        EXPECT_EQ(Substances[e.index].CachedRecord, nullptr);
        EXPECT_EQ(FindSubstance(UpperCaseAscii(e.name)), e.index);
    }
    EXPECT_EQ(FluidInfoFiles, (std::vector<std::string>{"Blend50 notes.txt", "MyGas.htm"}));
    // Registered at start-up, user fluids take their alphabetical place.
    ExpectAlphabeticalOrder(SubstanceCount);
    const auto alpha = [](const char* name) { return Substances[FindSubstance(name)].AlphaPosition; };
    // These pairs mix user fluids with built-ins on both sides, so user fluids merely appended at
    // the end would fail. R999 precedes RC318 because '9' sorts before 'C'.
    EXPECT_LT(alpha("Argon"), alpha("Blend50"));
    EXPECT_LT(alpha("Blend50"), alpha("C2H6"));
    EXPECT_LT(alpha("Methane"), alpha("MyGas"));
    EXPECT_LT(alpha("MyGas"), alpha("n-Butane"));
    EXPECT_LT(alpha("R999"), alpha("RC318"));
    EXPECT_TRUE(platform_.shownBoxes.empty());
}

TEST_F(SubstancesTest, CtrlHeldCountsButRegistersNothing) {
    std::string library = MakeFolder("lib");
    CopyFixture("blend50.mhe", library);
    CopyFixture("mygas.idg", MakeFolder("USERLIB"));
    // Must be set before the table is built, since the key is read while the user files are being
    // loaded.
    platform_.ctrlDown = true;
    BuildSubstanceTable(library);
    EXPECT_EQ(SubstanceCount, BuiltinSubstanceCount);
    // Starts at -1 so that the 2 below must have been written by the call.
    int16_t count = -1;
    LoadUserPropertyFiles(true, count, library);
    // One file in the library folder and one in USERLIB, both counted although neither is
    // registered.
    EXPECT_EQ(count, 2);
    EXPECT_EQ(SubstanceCount, BuiltinSubstanceCount);
}

TEST_F(SubstancesTest, LibraryFolderThatCannotBeEnteredSuppressesUserLib) {
    CopyFixture("R999.MHE", MakeFolder("USERLIB"));
    // USERLIB holds a valid file, yet nothing is registered: a library folder that cannot be
    // entered ends the loading, and does so without a message.
    BuildSubstanceTable(programFolder_ + "/no such folder");
    EXPECT_EQ(SubstanceCount, BuiltinSubstanceCount);
    EXPECT_TRUE(platform_.shownBoxes.empty());
}

TEST_F(SubstancesTest, MissingUserLibIsSkippedSilently) {
    std::string library = MakeFolder("lib");
    CopyFixture("R999.MHE", library);
    BuildSubstanceTable(library);
    // The library's file is registered although there is no USERLIB folder to go on to.
    EXPECT_EQ(SubstanceCount, kFirstUser);
    EXPECT_TRUE(platform_.shownBoxes.empty());
    EXPECT_EQ(ErrorCode, 0);
}

TEST_F(SubstancesTest, ScanMatchesExtensionsInAnyCaseAndSkipsHiddenFilesAndFolders) {
    std::string userLib = MakeFolder("USERLIB");
    // Two of these entries qualify. The others fail for one reason each: a leading dot, an
    // extension that only begins with MHE, a different extension, and a folder whose name ends in
    // .MHE.
    WriteFile(userLib, "a.Mhe", "GasA\n");
    WriteFile(userLib, "b.IdG", "GasB\n");
    WriteFile(userLib, ".hidden.MHE", "Hidden\n");
    WriteFile(userLib, "c.MHEX", "NotMine\n");
    WriteFile(userLib, "d.txt", "NotMine\n");
    fs::create_directories(userLib + "/folder.MHE");
    BuildSubstanceTable();
    ASSERT_EQ(SubstanceCount, kFirstUser + 1);
    EXPECT_EQ(Substances[kFirstUser].Name, "GasA");
    EXPECT_EQ(Substances[kFirstUser].Kind, skRealFluid);
    EXPECT_EQ(Substances[kFirstUser + 1].Name, "GasB");
    EXPECT_EQ(Substances[kFirstUser + 1].Kind, skIdealGas);
}

TEST_F(SubstancesTest, UserNameEqualToBuiltinIsRegisteredButNeverFound) {
    WriteFile(MakeFolder("USERLIB"), "steam.idg", "STEAM\n");
    BuildSubstanceTable();
    ASSERT_EQ(SubstanceCount, kFirstUser);
    EXPECT_EQ(Substances[kFirstUser].Name, "STEAM");
    // Built-ins have the lower numbers and the search stops at the first match, so the user's
    // STEAM stays hidden behind Steam.
    EXPECT_EQ(FindSubstance("steam"), fluid::Steam);
}

TEST_F(SubstancesTest, FirstLineGivesNameAndHelpReference) {
    struct Case {
        std::string content;
        std::string name;
        int32_t helpId;
        std::string help;
    };
    // Longer than the 255 characters that are read, so the "|" placed after it falls outside.
    const std::string longLine(280, 'X');
    // The name ends at "|" or at the line end, loses its outer blanks and is cut to 30 characters:
    // the 26 letters and "0123" in the first case. The text after "|" becomes the help reference.
    // A line may end in "\n", "\r\n", "\r" or with the file.
    const Case cases[] = {
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789\n", "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123", 0, ""},
        {"Gas1|gas1.hlp\n", "Gas1", -1, "gas1.hlp"},
        {"A name longer than thirty characters|help\n", "A name longer than thirty char", -1, "help"},
        {"Gas2\r\n28.0\r\n", "Gas2", 0, ""},
        {"Gas3\r28.0\r", "Gas3", 0, ""},
        {"Gas4", "Gas4", 0, ""},
        {"  Gas5  | Gas5 help.txt \n", "Gas5", -1, "Gas5 help.txt"},
        // Only 255 characters of the line are read: a "|" beyond them is not seen.
        {longLine + "|help\n", std::string(30, 'X'), 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rebuilt for each case, so the file always takes kFirstUser and FluidInfoFiles holds
        // nothing from the case before.
        BuildSubstanceTable();
        std::string path = WriteFile(programFolder_, "case.IDG", c.content);
        AddUserSubstanceFile(path);
        ASSERT_EQ(ErrorCode, 0);
        ASSERT_EQ(SubstanceCount, kFirstUser);
        EXPECT_EQ(Substances[kFirstUser].Name, c.name);
        EXPECT_EQ(Substances[kFirstUser].UpperName, UpperCaseAscii(c.name));
        EXPECT_EQ(Substances[kFirstUser].HelpId, c.helpId);
        // The reference just added is the last line; without one, the rebuilt list must still be
        // empty.
        if (c.helpId != 0) EXPECT_EQ(FluidInfoFiles.back(), c.help);
        else EXPECT_TRUE(FluidInfoFiles.empty());
    }
}

// Every start reads the first line of each user file: of a file of gigabytes without
// a line end (sparse here) only the start is read, and it registers all the same.
TEST_F(SubstancesTest, OnlyTheStartOfAHugeFileIsRead) {
    const std::string userLib = MakeFolder("USERLIB");
    for (const char* name : {"big.MHE", "big.IDG"}) {
        const std::string path = WriteFile(userLib, name, "BigFluid|big.htm ");
        // Extends the file to 3 GiB, 3 shifted left by 30 bits, with zero bytes after the text.
        // The wide type is needed because the shifted value does not fit a 32-bit int.
        fs::resize_file(path, std::uintmax_t{3} << 30);
    }
    BuildSubstanceTable();
    ASSERT_EQ(ErrorCode, 0) << MessageText;
    ASSERT_EQ(SubstanceCount, kFirstUser + 1);
    EXPECT_EQ(Substances[kFirstUser].Name, "BigFluid");
    EXPECT_EQ(Substances[kFirstUser + 1].Name, "BigFluid");
    // Both files give the same name, so the kind tells them apart: *.MHE is scanned first and
    // takes the lower number.
    EXPECT_EQ(Substances[kFirstUser].Kind, 2);
    EXPECT_EQ(Substances[kFirstUser + 1].Kind, 1);
}

TEST_F(SubstancesTest, HelpReferencesNumberTheirLinesInRegistrationOrder) {
    BuildSubstanceTable();
    AddUserSubstanceFile(WriteFile(programFolder_, "a.IDG", "GasA|a.htm\n"));
    AddUserSubstanceFile(WriteFile(programFolder_, "b.IDG", "GasB\n"));
    AddUserSubstanceFile(WriteFile(programFolder_, "c.IDG", "GasC|c.htm\n"));
    // HelpId is the negative of the line's number in FluidInfoFiles. GasB adds no line, so GasC
    // gets -2 and not -3.
    EXPECT_EQ(Substances[kFirstUser].HelpId, -1);
    EXPECT_EQ(Substances[kFirstUser + 1].HelpId, 0);
    EXPECT_EQ(Substances[kFirstUser + 2].HelpId, -2);
    EXPECT_EQ(FluidInfoFiles, (std::vector<std::string>{"a.htm", "c.htm"}));
}

TEST_F(SubstancesTest, KindFollowsTheExtension) {
    BuildSubstanceTable();
    struct Case { const char* file; int32_t kind; };
    // Only the extension MHE, in any case, makes a real fluid; other files handed over directly
    // are taken as ideal gases. The last one is named "mhe" but has no extension.
    const Case cases[] = {{"x.MHE", skRealFluid}, {"x.mhe", skRealFluid}, {"x.Idg", skIdealGas},
                          {"x.txt", skIdealGas},  {"mhe", skIdealGas}};
    for (const Case& c : cases) {
        AddUserSubstanceFile(WriteFile(programFolder_, c.file, "Fluid\n"));
        ASSERT_EQ(ErrorCode, 0) << c.file;
        // The newest entry is at SubstanceCount. The table is not rebuilt between cases, so it
        // grows by one each time.
        EXPECT_EQ(Substances[SubstanceCount].Kind, c.kind) << c.file;
    }
}

// The built-ins take their numbers out of the 140; the user fluid after the last free
// one is refused.
TEST_F(SubstancesTest, TheUserFluidBeyondTheTableIsRefused) {
    BuildSubstanceTable();
    std::string path = CopyFixture("mygas.idg", programFolder_);
    // Fills exactly the free places: with 62 built-ins, for example, 140 - 62 = 78 files.
    for (int i = 1; i <= MaxSubstanceIndex - BuiltinSubstanceCount; ++i) {
        // The same file can be added again and again, because a repeated name does not stop a
        // registration.
        AddUserSubstanceFile(path);
        ASSERT_EQ(ErrorCode, 0) << "file " << i;
    }
    ASSERT_EQ(SubstanceCount, 140);
    std::string other = WriteFile(programFolder_, "other.MHE", "Other\n");
    AddUserSubstanceFile(other);
    EXPECT_EQ(ErrorCode, ErrTooManySubstances);
    EXPECT_EQ(MessageParams[1], "140");
    EXPECT_EQ(MessageText, "A maximum of 140 substances is supported.  Remove unneeded property files.");
    EXPECT_EQ(SubstanceCount, 140);
    // The refused file must neither raise the count nor overwrite the last entry.
    EXPECT_EQ(Substances[140].Name, "MyGas");
    EXPECT_EQ(FindSubstance("Other"), -1);
}

TEST_F(SubstancesTest, FullTableStopsTheFolderScanWithOneMessage) {
    std::string userLib = MakeFolder("USERLIB");
    // With Zeta these make 81 files, more than the 78 places that 62 built-ins leave, so the scan
    // runs into the limit. Further built-ins only bring it sooner.
    for (int i = 0; i < 80; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "G%02d", i);
        WriteFile(userLib, std::string(name) + ".IDG", std::string(name) + "\n");
    }
    // Its name sorts after the G files, so it can come first only through its extension.
    WriteFile(userLib, "Z.MHE", "Zeta\n");  // *.MHE is scanned first
    BuildSubstanceTable();
    EXPECT_EQ(SubstanceCount, 140);
    EXPECT_EQ(Substances[kFirstUser].Name, "Zeta");
    // G00, G01, ... fill the places after Zeta's.
    const int32_t lastGas = MaxSubstanceIndex - kFirstUser - 1;
    char last[16], refused[16];
    // Zeta takes kFirstUser, so the file Gnn takes kFirstUser + 1 + nn. With 62 built-ins,
    // kFirstUser is 63 and place 140 goes to G76, which makes G77 the first one refused.
    std::snprintf(last, sizeof last, "G%02d", lastGas);
    std::snprintf(refused, sizeof refused, "G%02d", lastGas + 1);
    EXPECT_EQ(Substances[140].Name, last);
    EXPECT_EQ(FindSubstance(refused), -1);
    // Several files are still waiting when the table is full, but the scan stops at the first
    // refusal, so the user sees one box and not one per file.
    ASSERT_EQ(platform_.shownBoxes.size(), 1u);
    EXPECT_EQ(platform_.shownBoxes[0].text,
              "A maximum of 140 substances is supported.  Remove unneeded property files.");
    // The table is complete all the same.
    EXPECT_GT(Substances[140].AlphaPosition, 0);
    // The steps after the scan, sorting and building the property functions, still run when the
    // scan was cut short.
    EXPECT_NE(PropertyFunctions[1], nullptr);
}

TEST_F(SubstancesTest, UnreadableFileIsReportedWithItsIOErrorAndPath) {
    BuildSubstanceTable();
    struct Case { std::string path; const char* code; };
    // A pipe is refused unopened: it would keep the start waiting for a writer.
    const std::string pipe = programFolder_ + "/pipe.IDG";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    // A file or folder that does not exist gives code 2; a folder or a pipe in place of a file
    // gives 5.
    const Case cases[] = {{programFolder_ + "/missing.MHE", "2"},
                          {programFolder_ + "/no folder/x.IDG", "2"},
                          {MakeFolder("dir.MHE"), "5"},
                          {pipe, "5"}};
    for (const Case& c : cases) {
        // Without this, a call that reported nothing would leave the previous case's error to be
        // checked.
        ClearErrorState();
        AddUserSubstanceFile(c.path);
        EXPECT_EQ(ErrorCode, ErrFileRead) << c.path;
        EXPECT_EQ(MessageText, "IO error " + std::string(c.code) + " encountered while trying to read file " + c.path + ".");
        // A file that cannot be read takes no number.
        EXPECT_EQ(SubstanceCount, BuiltinSubstanceCount);
    }
}

TEST_F(SubstancesTest, MalformedFilesAreReportedAndTheValidOnesRegistered) {
    std::string userLib = MakeFolder("USERLIB");
    // The three bad files fail differently: one is empty, one has only blanks before its "|", and
    // one starts with control bytes. Two valid files follow to show that the scan goes on.
    std::string empty = WriteFile(userLib, "A.MHE", "");
    std::string blank = WriteFile(userLib, "B.MHE", "   |help.txt\r\n1.0\r\n");
    // The length is given because the bytes include a zero, at which a plain string literal would
    // end.
    std::string binary = WriteFile(userLib, "C.IDG", std::string("\x01\x02\x00\x7f", 4));
    CopyFixture("R999.MHE", userLib);
    CopyFixture("mygas.idg", userLib);
    BuildSubstanceTable();

    ASSERT_EQ(SubstanceCount, kFirstUser + 1);
    EXPECT_EQ(Substances[kFirstUser].Name, "R999");
    EXPECT_EQ(Substances[kFirstUser + 1].Name, "MyGas");
    EXPECT_EQ(Substances[kFirstUser + 1].HelpId, -1);  // the refused file left no help line behind
    // Each refusal was shown in a box and then cleared, so no error is left pending after the
    // build.
    EXPECT_EQ(ErrorCode, 0);
    ASSERT_EQ(platform_.shownBoxes.size(), 3u);
    const std::string files[] = {empty, blank, binary};
    // The boxes come in scan order: the two .MHE files, then the .IDG file.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(platform_.shownBoxes[i].text, "Error in reading " + files[i] + " on line 1.");
        EXPECT_EQ(platform_.shownBoxes[i].icon, platform::MessageIcon::Error);
    }
}

TEST_F(SubstancesTest, RegistrationEmptiesTheModelCachesOfTheNewIndexOnly) {
    BuildSubstanceTable();
    int marker = 0;
    // The Martin-Hou cache owns its records and is indexed by substance index; the
    // ideal-gas cache from 0 for substance 1.
    MartinHouCoefficientCache[kFirstUser] = new TMartinHouCoefficients{};
    // The cache takes ownership of this record, and TearDown frees it; the pointer is kept only
    // for the comparison below.
    auto* kept = new TMartinHouCoefficients{};
    MartinHouCoefficientCache[kFirstUser + 1] = kept;
    // The address only has to be something other than null; it is never read through. Entry
    // kFirstUser - 1 belongs to substance kFirstUser, and the next entry to the substance after
    // it.
    IdealGasRecordCache[kFirstUser - 1] = &marker;
    IdealGasRecordCache[kFirstUser] = &marker;
    // Registering one file must empty the new number's place in both caches, although the fluid is
    // of one kind: a record left from an earlier holder of that number would otherwise be used for
    // this fluid.
    AddUserSubstanceFile(CopyFixture("R999.MHE", programFolder_));
    ASSERT_EQ(SubstanceCount, kFirstUser);
    EXPECT_EQ(MartinHouCoefficientCache[kFirstUser], nullptr);
    EXPECT_EQ(IdealGasRecordCache[kFirstUser - 1], nullptr);
    // The neighbouring entries must survive, since clearing whole caches would throw away the
    // records of other fluids.
    EXPECT_EQ(MartinHouCoefficientCache[kFirstUser + 1], kept);
    EXPECT_EQ(IdealGasRecordCache[kFirstUser], &marker);
}

TEST_F(SubstancesTest, FileAddedAfterStartUpComesLastInTheLists) {
    CopyFixture("R999.MHE", MakeFolder("USERLIB"));
    BuildSubstanceTable();
    ASSERT_EQ(SubstanceCount, kFirstUser);
    // Remembers the positions given at start-up, DEFER's 0 included, to compare them after the new
    // file is added.
    std::vector<int32_t> before;
    for (int32_t i = 0; i <= SubstanceCount; ++i) before.push_back(Substances[i].AlphaPosition);
    AddUserSubstanceFile(CopyFixture("blend50.mhe", programFolder_));
    ASSERT_EQ(SubstanceCount, kFirstUser + 1);
    // In sorted order Blend50 would stand between Argon and C2H6. Added later, it takes the
    // position equal to its own number, so no other entry has to move.
    EXPECT_EQ(Substances[kFirstUser + 1].AlphaPosition, kFirstUser + 1);
    EXPECT_EQ(SubstanceAtAlphaPosition(kFirstUser + 1), kFirstUser + 1);
    // The start-up entries keep their sorted places.
    for (int32_t i = 0; i <= kFirstUser; ++i) EXPECT_EQ(Substances[i].AlphaPosition, before[i]) << Substances[i].Name;
}

}  // namespace
}  // namespace qel
