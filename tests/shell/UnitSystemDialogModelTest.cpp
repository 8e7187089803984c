// The unit system's change as the Unit System dialog and the UNITS macro line make
// it: the captions that follow SI and English, OK (even unchanged) dropping the
// compiled model, the solution, the property caches and the Formatted Equations
// window, the recorded line replayed to the same choice, Cancel, and Store.
#include <gtest/gtest.h>
#include <filesystem>
#include <string>
#include <vector>
#include "core/base/ModelEvents.h"
#include "core/settings/DefaultsFile.h"
#include "properties/basic/PropertyCaches.h"
#include "properties/fluids/martinhou/MartinHouCaches.h"
#include "shell/UnitSystemDialogModel.h"
#include "support/ModelEventRecorder.h"
#include "support/DefaultsFileCopy.h"
#include "support/MacroLineRecorder.h"
#include "support/SolvedTextTest.h"

namespace qel {
namespace {

namespace fs = std::filesystem;

// Fakes the main window, solves a small model and puts the unit system's change through its ways
// in: OK, Cancel, Store and a UNITS macro line. A choice lives in the dialog model until OK or
// Store carries it into the global UnitSettings and records a macro line, while Cancel leaves the
// globals as they were. The fixture shares the window, the recorded lines and a copy of the
// defaults file among the tests. The derived fixture reads that copy before each Store test, so
// its bytes and the defaults in memory can be compared afterwards.
class CountingMainWindow : public MainWindowServices {
public:
    void CloseFormattedWindow() override { ++formattedClosed; }
    bool DebugWindowOpen() override { return debugOpen; }
    void FreeDebugWindow() override { debugOpen = false; }
    // A count instead of a flag, so that closing the window twice for one change is noticed too.
    int formattedClosed = 0;
    bool debugOpen = false;
};

class UnitSystemDialogModelTest : public test::SolvedTextTest {
protected:
    void SetUp() override {
        SolvedTextTest::SetUp();
        defaults_.Make();
        folder_ = defaults_.folder;
        InstallMainWindowServices(&window_);
        recorder_.Start();
    }
    // The installed pointer leads to a member of this fixture, so it is taken out before the
    // fixture is destroyed; left in place it would dangle into the next test.
    void TearDown() override {
        InstallMainWindowServices(nullptr);
        SolvedTextTest::TearDown();
    }
    // Runs lines as the Macro window runs them.
    TMacroOutcome Replay(const std::vector<std::string>& lines) {
        // recorded_ is the recorder's own list, and this assignment is how the lines reach its
        // Replay, which takes no lines itself. Passing recorded_ in is fine: a vector may be
        // assigned to itself.
        recorded_ = lines;
        return recorder_.Replay(editor_, folder_ + "/QELMacro.log");
    }
    // A model solved with a property function, its results shown.
    void SolveModel() {
        Solve(Text({"h = Enthalpy(Steam, T=200, P=500)", "x = 2 * h"}));
        ASSERT_EQ(ErrorCode, 0) << MessageText;
        ASSERT_EQ(SolutionAvailable, 1);
        ASSERT_EQ(EquationsCompiled, 1);
        ASSERT_NE(MainModule->FirstEquation, nullptr);
        // The saved mark and the open debug window are set by hand so that ExpectModelDropped sees
        // them change, not merely hold their starting values.
        DocumentSaved = 1;
        window_.debugOpen = true;
    }
    // What every change of the unit system leaves, changed or not.
    void ExpectModelDropped(const std::string& what) {
        EXPECT_EQ(EquationsCompiled, 0) << what;
        EXPECT_EQ(SolutionAvailable, 0) << what;
        EXPECT_EQ(DocumentSaved, 0) << what;
        EXPECT_EQ(MainModule->FirstEquation, nullptr) << what;
        EXPECT_EQ(Var("h")->SolvePos, 0) << what;
        for (int k = 1; k <= 10; ++k) {
            EXPECT_EQ(SteamStateCache[k], BlankValue) << what << " entry " << k;
            EXPECT_EQ(MartinHouState[k], BlankValue) << what << " entry " << k;
        }
        // Exactly one closing since the fixture was made, so this check fits a test that makes a
        // single change.
        EXPECT_EQ(window_.formattedClosed, 1) << what;
        EXPECT_FALSE(window_.debugOpen) << what;
    }

    CountingMainWindow window_;
    test::DefaultsFileCopy defaults_;
    std::string folder_;
    test::MacroLineRecorder recorder_;
    // Bound to a member of recorder_, so it has to be declared after it: members are initialized
    // in the order of their declaration.
    std::vector<std::string>& recorded_ = recorder_.lines;
};

TEST_F(UnitSystemDialogModelTest, ThePressureAndTemperatureCaptionsFollowTheSystemButNotTheChoices) {
    struct Case {
        UnitGroup group;
        const char* si[2];
        const char* english[2];
    };
    // Each row holds a group, its two captions under SI and the same two under English; only
    // pressure and temperature differ between the pairs.
    const Case cases[] = {
        {UnitGroup::System, {"SI", "English"}, {"SI", "English"}},
        {UnitGroup::Basis, {"Mass basis", "Mole basis"}, {"Mass basis", "Mole basis"}},
        {UnitGroup::Trig, {"Degrees", "Radians"}, {"Degrees", "Radians"}},
        {UnitGroup::Pressure, {"kPa", "bar"}, {"psia", "atm"}},
        {UnitGroup::Temperature, {"Celsius", "Kelvin"}, {"Fahrenheit", "Rankine"}},
    };
    // The fields run system, basis, temperature, pressure, angle, so this is SI, mass, Kelvin, bar
    // and degrees. The groups name pressure before temperature, an order easily mixed up with this
    // one.
    UnitSettings = TUnitSettings{0, 0, 1, 1, 0, DegreesAngleFactor};
    UnitSystemDialogModel model;
    for (const Case& c : cases)
        for (int32_t b = 0; b < 2; ++b) EXPECT_EQ(model.Caption(c.group, b), c.si[b]);
    model.Choose(UnitGroup::System, 1);
    for (const Case& c : cases)
        for (int32_t b = 0; b < 2; ++b) EXPECT_EQ(model.Caption(c.group, b), c.english[b]);
    // A choice is a button's index, not a unit: index 1 stays chosen, so bar turns into atm and
    // Kelvin into Rankine.
    EXPECT_EQ(model.Chosen(UnitGroup::Pressure), 1);
    EXPECT_EQ(model.Chosen(UnitGroup::Temperature), 1);
    // Nothing reaches the document before OK.
    EXPECT_EQ(UnitSettings.UnitSystem, 0);
}

TEST_F(UnitSystemDialogModelTest, OkInEnglishRecordsTheEnglishWordsAndDropsTheModel) {
    SolveModel();
    UnitSystemDialogModel model;
    model.Choose(UnitGroup::System, 1);
    model.Ok();
    // The line has no word for the system itself, which shows only in the temperature and pressure
    // words. The trailing space belongs to the line.
    EXPECT_EQ(recorded_, (std::vector<std::string>{"UNITS F psia MASS DEG "}));
    EXPECT_EQ(UnitSettings, (TUnitSettings{1, 0, 0, 0, 0, DegreesAngleFactor}));
    ExpectModelDropped("English");
}

TEST_F(UnitSystemDialogModelTest, OkWithoutAnyChangeStillDropsTheCompiledModelAndTheSolution) {
    SolveModel();
    const TUnitSettings before = UnitSettings;
    test::ModelEventRecorder heard;
    UnitSystemDialogModel().Ok();
    EXPECT_EQ(UnitSettings, before);
    // The event tells of a real difference in the settings, yet the model is dropped without it;
    // the drop cannot hang on this event alone.
    EXPECT_EQ(heard.Count(ModelEvent::UnitSystemChanged), 0u);
    EXPECT_EQ(recorded_, (std::vector<std::string>{"UNITS C kPa MASS DEG "}));
    ExpectModelDropped("unchanged");
    // The next Solve compiles again and finds the same answer.
    Solve(editor_.Text());
    EXPECT_EQ(SolutionAvailable, 1);
}

TEST_F(UnitSystemDialogModelTest, CancelAfterSeveralClicksRestoresEveryFieldAndKeepsTheModel) {
    SolveModel();
    // Written straight to the global after solving, which leaves the model compiled. With every
    // field at 1, each choice of 0 below is a real change, and a field that Cancel missed would
    // show.
    UnitSettings = TUnitSettings{1, 1, 1, 1, 1, RadiansAngleFactor};
    const TUnitSettings before = UnitSettings;
    UnitSystemDialogModel model;
    for (UnitGroup g : {UnitGroup::System, UnitGroup::Basis, UnitGroup::Trig, UnitGroup::Pressure, UnitGroup::Temperature})
        model.Choose(g, 0);
    // The angle factor has no group of its own; it has to follow the choice of degrees or radians.
    EXPECT_EQ(model.Choice().AngleFactor, DegreesAngleFactor);
    model.Cancel();
    EXPECT_EQ(UnitSettings, before);
    EXPECT_EQ(UnitSettings.AngleFactor, RadiansAngleFactor);
    EXPECT_EQ(EquationsCompiled, 1);
    EXPECT_EQ(SolutionAvailable, 1);
    EXPECT_TRUE(recorded_.empty());
}

TEST_F(UnitSystemDialogModelTest, EveryRecordedLineReplaysToTheSameChoice) {
    // Five groups of two buttons give 32 choices, bit g being the button of groups[g]. For
    // example, 19 is binary 10011: English, mole, degrees, psia and Rankine.
    for (int bits = 0; bits < 32; ++bits) {
        UnitSettings = TUnitSettings{};
        UnitSystemDialogModel model;
        const UnitGroup groups[] = {UnitGroup::System, UnitGroup::Basis, UnitGroup::Trig, UnitGroup::Pressure,
                                    UnitGroup::Temperature};
        for (int g = 0; g < 5; ++g) model.Choose(groups[g], (bits >> g) & 1);
        recorded_.clear();
        model.Ok();
        const TUnitSettings chosen = UnitSettings;
        ASSERT_EQ(recorded_.size(), 1u);
        // Every field the other way before the replay.
        auto other = [](uint8_t field) { return static_cast<uint8_t>(1 - field); };
        // A field that the replayed line failed to set would keep its opposite value and fail the
        // comparison. For 19, the settings {1, 1, 1, 0, 0} become {0, 0, 0, 1, 1} with the radians
        // factor.
        UnitSettings = TUnitSettings{other(chosen.UnitSystem), other(chosen.MolarBasis), other(chosen.AbsoluteTemperature),
                                     other(chosen.PressureUnit), other(chosen.Radians),
                                     chosen.Radians ? DegreesAngleFactor : RadiansAngleFactor};
        const TMacroOutcome outcome = Replay(recorded_);
        EXPECT_FALSE(outcome.stopped) << outcome.errorText;
        EXPECT_EQ(UnitSettings, chosen) << recorded_[0];
    }
}

TEST_F(UnitSystemDialogModelTest, TheUnitsMacroLineDropsTheModelAsTheDialogDoes) {
    SolveModel();
    // A line with a single word is enough to drop the whole model.
    const TMacroOutcome outcome = Replay({"UNITS K"});
    EXPECT_FALSE(outcome.stopped) << outcome.errorText;
    EXPECT_EQ(UnitSettings.AbsoluteTemperature, 1);
    ExpectModelDropped("UNITS K");
}

class UnitSystemStoreTest : public UnitSystemDialogModelTest {
protected:
    void SetUp() override {
        UnitSystemDialogModelTest::SetUp();
        // The folder exists only after the base SetUp, and ReadDefaultsFile needs it set here
        // first.
        platform_.programFolder = folder_;
        ASSERT_TRUE(ReadDefaultsFile());
        original_ = defaults_.Bytes();
    }
    std::vector<uint8_t> original_;
};

TEST_F(UnitSystemStoreTest, StoreMakesTheChoiceTheDefaultAndRewritesOnlyItInTheFile) {
    // Makes document and defaults differ outside the units, so a Store that wrote all of the
    // document's settings would alter bytes past the unit settings.
    StopCriteria.MaxIterations = DefaultStopCriteria.MaxIterations + 1;  // the document's own: not stored
    UnitSystemDialogModel model;
    model.Choose(UnitGroup::System, 1);
    model.Choose(UnitGroup::Trig, 1);
    ASSERT_TRUE(model.Store());
    EXPECT_EQ(DefaultUnitSettings, (TUnitSettings{1, 0, 0, 0, 1, RadiansAngleFactor}));
    EXPECT_EQ(recorded_, (std::vector<std::string>{"UNITS F psia MASS RAD "}));
    const std::vector<uint8_t> stored = defaults_.Bytes();
    ASSERT_EQ(stored.size(), original_.size());
    // The unit settings are the file's first UnitSettingsSize bytes; everything after them must be
    // unchanged. The size check above keeps this comparison within original_.
    EXPECT_TRUE(std::equal(stored.begin() + UnitSettingsSize, stored.end(), original_.begin() + UnitSettingsSize));
    // Clears the defaults held in memory, so the values checked below can only have come from the
    // file.
    test::ResetGlobalState();
    platform_.programFolder = folder_;
    ASSERT_TRUE(ReadDefaultsFile());
    EXPECT_EQ(DefaultUnitSettings, (TUnitSettings{1, 0, 0, 0, 1, RadiansAngleFactor}));
}

TEST_F(UnitSystemStoreTest, AStoreThatCannotWriteKeepsTheDefaultsAndSaysSo) {
    const TUnitSettings defaults = DefaultUnitSettings;
    // Redirected only after SetUp has read the defaults, so there are values in memory and bytes
    // in the real folder that the failed Store must leave alone.
    platform_.programFolder = folder_ + "/gone";
    UnitSystemDialogModel model;
    model.Choose(UnitGroup::Basis, 1);
    EXPECT_FALSE(model.Store());
    EXPECT_EQ(platform_.shownBoxes.size(), 1u);
    EXPECT_EQ(DefaultUnitSettings, defaults);
    EXPECT_EQ(defaults_.Bytes(), original_);
    EXPECT_EQ(UnitSettings.MolarBasis, 1);  // the document has it, as after OK
}

}  // namespace
}  // namespace qel
