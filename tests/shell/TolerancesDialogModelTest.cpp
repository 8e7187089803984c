// The Tolerances dialog's rules without its widgets: the entries shown for the stored
// settings, the reading of the entries in order with the values it refuses, OK, Store
// into QEL.DFT, Cancel, and the recorded line replayed by the macro interpreter.
#include <gtest/gtest.h>
#include <filesystem>
#include <string>
#include <vector>
#include "core/base/RunState.h"
#include "core/settings/DefaultsFile.h"
#include "core/settings/Settings.h"
#include "shell/TolerancesDialogModel.h"
#include "support/DefaultsFileCopy.h"
#include "support/MacroLineRecorder.h"
#include "support/QelTest.h"

namespace qel {
namespace {

namespace fs = std::filesystem;

class TolerancesDialogModelTest : public test::QelTest {
protected:
    void SetUp() override {
        QelTest::SetUp();
        defaults_.Make();
        folder_ = defaults_.folder;
        platform_.programFolder = folder_;
        recorder_.Start();
    }
    test::DefaultsFileCopy defaults_;
    std::string folder_;
    test::MacroLineRecorder recorder_;
    std::vector<std::string>& recorded_ = recorder_.lines;
};

TEST_F(TolerancesDialogModelTest, TheEntriesShowTheStoredSettingsWithinTheSpinRanges) {
    struct Case {
        TIntegrationSettings settings;
        bool fixed;
        int32_t fixedSteps, interval, minSteps, maxSteps;
    };
    const Case cases[] = {
        // A negative fixed step: variable steps, the fixed count kept for next time.
        {{5, 0.001L, 0.02L, 1E-3L, 1E-5L, -0.02L}, false, 50, 5, 50, 1000},
        {{7, 0.001L, 0.02L, 1E-3L, 1E-5L, 0.004L}, true, 250, 7, 50, 1000},
        // Below the spins' ranges (2 steps, 3 steps) and above them.
        {{30, 1E-6L, 0.5L, 1E-3L, 1E-5L, 0.5L}, true, 10, 24, 5, 10000},
        {{0, 0.0001L, 1.0L / 3, 1E-3L, 1E-5L, -1E-5L}, false, 1000, 1, 5, 10000},
        // No fixed count at all yet.
        {{5, 0.001L, 0.02L, 1E-3L, 1E-5L, 0}, false, 1000, 5, 50, 1000},
        // A maximum below the minimum is shown as twice the minimum.
        {{5, 1.0L / 60, 0.01L, 1E-3L, 1E-5L, -0.02L}, false, 50, 5, 100, 200},
        {{5, 1.0L / 3, 0.2L, 1E-3L, 1E-5L, -0.02L}, false, 50, 5, 5, 50},
    };
    for (const Case& c : cases) {
        IntegrationSettings = c.settings;
        const ToleranceEntries e = TolerancesDialogModel().Entries();
        const std::string at = "FixedStep " + std::to_string(static_cast<double>(c.settings.FixedStep)) +
                               " SmallestStep " + std::to_string(static_cast<double>(c.settings.SmallestStep));
        EXPECT_EQ(e.fixed, c.fixed) << at;
        EXPECT_EQ(e.fixedSteps, c.fixedSteps) << at;
        EXPECT_EQ(e.interval, c.interval) << at;
        EXPECT_EQ(e.minSteps, c.minSteps) << at;
        EXPECT_EQ(e.maxSteps, c.maxSteps) << at;
    }
}

TEST_F(TolerancesDialogModelTest, TheStopCriteriaAndThresholdsAreShownAsTheyWillBeRead) {
    StopCriteria = {1E-6L, 1E-9L, 250, 60};
    IntegrationSettings.HalveAbove = 1E-3L;
    IntegrationSettings.DoubleBelow = 1E-5L;
    const ToleranceEntries e = TolerancesDialogModel().Entries();
    EXPECT_EQ(e.iterations, "250");
    EXPECT_EQ(e.relResidual, "1.0000E-06");
    EXPECT_EQ(e.varChange, "1.0000E-09");
    EXPECT_EQ(e.elapsed, "60");
    EXPECT_EQ(e.halve, "1E-03");
    EXPECT_EQ(e.increase, "1E-05");
}

TEST_F(TolerancesDialogModelTest, AFixedStepChosenOverAStoredVariableOneStoresItsFraction) {
    IntegrationSettings = {5, 0.001L, 0.02L, 1E-3L, 1E-5L, -0.02L};
    TolerancesDialogModel model;
    ToleranceEntries e = model.Entries();
    e.fixed = true;
    // The group of variable steps is not read while the fixed step is chosen.
    e.minSteps = 700;
    e.halve = "0.5";
    EXPECT_EQ(model.Ok(e), ToleranceEntry::None);
    EXPECT_EQ(IntegrationSettings, (TIntegrationSettings{5, 0.001L, 0.02L, 1E-3L, 1E-5L, 0.02L}));

    // Variable steps again: the fixed count stays, negated; the rest is read.
    e = TolerancesDialogModel().Entries();
    e.fixed = false;
    e.fixedSteps = 80;
    e.interval = 9;
    e.minSteps = 20;
    e.maxSteps = 400;
    e.halve = "1e-2";
    e.increase = "1e-4";
    EXPECT_EQ(TolerancesDialogModel().Ok(e), ToleranceEntry::None);
    EXPECT_EQ(IntegrationSettings, (TIntegrationSettings{9, 1.0L / 400, 1.0L / 20, 1E-2L, 1E-4L, -1.0L / 80}));
    EXPECT_TRUE(platform_.beeps.empty());
}

TEST_F(TolerancesDialogModelTest, AThresholdThatDoesNotReadOrIsNotPositiveKeepsTheOldOne) {
    IntegrationSettings = {5, 0.001L, 0.02L, 1E-3L, 1E-5L, -0.02L};
    for (const char* text : {"abc", "-1e-3", "0", ""}) {
        ToleranceEntries e = TolerancesDialogModel().Entries();
        e.halve = text;
        e.increase = text;
        EXPECT_EQ(TolerancesDialogModel().Ok(e), ToleranceEntry::None) << text;
        EXPECT_EQ(IntegrationSettings.HalveAbove, 1E-3L) << text;
        EXPECT_EQ(IntegrationSettings.DoubleBelow, 1E-5L) << text;
    }
    EXPECT_TRUE(platform_.beeps.empty());
}

TEST_F(TolerancesDialogModelTest, AnEntryThatCannotBeUsedBeepsAndStopsTheReadingThere) {
    struct Case {
        ToleranceEntry entry;
        const char* text;
    };
    // Each text is refused: not a number, not whole, or a value the solver cannot
    // stop on and the defaults file would refuse at the next start.
    const Case cases[] = {
        {ToleranceEntry::Iterations, "ten"},   {ToleranceEntry::Iterations, "12.5"},
        {ToleranceEntry::Iterations, "0"},     {ToleranceEntry::Iterations, "20000"},
        {ToleranceEntry::RelResidual, "1e-6x"}, {ToleranceEntry::RelResidual, "0"},
        {ToleranceEntry::RelResidual, "-1e-6"}, {ToleranceEntry::RelResidual, "0.5"},
        {ToleranceEntry::VarChange, "abc"},    {ToleranceEntry::VarChange, ""},
        {ToleranceEntry::Elapsed, "1 hour"},   {ToleranceEntry::Elapsed, "-5"},
        {ToleranceEntry::MaxSteps, "60"},      {ToleranceEntry::Halve, "2"},
        {ToleranceEntry::Increase, "0.01"},
    };
    for (const Case& c : cases) {
        StopCriteria = {1E-6L, 1E-9L, 100, 3600};
        const TIntegrationSettings integration{5, 0.001L, 0.02L, 1E-3L, 1E-5L, -0.02L};
        IntegrationSettings = integration;
        TolerancesDialogModel model;
        ToleranceEntries e = model.Entries();
        e.iterations = "250";
        e.relResidual = "2E-7";
        if (c.entry == ToleranceEntry::MaxSteps) e.minSteps = 100;
        switch (c.entry) {
            case ToleranceEntry::Iterations: e.iterations = c.text; break;
            case ToleranceEntry::RelResidual: e.relResidual = c.text; break;
            case ToleranceEntry::VarChange: e.varChange = c.text; break;
            case ToleranceEntry::Elapsed: e.elapsed = c.text; break;
            case ToleranceEntry::MaxSteps: e.maxSteps = std::stoi(c.text); break;
            case ToleranceEntry::Halve: e.halve = c.text; break;
            case ToleranceEntry::Increase: e.increase = c.text; break;
            case ToleranceEntry::None: break;
        }
        platform_.beeps.clear();
        platform_.tick += 2000;  // past the pause between two error beeps
        DocumentSaved = 1;
        EquationsCompiled = 1;
        recorded_.clear();
        EXPECT_EQ(model.Ok(e), c.entry) << c.text;
        EXPECT_EQ(platform_.beeps.size(), 1u) << c.text;
        // OK marks the document changed and the model to compile even so, records nothing.
        EXPECT_EQ(DocumentSaved, 0) << c.text;
        EXPECT_EQ(EquationsCompiled, 0) << c.text;
        EXPECT_TRUE(recorded_.empty()) << c.text;
        EXPECT_EQ(IntegrationSettings, integration) << c.text;
        // The criteria read before the refused one hold their new values until Cancel.
        if (c.entry == ToleranceEntry::VarChange) {
            EXPECT_EQ(StopCriteria.MaxIterations, 250);
            EXPECT_EQ(StopCriteria.MaxRelResidual, 2E-7L);
            EXPECT_EQ(StopCriteria.MaxVarChange, 1E-9L);
        }
        model.Cancel();
        EXPECT_EQ(StopCriteria, (TStopCriteria{1E-6L, 1E-9L, 100, 3600})) << c.text;
    }
}

TEST_F(TolerancesDialogModelTest, TheRecordedLineWritesTheTolerancesInAFieldOfNine) {
    EXPECT_EQ(StopCritMacroLine({1E-6L, 1E-9L, 100, 3600}), "StopCrit  It=100  Time=3600  Res= 1.0E-0006  Var= 1.0E-0009");
    // As many digits as the value needs to be read back the same.
    EXPECT_EQ(StopCritMacroLine({1.2345E-7L, 2.5E-10L, 7, 1}), "StopCrit  It=7  Time=1  Res= 1.2345E-0007  Var= 2.5E-0010");
}

TEST_F(TolerancesDialogModelTest, TheLineRecordedOnOkReplaysToTheSameStopCriteria) {
    TolerancesDialogModel model;
    ToleranceEntries e = model.Entries();
    e.iterations = "333";
    e.relResidual = "3.3333E-7";
    e.varChange = "1.234567E-10";
    e.elapsed = "90";
    ASSERT_EQ(model.Ok(e), ToleranceEntry::None);
    ASSERT_EQ(recorded_.size(), 1u);
    const TStopCriteria chosen = StopCriteria;
    ASSERT_EQ(chosen, (TStopCriteria{3.3333E-7L, 1.234567E-10L, 333, 90}));

    StopCriteria = TStopCriteria{};
    EquationWindowServices editor;
    const TMacroOutcome outcome = recorder_.Replay(editor, folder_ + "/QELMacro.log");
    EXPECT_FALSE(outcome.stopped) << outcome.errorText;
    EXPECT_EQ(StopCriteria, chosen);
}

class TolerancesStoreTest : public TolerancesDialogModelTest {
protected:
    void SetUp() override {
        TolerancesDialogModelTest::SetUp();
        ASSERT_TRUE(ReadDefaultsFile());
        original_ = defaults_.Bytes();
    }
    // The chosen settings: unlike the shipped ones in every field.
    static ToleranceEntries Chosen(TolerancesDialogModel& model) {
        ToleranceEntries e = model.Entries();
        e.iterations = "321";
        e.relResidual = "4E-7";
        e.varChange = "5E-10";
        e.elapsed = "77";
        e.fixed = false;
        e.fixedSteps = 120;
        e.interval = 11;
        e.minSteps = 25;
        e.maxSteps = 3000;
        e.halve = "2E-2";
        e.increase = "3E-6";
        return e;
    }
    std::vector<uint8_t> original_;
};

TEST_F(TolerancesStoreTest, StoreRewritesOnlyTheStopCriteriaAndIntegrationDefaults) {
    // The document's unit system and preferences differ from the defaults: they stay out of the file.
    UnitSettings.UnitSystem = 1 - DefaultUnitSettings.UnitSystem;
    Preferences.ShowWarnings = 1 - DefaultPreferences.ShowWarnings;
    TolerancesDialogModel model;
    bool written = false;
    ASSERT_EQ(model.Store(Chosen(model), written), ToleranceEntry::None);
    ASSERT_TRUE(written);
    EXPECT_EQ(DocumentSaved, 0);
    ASSERT_EQ(recorded_.size(), 1u);

    const std::vector<uint8_t> stored = defaults_.Bytes();
    ASSERT_EQ(stored.size(), original_.size());
    // Byte ranges of the stop criteria and the integration fields of the preferences.
    const std::size_t p = DefaultsPreferencesOffset;
    const std::pair<std::size_t, std::size_t> changed[] = {
        {UnitSettingsSize, UnitSettingsSize + StopCriteriaSize}, {p + 84, p + 124}, {p + 160, p + 162}, {p + 174, p + 184}};
    for (std::size_t i = 0; i < stored.size(); ++i) {
        bool inside = false;
        for (const auto& [from, to] : changed) inside = inside || (i >= from && i < to);
        if (!inside) {
            EXPECT_EQ(stored[i], original_[i]) << "byte " << i;
        }
    }

    test::ResetGlobalState();
    platform_.programFolder = folder_;
    ASSERT_TRUE(ReadDefaultsFile());
    EXPECT_EQ(DefaultStopCriteria, (TStopCriteria{4E-7L, 5E-10L, 321, 77}));
    EXPECT_EQ(IntegrationDefaultsOf(DefaultPreferences),
              (TIntegrationSettings{11, 1.0L / 3000, 1.0L / 25, 2E-2L, 3E-6L, -1.0L / 120}));
}

TEST_F(TolerancesStoreTest, AStoreThatCannotWriteKeepsTheDefaultsAndSaysSo) {
    const TStopCriteria defaults = DefaultStopCriteria;
    const TPreferences preferences = DefaultPreferences;
    platform_.programFolder = folder_ + "/gone";
    TolerancesDialogModel model;
    bool written = true;
    EXPECT_EQ(model.Store(Chosen(model), written), ToleranceEntry::None);
    EXPECT_FALSE(written);
    ASSERT_EQ(platform_.shownBoxes.size(), 1u);
    EXPECT_EQ(DefaultStopCriteria, defaults);
    EXPECT_EQ(DefaultPreferences, preferences);
    EXPECT_EQ(defaults_.Bytes(), original_);
    // The document has the settings all the same, as after OK.
    EXPECT_EQ(StopCriteria, (TStopCriteria{4E-7L, 5E-10L, 321, 77}));
}

TEST_F(TolerancesStoreTest, ARefusedEntryWritesNothing) {
    TolerancesDialogModel model;
    ToleranceEntries e = Chosen(model);
    e.varChange = "x";
    bool written = true;
    EXPECT_EQ(model.Store(e, written), ToleranceEntry::VarChange);
    EXPECT_FALSE(written);
    EXPECT_EQ(defaults_.Bytes(), original_);
}

}  // namespace
}  // namespace qel
