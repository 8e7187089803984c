// Model events: the registry, and the model core's changes reaching a listener that
// the core does not know (here the test's own, registered from above).
#include <gtest/gtest.h>
#include <fstream>
#include <functional>
#include <string>
#include <vector>
#include "core/base/ModelEvents.h"
#include "core/compiler/Directives.h"
#include "core/model/ModelStore.h"
#include "core/model/VarInfoFile.h"
#include "core/model/VariableTable.h"
#include "core/settings/Settings.h"
#include "core/settings/SettingsChangeScope.h"
#include "support/ModelEventRecorder.h"
#include "support/QelTest.h"

namespace qel::test {
namespace {

// Shared log of First and Second. They are plain functions and can't carry a state of their own,
// so they write here, and SetUp empties it for each test.
std::vector<std::string> calls;
void First(const TModelEventArgs& args) { calls.push_back("first " + std::to_string(args.Argument)); }
void Second(const TModelEventArgs& args) { calls.push_back("second " + std::to_string(args.Argument)); }

// Gives each test a main module that is also the current one, and takes the two listeners off
// again afterwards.
class ModelEventsTest : public QelTest {
protected:
    void SetUp() override {
        QelTest::SetUp();
        calls.clear();
        CreateMainModule();
        CurrentModule = MainModule;
    }
    void TearDown() override {
        // Registrations outlast a test, so First and Second would go on hearing the events of
        // later tests. They are removed from both events whether or not the test had added them;
        // stopping a listener that isn't registered must therefore do no harm.
        for (ModelEvent e : {ModelEvent::TableCellsChanged, ModelEvent::UnitSystemChanged}) {
            StopListeningToModelEvent(e, First);
            StopListeningToModelEvent(e, Second);
        }
        QelTest::TearDown();
    }
};

TEST_F(ModelEventsTest, AListenerRegisteredTwiceRunsOnceAndListenersRunInTheirOrder) {
    // Second goes first on purpose, to show that the order of registration decides. Registering
    // again neither adds a call nor moves the listener to the end.
    ListenToModelEvent(ModelEvent::TableCellsChanged, Second);
    ListenToModelEvent(ModelEvent::TableCellsChanged, First);
    ListenToModelEvent(ModelEvent::TableCellsChanged, Second);
    ListenToModelEvent(ModelEvent::TableCellsChanged, First);
    RaiseModelEvent(ModelEvent::TableCellsChanged, 2);
    EXPECT_EQ(calls, (std::vector<std::string>{"second 2", "first 2"}));
    // Another event has listeners of its own.
    calls.clear();
    RaiseModelEvent(ModelEvent::UnitSystemChanged, 1);
    EXPECT_TRUE(calls.empty());
}

TEST_F(ModelEventsTest, AListenerThatStopsListeningHearsNoMore) {
    ListenToModelEvent(ModelEvent::UnitSystemChanged, First);
    ListenToModelEvent(ModelEvent::UnitSystemChanged, Second);
    StopListeningToModelEvent(ModelEvent::UnitSystemChanged, First);
    RaiseModelEvent(ModelEvent::UnitSystemChanged, 0);
    EXPECT_EQ(calls, (std::vector<std::string>{"second 0"}));
}

TEST_F(ModelEventsTest, ARenameTellsTheOldNameTheNewNameAndTheModule) {
    const int32_t t = AddVariable("T");
    AddVariable("p");
    // Made after both variables exist, so that what it hears comes from the rename alone.
    ModelEventRecorder heard;
    RenameVariable(t, "T_in");
    const std::vector<TModelEventArgs> renamed = heard.Heard(ModelEvent::VariableRenamed);
    ASSERT_EQ(renamed.size(), 1u);
    EXPECT_EQ(renamed[0].OldName, "T");
    EXPECT_EQ(renamed[0].NewName, "T_in");
    EXPECT_EQ(renamed[0].Module, MainModule);
    // The argument is the variable's index, which a rename leaves as it was. The lookup below
    // ignores case and finds the same index under the new name.
    EXPECT_EQ(renamed[0].Argument, t);
    EXPECT_EQ(FindVariable("t_in"), t);
}

TEST_F(ModelEventsTest, TheModelCoresChangesReachAListenerAbove) {
    // One change to the model core: how to make it, the event it must raise and the argument of
    // each time it is raised.
    struct Case {
        const char* change;
        std::function<void()> make;
        ModelEvent heard;
        std::vector<int32_t> arguments;
    };
    const Case cases[] = {
        {"a new model", [] { ResetModel(); }, ModelEvent::NewModel, {0}},
        {"compiled code cleared", [] { ClearCompiledCode(); }, ModelEvent::CompiledCodeCleared, {0}},
        {"$UNITS", [] {
             std::string s = "$UNITS ENG F PSIA";
             HandleDirective(s);
         }, ModelEvent::UnitSystemChanged, {0}},
        {"$WARN", [] {
             // Set to 1 first so that OFF is a real change; a directive that leaves the setting as
             // it was raises nothing.
             Preferences.ShowWarnings = 1;
             std::string s = "$WARN OFF";
             HandleDirective(s);
         }, ModelEvent::PreferencesChanged, {SettingsRecordPreferences}},
        {"$ARRAY", [] {
             // Switched on first for the same reason as the warnings above.
             Preferences.UseArraysWindow = 1;
             std::string s = "$ARRAY OFF";
             HandleDirective(s);
         }, ModelEvent::PreferencesChanged, {SettingsRecordPreferences}},
    };
    for (const Case& c : cases) {
        // A new recorder for each case keeps the events of earlier changes out. Only the expected
        // event is compared, so a change may raise others as well.
        ModelEventRecorder heard;
        c.make();
        EXPECT_EQ(heard.Arguments(c.heard), c.arguments) << c.change;
    }
}

TEST_F(ModelEventsTest, ADirectiveThatChangesNothingRaisesNothing) {
    // Puts the settings where the directives below would put them: 1 is the English system that
    // $UNITS ENG asks for, and 0 is warnings off.
    UnitSettings.UnitSystem = 1;
    Preferences.ShowWarnings = 0;
    ModelEventRecorder heard;
    for (std::string s : {"$UNITS ENG", "$WARN OFF", "$EXPORT out.csv x"}) HandleDirective(s);
    // Looks at the whole record, so an event of another kind would fail the test too.
    EXPECT_TRUE(heard.heard.empty());
}

TEST_F(ModelEventsTest, ANewModelTellsOfTheUnitSystemOnlyWhenItDiffersFromTheDefault) {
    DefaultUnitSettings.UnitSystem = 0;
    // The reset takes the unit system from 1 back to the default 0, which is a change and must be
    // told once.
    UnitSettings.UnitSystem = 1;
    {
        ModelEventRecorder heard;
        ResetModel();
        EXPECT_EQ(heard.Count(ModelEvent::UnitSystemChanged), 1u);
        EXPECT_EQ(heard.Count(ModelEvent::NewModel), 1u);
    }
    // The model now stands at the default, left there by the first reset, so a second reset goes
    // from 0 to 0 and has nothing to tell.
    ModelEventRecorder heard;
    ResetModel();
    EXPECT_EQ(heard.Count(ModelEvent::UnitSystemChanged), 0u);
}

TEST_F(ModelEventsTest, ASettingChangedAndPutBackInsideOneChangeRaisesNothing) {
    // A document in English units read over an English model: the reset to the SI
    // default in between is no change for anyone who listens.
    DefaultUnitSettings.UnitSystem = 0;
    UnitSettings.UnitSystem = 1;
    ModelEventRecorder heard;
    {
        // While this object lives, changes to settings are held back. At the end of the block the
        // settings are compared with those at its start, and only real differences are raised.
        const SettingsChangeScope reading;
        ResetModel();
        EXPECT_EQ(heard.Count(ModelEvent::UnitSystemChanged), 0u);
        // The unit system goes 1, 0, 1 and so ends where it began.
        UnitSettings.UnitSystem = 1;
        // A real change next to the one that was undone. It shows that the scope compares the
        // settings and does not simply silence the events.
        StopCriteria.MaxIterations += 1;
    }
    EXPECT_EQ(heard.Count(ModelEvent::UnitSystemChanged), 0u);
    EXPECT_EQ(heard.Arguments(ModelEvent::PreferencesChanged), (std::vector<int32_t>{SettingsRecordStopCriteria}));
    // The scope holds back settings events only; the new model is still told, once.
    EXPECT_EQ(heard.Count(ModelEvent::NewModel), 1u);
}

TEST_F(ModelEventsTest, AVariableInformationFileTellsWhatItWroteEvenWhenABadLineEndsIt) {
    const int32_t t = AddVariable("T");
    RegisterVariableUse(t, "T");
    const std::string path = MakeTempFolder() + "/v.var";
    // The second text breaks off at its third number, after 300 and 0 have been read for T, so
    // listeners must still be told. The third names no known variable, so nothing is written and
    // nothing raised.
    struct Case {
        const char* text;
        size_t raised;
    } cases[] = {
        {"T\t300\t0\t1000\tA3\t1\tK\r\n", 1},
        {"T\t300\t0\tnot a number\tA3\t1\tK\r\n", 1},
        {"unknown\t1\t0\t2\tA3\t1\tK\r\n", 0},
    };
    for (const Case& c : cases) {
        // The unnamed stream closes at the end of this statement, so the file is complete before
        // it is read. Opening it also drops the text of the case before.
        std::ofstream(path, std::ios::binary) << c.text;
        ModelEventRecorder heard;
        ReadVarInfoFile(path, true, false);
        const std::vector<TModelEventArgs> written = heard.Heard(ModelEvent::VariableInfoChanged);
        ASSERT_EQ(written.size(), c.raised) << c.text;
        for (const TModelEventArgs& w : written) EXPECT_EQ(w.Module, MainModule);
    }
}

}  // namespace
}  // namespace qel::test
