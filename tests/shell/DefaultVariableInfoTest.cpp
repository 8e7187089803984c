// Options > Default Info without a display: the first-letter defaults passed on to the
// used variables at OK, the recorded DEFVARINFO lines and their replay, Store, Load
// and Cancel.
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include "core/base/MacroRecorder.h"
#include "core/base/RunState.h"
#include "core/model/ModelStore.h"
#include "core/model/VariableTable.h"
#include "core/settings/DefaultsFile.h"
#include "shell/macros/MacroHost.h"
#include "shell/macros/MacroRun.h"
#include "support/SolvedTextTest.h"
#include "windows/DefaultVariableInfo.h"
#include "windows/DisplayCode.h"

namespace qel {
namespace {

// The defaults table has one row a letter, counted from A = 0, so T is row 19 and P is row 15.
constexpr int32_t RowT = 'T' - 'A';
constexpr int32_t RowP = 'P' - 'A';

// Solves a small model whose variables T_a and tb share row T while P has its own, so a test can
// see which variables a default reaches. The defaults, the macro sink and the recording flag are
// global, so TearDown puts them back for the next test.
class DefaultVariableInfoTest : public test::SolvedTextTest {
protected:
    void SetUp() override {
        SolvedTextTest::SetUp();
        savedDefaults_ = VarDefaults;
        folder_ = test::MakeTempFolder();
        Solve(Text({"T_a = 1", "tb + P = 5", "tb - P = 1"}));
        ASSERT_EQ(ErrorCode, 0);
        CurrentModule = MainModule;
        MacroLineSink = [this](const std::string& line) { recorded_.push_back(line); };
        // Starting from the saved state lets a test see that OK marks the document as changed.
        DocumentSaved = 1;
    }
    void TearDown() override {
        // The sink captures this fixture, so it must be gone before the fixture is destroyed.
        MacroLineSink = nullptr;
        MacroRecording = 0;
        VarDefaults = savedDefaults_;
        SolvedTextTest::TearDown();
    }
    // Returns a reference into the model's own table, so a test can both set up and read back a
    // variable. The name must be one from the solved text.
    static TVariableRecord& Var(const std::string& name) {
        TVariableRecord* v = VariableAt(MainModule, FindVariableIn(MainModule, name));
        EXPECT_NE(v, nullptr) << name;
        return *v;
    }
    std::string Path(const std::string& name) const { return folder_ + "/" + name; }

    TVarDefaultsTable savedDefaults_;
    std::string folder_;
    std::vector<std::string> recorded_;
};

// The default guess of T set to 300 sets the guess of every used T and t variable,
// whatever it was; parts of the default that did not change stay as each variable
// has them, and other letters are untouched.
TEST_F(DefaultVariableInfoTest, OkPassesTheChangedPartsToTheVariablesOfTheLetter) {
    Var("T_a").Guess = 7;
    Var("T_a").Lower = -5;
    Var("P").Guess = 2;
    MacroRecording = 1;
    DefaultVariableInfo info;
    info.SetValueText(RowT, dcGuess, "300");
    // The kind is set before the digits because digits are not accepted while the kind is
    // automatic.
    info.SetKind(RowT, FormatFixed);
    info.SetDigits(RowT, 2);
    info.SetUnits(RowT, "K");
    ASSERT_TRUE(info.Ok());
    for (const char* name : {"T_a", "tb"}) {
        EXPECT_EQ(Var(name).Guess, 300) << name;
        EXPECT_EQ(Var(name).Format.Kind, FormatFixed) << name;
        EXPECT_EQ(Var(name).Format.Digits, 2) << name;
        EXPECT_EQ(Var(name).Units, "K") << name;
    }
    EXPECT_EQ(Var("T_a").Lower, -5);
    EXPECT_EQ(Var("P").Guess, 2);
    EXPECT_EQ(Var("P").Units, "");
    EXPECT_EQ(DocumentSaved, 0);
    // All changes of one letter go into a single line, and the comparison includes its exact
    // spacing. F2 stands for the fixed kind with 2 digits.
    EXPECT_EQ(recorded_, std::vector<std::string>{"DEFVARINFO T  GUESS=300   DISPLAY=F2  UNITS='K'"});
}

TEST_F(DefaultVariableInfoTest, TheMacroLineNamesOnlyWhatChanged) {
    const TVarDefaults was;
    struct Case {
        void (*change)(TVarDefaults&);
        const char* line;
    } cases[] = {
        {[](TVarDefaults&) {}, ""},
        {[](TVarDefaults& d) { d.Lower = 0; }, "DEFVARINFO P  LOWER=0"},
        {[](TVarDefaults& d) { d.Upper = 1500; }, "DEFVARINFO P  UPPER=1500"},
        {[](TVarDefaults& d) { d.Format = {DefaultKindHidden, 4}; }, "DEFVARINFO P   DISPLAY=H0"},
        {[](TVarDefaults& d) { d.Format = {FormatExponential, 3}; }, "DEFVARINFO P   DISPLAY=E3"},
        {[](TVarDefaults& d) { d.Format.Digits = 6; }, "DEFVARINFO P   DISPLAY=A6"},
        {[](TVarDefaults& d) { d.Units = "kPa"; }, "DEFVARINFO P  UNITS='kPa'"},
    };
    // Each case starts from a fresh copy of the unchanged record, so changes do not add up. A
    // record without changes gives an empty line, the hidden kind writes H0 although its digits
    // are 4, and a change of the digits alone still names the kind, as in A6.
    for (const Case& c : cases) {
        TVarDefaults now = was;
        c.change(now);
        EXPECT_EQ(DefVarInfoMacroLine('P', was, now), c.line);
    }
}

// The recorded lines set the same defaults when a macro runs them.
TEST_F(DefaultVariableInfoTest, RecordedLinesReplayToTheSameDefaults) {
    MacroRecording = 1;
    DefaultVariableInfo info;
    info.SetValueText(RowT, dcGuess, "300");
    info.SetValueText(RowT, dcLower, "0");
    info.SetKind(RowP, FormatExponential);
    info.SetDigits(RowP, 3);
    info.SetUnits(RowP, "kPa");
    ASSERT_TRUE(info.Ok());
    // Recording ends here so that the replay below is not itself recorded.
    MacroRecording = 0;
    const TVarDefaultsTable set = VarDefaults;
    ASSERT_EQ(recorded_.size(), 2u);
    // With the old table back in place, the comparison at the end can only succeed through what
    // the macro sets.
    VarDefaults = savedDefaults_;
    std::string text;
    // Each command needs its own line; the binary mode below keeps the CR LF pairs as written.
    for (const std::string& l : recorded_) text += l + "\r\n";
    std::ofstream(Path("REPLAY.VUV"), std::ios::binary) << text;
    MacroHost host(editor_);
    TMacroRequest request;
    request.name = Path("REPLAY.VUV");
    request.logPath = Path("replay.log");
    ASSERT_FALSE(RunMacro(host, request).stopped);
    EXPECT_EQ(VarDefaults[RowT], set[RowT]);
    EXPECT_EQ(VarDefaults[RowP], set[RowP]);
}

TEST_F(DefaultVariableInfoTest, ABadNumberIsPendingAndOkRefuses) {
    DefaultVariableInfo info;
    info.SetValueText(RowT, dcUpper, "12x");
    EXPECT_TRUE(info.BadCellPending());
    EXPECT_EQ(info.BadRow(), RowT);
    EXPECT_EQ(info.BadColumn(), dcUpper);
    EXPECT_FALSE(info.Ok());
    // The unreadable text never reached the table, which still holds the old limit.
    EXPECT_EQ(VarDefaults[RowT].Upper, savedDefaults_[RowT].Upper);
    // A readable entry in the same cell clears the pending state. Infinity is accepted in either
    // case and shown spelled out.
    info.SetValueText(RowT, dcUpper, "inf");
    EXPECT_FALSE(info.BadCellPending());
    EXPECT_EQ(info.CellText(RowT, dcUpper), "infinity");
    info.SetValueText(RowT, dcLower, "-INF");
    EXPECT_EQ(info.CellText(RowT, dcLower), "-infinity");
    EXPECT_TRUE(info.Ok());
}

TEST_F(DefaultVariableInfoTest, KindsLettersAndTheDigitsOfTheAutomaticKind) {
    DefaultVariableInfo info;
    // Indexed by the kind's number, so the order must follow the kinds: 0 is E, 1 is F, 2 is H and
    // 3 is A.
    const char* letters[] = {"E", "F", "H", "A"};
    for (uint8_t kind = 0; kind <= 3; ++kind) {
        info.SetKind(RowP, kind);
        EXPECT_EQ(info.CellText(RowP, dcKind), letters[kind]);
        EXPECT_EQ(info.DigitMenuAvailable(RowP), kind != FormatAutomatic);
        EXPECT_EQ(info.CellGreyed(RowP, dcDigits), kind == FormatAutomatic);
    }
    // Kind A: the digits are not set.
    const int16_t digits = VarDefaults[RowP].Format.Digits;
    // The loop above left the row at kind A. The number asked for always differs from the current
    // one, so an unchanged value proves that the call was ignored.
    info.SetDigits(RowP, digits == 7 ? 8 : 7);
    EXPECT_EQ(VarDefaults[RowP].Format.Digits, digits);
    EXPECT_EQ(info.CellText(0, dcLetter), "A");
    EXPECT_EQ(info.CellText(25, dcLetter), "Z");
}

// A hidden default hides the variables of its letter, shown automatically.
TEST_F(DefaultVariableInfoTest, AHiddenDefaultHidesTheVariables) {
    DefaultVariableInfo info;
    info.SetKind(RowP, DefaultKindHidden);
    ASSERT_TRUE(info.Ok());
    EXPECT_TRUE(IsHiddenInSolution(Var("P")));
    EXPECT_EQ(Var("P").Format.Kind, FormatAutomatic);
    EXPECT_FALSE(IsHiddenInSolution(Var("tb")));
}

// Store writes the file field by field: the header, then 64 bytes a letter.
TEST_F(DefaultVariableInfoTest, StoreWritesTheDefaultsFileAndLeavesTheSettingsFileAlone) {
    const std::string settings = Path("QEL.DFT");
    // Pointing the program folder at the temporary one makes the dummy QEL.DFT the file that a
    // stray write to the settings would hit.
    platform_.programFolder = folder_;
    std::ofstream(settings, std::ios::binary) << "untouched";
    DefaultVariableInfo info;
    info.SetValueText(RowT, dcGuess, "300");
    info.SetKind(RowT, FormatFixed);
    info.SetDigits(RowT, 2);
    info.SetUnits(RowT, "K");
    ASSERT_TRUE(info.Store(Path("mine.dvi")));
    EXPECT_EQ(DefaultVarInfoFile, Path("mine.dvi"));
    // Store also passes the defaults on to the variables, as OK does.
    EXPECT_EQ(Var("tb").Guess, 300);
    std::ifstream in(Path("mine.dvi"), std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The header takes 11 bytes and the 26 letters 64 each: 11 + 26 * 64 = 1675.
    ASSERT_EQ(bytes.size(), 1675u);
    // The header is a length byte, here 5, then the text in a field of 10 bytes filled up with
    // zeros.
    EXPECT_EQ(bytes[0], 5);
    EXPECT_EQ(std::string(bytes.begin() + 1, bytes.begin() + 6), "DVI_1");
    for (std::size_t k = 6; k < 11; ++k) EXPECT_EQ(bytes[k], 0) << k;
    // For T this is 11 + 64 * 19 = 1227.
    const std::size_t t = 11 + 64 * RowT;
    // 300 as a 10-byte extended: exponent 0x4007, mantissa 0x9600000000000000.
    const uint8_t guess[10] = {0, 0, 0, 0, 0, 0, 0, 0x96, 0x07, 0x40};
    for (std::size_t k = 0; k < 10; ++k) EXPECT_EQ(bytes[t + k], guess[k]) << k;
    // The numbers take the first 30 bytes of the record. Then come the kind in one byte, the
    // digits in two with the low byte first, and the units as a length byte followed by the text.
    EXPECT_EQ(bytes[t + 30], FormatFixed);
    EXPECT_EQ(bytes[t + 31], 2);
    EXPECT_EQ(bytes[t + 32], 0);
    EXPECT_EQ(bytes[t + 33], 1);
    EXPECT_EQ(bytes[t + 34], 'K');
    std::ifstream kept(settings, std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>()), "untouched");
}

TEST_F(DefaultVariableInfoTest, AFileThatCannotBeWrittenKeepsTheDialogOpen) {
    DefaultVariableInfo info;
    info.SetValueText(RowT, dcGuess, "300");
    const std::string before = DefaultVarInfoFile;
    // The folder does not exist, so the file cannot be created. The failure shows a box, and the
    // remembered file name must stay as it was.
    EXPECT_FALSE(info.Store(Path("no such folder/mine.dvi")));
    EXPECT_FALSE(platform_.shownBoxes.empty());
    EXPECT_EQ(DefaultVarInfoFile, before);
}

// Load replaces the defaults shown only with a sound file; Cancel after a Load puts
// back the defaults from before it.
TEST_F(DefaultVariableInfoTest, LoadChecksTheFileAndCancelUndoesIt) {
    TVarDefaultsTable stored = savedDefaults_;
    stored[RowT].Guess = 300;
    // The writer takes its values from the global table, so the table to be stored has to be put
    // there first.
    VarDefaults = stored;
    ASSERT_TRUE(WriteDefaultVariableInfo(Path("good.dvi")));
    std::ofstream(Path("short.dvi"), std::ios::binary) << std::string(1000, '\0');
    // This must come before the dialog is created, because Cancel returns to the table the dialog
    // found at its start.
    VarDefaults = savedDefaults_;
    DefaultVariableInfo info;
    info.SetValueText(RowP, dcGuess, "5");
    // Edits go into the global table at once, before any OK. The copy includes the typed guess of
    // P, so the refused Load is shown to keep unsaved edits too.
    const TVarDefaultsTable typed = VarDefaults;
    EXPECT_FALSE(info.Load(Path("short.dvi")));
    EXPECT_EQ(platform_.shownBoxes.size(), 1u);
    EXPECT_EQ(VarDefaults, typed);
    ASSERT_TRUE(info.Load(Path("good.dvi")));
    EXPECT_EQ(VarDefaults[RowT].Guess, 300);
    EXPECT_EQ(DefaultVarInfoFile, Path("good.dvi"));
    info.Cancel();
    // Cancel takes back the typed guess of P as well as the loaded values, and tb is not left with
    // the loaded 300.
    EXPECT_EQ(VarDefaults, savedDefaults_);
    EXPECT_EQ(Var("tb").Guess, savedDefaults_[RowT].Guess);
}

}  // namespace
}  // namespace qel
