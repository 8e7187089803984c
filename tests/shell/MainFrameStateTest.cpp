/*
 * Checks the rules behind the main window that need no widgets: Esc and command refusal during a
 * calculation, captions, auto-save names and timing, and the state of the command items. Much of
 * it depends on shared globals, chiefly DoingCalcs, which CalculationScope raises for its lifetime
 * and one test sets by hand. For command items, CommandItemState questions a ChildWindowCommands
 * object, here AnsweringWindow with scripted replies, and RunCommand turns a command code into a
 * call on such an object, here a Recorder.
 */
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>
#include "core/base/RunState.h"
#include "core/errors/ErrorState.h"
#include "core/settings/Settings.h"
#include "shell/MainFrameState.h"
#include "support/QelTest.h"
#include "windows/ChildWindowCommands.h"

namespace qel {
namespace {

class MainFrameStateTest : public test::QelTest {
protected:
    void TearDown() override {
        // ACommandItemFollowsTheActiveWindowsAnswer writes DoingCalcs without a scope to restore
        // it, so it is cleared here before the next test.
        DoingCalcs = 0;
        QelTest::TearDown();
    }
};

TEST_F(MainFrameStateTest, EscCancelsOnlyARunningCalculation) {
    // With nothing running the key is not taken, and neither the error code nor the abort flag
    // changes.
    EXPECT_FALSE(TakeEscapeKey());
    EXPECT_EQ(ErrorCode, 0);
    EXPECT_EQ(AbortRequested, 0);
    {
        CalculationScope running;
        EXPECT_TRUE(TakeEscapeKey());
        EXPECT_EQ(ErrorCode, ErrCancelled);
        EXPECT_EQ(AbortRequested, 1);
    }
    EXPECT_EQ(DoingCalcs, 0);
}

TEST_F(MainFrameStateTest, CommandsThatTouchTheModelWaitForTheCalculation) {
    EXPECT_FALSE(RefuseWhileCalculating());
    CalculationScope running;
    EXPECT_TRUE(RefuseWhileCalculating());
    // One beep for two calls: only the refused one sounds.
    EXPECT_EQ(platform_.beeps.size(), 1u);
}

TEST_F(MainFrameStateTest, CaptionAndAutoSaveName) {
    EXPECT_EQ(MainWindowCaption("/m/a.qel"), "QEL Professional Version:  /m/a.qel");
    Preferences.ComplexMode = 1;
    EXPECT_EQ(MainWindowCaption(""), "QEL Professional Version:   -  (Complex Mode)");
    // Complex Mode is still on here; the 400-letter name is cut so that the whole caption holds
    // 255 characters.
    EXPECT_EQ(MainWindowCaption(std::string(400, 'a')).size(), 255u);
    EXPECT_EQ(ApplicationTitle(false), "QEL");
    EXPECT_EQ(ApplicationTitle(true), "QEL(2)");
    EXPECT_EQ(AutoSaveFileName("/models/A.QEL"), "/models/~A.QEL");
    // A model opened from text or a library is auto-saved whole, as a document, under
    // its whole name: never onto the auto-save of the document hx.QEL beside it.
    EXPECT_EQ(AutoSaveFileName("/models/hx.txt"), "/models/~hx.txt.QEL");
    // The dot in the folder name m.x is not taken for the start of an extension.
    EXPECT_EQ(AutoSaveFileName("/m.x/Funcs.LIB"), "/m.x/~Funcs.LIB.QEL");
    // The extension is matched without regard to case and keeps its own spelling, so no second
    // .QEL is added.
    EXPECT_EQ(AutoSaveFileName("/models/hx.qel"), "/models/~hx.qel");
    // Minutes become milliseconds: 10 * 60 * 1000 = 600000. Zero minutes, or a true second
    // argument, gives 0.
    EXPECT_EQ(AutoSaveInterval(10, false), 600000);
    EXPECT_EQ(AutoSaveInterval(0, false), 0);
    EXPECT_EQ(AutoSaveInterval(10, true), 0);
    EXPECT_TRUE(AutoSaveAllowedNow());
    {
        CalculationScope running;  // a calculation or a fit whose progress pumps the timers
        EXPECT_FALSE(AutoSaveAllowedNow());
    }
    EXPECT_TRUE(AutoSaveAllowedNow());
    MacroRecording = 1;
    // DoingCalcs is back to 0 here, so the recording alone forbids the save.
    EXPECT_FALSE(AutoSaveAllowedNow());
    EXPECT_EQ(UnitSystemImage(0), 9);
    EXPECT_EQ(UnitSystemImage(1), 10);
}

// A window that can do the commands it is given, keeps the state of others and names
// the items of some.
class AnsweringWindow : public ChildWindowCommands {
public:
    std::set<WindowCommand> can, keeps;
    std::map<WindowCommand, std::string> captions;

    bool CanUndo() const override { return can.count(WindowCommand::Undo) > 0; }
    bool CanCut() const override { return can.count(WindowCommand::Cut) > 0; }
    bool CanCopy() const override { return can.count(WindowCommand::Copy) > 0; }
    bool CanPaste() const override { return can.count(WindowCommand::Paste) > 0; }
    bool CanClear() const override { return can.count(WindowCommand::Clear) > 0; }
    bool CanSelectAll() const override { return can.count(WindowCommand::SelectAll) > 0; }
    bool CanFind() const override { return can.count(WindowCommand::Find) > 0; }
    bool CanReplace() const override { return can.count(WindowCommand::Replace) > 0; }
    bool CanFindNext() const override { return can.count(WindowCommand::FindNext) > 0; }
    std::string CommandCaption(WindowCommand command) const override {
        auto it = captions.find(command);
        // An empty string means the window has no caption of its own, and CommandItemState then
        // uses the usual one, if the command has one.
        return it == captions.end() ? std::string() : it->second;
    }
    bool KeepsStateOf(WindowCommand command) const override { return keeps.count(command) > 0; }
};

TEST_F(MainFrameStateTest, ACommandItemFollowsTheActiveWindowsAnswer) {
    using W = WindowCommand;
    AnsweringWindow window;
    window.can = {W::Copy, W::Paste, W::SelectAll, W::Find};
    window.keeps = {W::Undo};
    // Clear has a caption but is missing from can, and Undo is kept but also missing: a caption
    // does not depend on the item being enabled, and a kept state wins over a plain no.
    window.captions = {{W::Copy, "Copy Solution"}, {W::Clear, "&Delete Rows"}};
    // enabled: 0 off, 1 on, -1 left as it is.
    struct Case {
        W command;
        bool distributable, calculating;
        int enabled;
        const char* caption;
    };
    const Case cases[] = {
        {W::Copy, false, false, 1, "Copy Solution"},
        {W::Cut, false, false, 0, ""},
        {W::Undo, false, false, -1, ""},
        {W::SelectAll, false, false, 1, "&Select All"},  // the usual caption again
        {W::Clear, false, false, 0, "&Delete Rows"},     // the window's caption wins
        {W::Print, false, false, 0, ""},                 // no window prints yet
        {W::Paste, false, false, 1, ""},
        {W::Paste, true, false, 0, ""},  // a distributable program pastes nothing
        {W::Find, false, false, 1, ""},
        {W::Find, false, true, 0, ""},  // the search waits for the calculation
        {W::Copy, false, true, 1, "Copy Solution"},
        {W::Replace, false, false, 0, ""},
    };
    for (const Case& c : cases) {
        // The bool becomes 0 or 1. With 1, Find goes off although the window allows it, while Copy
        // stays on.
        DoingCalcs = c.calculating;
        const ItemState s = CommandItemState(&window, c.command, c.distributable);
        // An empty optional tells the caller to leave the item alone; -1 lets the table express
        // that beside off and on.
        const int enabled = s.enabled ? int(*s.enabled) : -1;
        EXPECT_EQ(enabled, c.enabled) << int(c.command) << " " << c.distributable << c.calculating;
        EXPECT_EQ(s.caption, c.caption) << int(c.command);
    }
}

TEST_F(MainFrameStateTest, WithoutAWindowEveryCommandIsOff) {
    using W = WindowCommand;
    for (W command : {W::Undo, W::Cut, W::Copy, W::Paste, W::Clear, W::SelectAll, W::Print, W::Find, W::Replace,
                      W::FindNext}) {
        const ItemState s = CommandItemState(nullptr, command, false);
        // An empty optional would not equal optional(false), so an item merely left as it was
        // fails here.
        EXPECT_EQ(s.enabled, std::optional<bool>(false)) << int(command);
    }
    EXPECT_EQ(CommandItemState(nullptr, W::Copy, false).caption, "&Copy");
    EXPECT_EQ(CommandItemState(nullptr, W::Clear, false).caption, "&Delete");
    EXPECT_EQ(CommandItemState(nullptr, W::SelectAll, false).caption, "&Select All");
    EXPECT_EQ(CommandItemState(nullptr, W::Cut, false).caption, "");
}

TEST_F(MainFrameStateTest, ARunCommandReachesTheWindowsOwnOperation) {
    struct Recorder : ChildWindowCommands {
        std::vector<std::string> ran;
        void Undo() override { ran.push_back("Undo"); }
        void Cut() override { ran.push_back("Cut"); }
        void Copy() override { ran.push_back("Copy"); }
        void Paste() override { ran.push_back("Paste"); }
        void Clear() override { ran.push_back("Clear"); }
        void SelectAll() override { ran.push_back("SelectAll"); }
        void Print() override { ran.push_back("Print"); }
        void Find() override { ran.push_back("Find"); }
        void Replace() override { ran.push_back("Replace"); }
        void FindNext() override { ran.push_back("FindNext"); }
    } window;
    using W = WindowCommand;
    for (W command : {W::Undo, W::Cut, W::Copy, W::Paste, W::Clear, W::SelectAll, W::Print, W::Find, W::Replace,
                      W::FindNext}) {
        RunCommand(window, command);
        // The command ran just above although this is false, so RunCommand does not check
        // availability; a caller that cares has to ask CanRunCommand first.
        EXPECT_FALSE(CanRunCommand(window, command)) << int(command);  // nothing is available by default
    }
    EXPECT_EQ(window.ran, (std::vector<std::string>{"Undo", "Cut", "Copy", "Paste", "Clear", "SelectAll", "Print",
                                                    "Find", "Replace", "FindNext"}));
}

}  // namespace
}  // namespace qel
