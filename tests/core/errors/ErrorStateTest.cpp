/*
 * Checks the way from an error number to what the user sees: the text found in the message table,
 * its placeholders filled from the global parameters, and the box, beep and selection that follow.
 * A scripted platform records the boxes and beeps, and a recording object takes the place of the
 * Equations window. ReportEquationError also depends on global state, such as warning preferences,
 * file loading and automation, which decides whether a box or a selection appears. The tests set
 * that state first and then look at what was recorded.
 */
#include <gtest/gtest.h>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include "core/errors/ErrorState.h"
#include "core/errors/MessageTable.h"
#include "core/model/ModelStore.h"
#include "core/base/RunState.h"
#include "core/settings/Settings.h"
#include "core/base/ShellServices.h"
#include "support/QelTest.h"

namespace qel {
namespace {
using platform::MessageButtons;
using platform::MessageIcon;

class ErrorStateTest : public test::QelTest {};

// The texts are compared character by character, double and trailing blanks included, so even a
// change of spacing in the table fails here.
TEST_F(ErrorStateTest, CatalogueHoldsTextsVerbatim) {
    EXPECT_STREQ(FindMessage(ErrCancelled), "Calculations cancelled by user.");
    EXPECT_STREQ(FindMessage(ErrUnmatchedComment), "Unmatched comment delimeters. ");
    EXPECT_STREQ(FindMessage(ErrOutOfMemory), "There is not enough memory to complete this process.  Sorry...");
    EXPECT_STREQ(FindMessage(ErrDefaultsFileMissing),
                 "The QEL.DFT file is either missing or corrupted.  Copy the QEL.DFT file from your "
                 "original disk into the QEL program directory. ");
    EXPECT_STREQ(FindMessage(MsgMainProgramName), "Main");
    // An unknown id gives null, while LoadMessageText turns one into an empty string, so direct
    // callers of FindMessage have to check.
    EXPECT_EQ(FindMessage(9999), nullptr);
    // Sorted by id, so the lookup's binary search holds.
    for (std::size_t i = 1; i < kMessageTableSize; ++i) EXPECT_LT(kMessageTable[i - 1].id, kMessageTable[i].id);
}

TEST_F(ErrorStateTest, PlaceholdersAreFilledInOnePass) {
    struct Case { int32_t id; std::string p1, p2, expected; };
    // 389 "Unexpected I/O error: number %%1"; 355 has %%1 and %%2.
    const Case cases[] = {
        {389, "32", "", "Unexpected I/O error: number 32"},
        // A parameter that itself holds a placeholder is inserted unchanged, never rescanned.
        {389, "%%1", "", "Unexpected I/O error: number %%1"},
        {355, "5", "C:\\A.QEL", "IO error 5 encountered while trying to read file C:\\A.QEL."},
    };
    for (const auto& c : cases) {
        // Both parameters are set for each case, so none is left over from the case before.
        SetMessageParam(1, c.p1);
        SetMessageParam(2, c.p2);
        EXPECT_EQ(LoadMessageText(c.id), c.expected);
    }
}

TEST_F(ErrorStateTest, FillingRules) {
    SetMessageParam(1, "ONE");
    SetMessageParam(2, "TWO");
    struct Case { std::string source, expected; };
    // %%3 is a placeholder without a value and vanishes, leaving the blank behind it. %%0, %%5 and
    // a bare %% are not placeholders and stay as they are.
    const Case cases[] = {
        {"only %%2 here", "only TWO here"},
        {"%%1 and %%1", "ONE and ONE"},
        {"%%3 unset", " unset"},
        {"100%% sure, %%5 and %%0 stay", "100%% sure, %%5 and %%0 stay"},
        {"ends with %%", "ends with %%"},
    };
    for (const auto& c : cases) EXPECT_EQ(FillMessagePlaceholders(c.source), c.expected) << c.source;
}

TEST_F(ErrorStateTest, AMissingIdGivesAnEmptyText) {
    EXPECT_EQ(LoadMessageText(1055), "");
}

TEST_F(ErrorStateTest, TextsAreCutTo255Characters) {
    // Two parameters of 120 characters and 49 characters of fixed text would make 289, well past
    // the limit.
    SetMessageParam(1, std::string(120, 'x'));
    SetMessageParam(2, std::string(120, 'y'));
    // 355: "IO error %%1 encountered while trying to read file %%2."
    EXPECT_EQ(LoadMessageText(ErrFileRead).size(), 255u);
}

TEST_F(ErrorStateTest, IOErrorBoxes) {
    // 32 falls back to the general text with the number filled in, while 5 has a text of its own
    // and 101 ends with its reason after a colon.
    ShowIOErrorMessage(32);
    ASSERT_EQ(platform_.shownBoxes.size(), 1u);
    EXPECT_EQ(platform_.shownBoxes[0].text, "Unexpected I/O error: number 32");
    EXPECT_EQ(platform_.shownBoxes[0].icon, MessageIcon::Error);
    ShowIOErrorMessage(5);
    EXPECT_EQ(platform_.shownBoxes[1].text,
              "File access denied.  Either the file is marked read-only or the drive is write-protected.");
    ShowIOErrorMessage(101);
    EXPECT_TRUE(platform_.shownBoxes[2].text.ends_with(":  Disk full"));
}

// An I/O error names its reason: a link to nothing and a missing folder by their
// paths, any other by the system's words for the error (ELOOP for a link loop, as the
// writers' 100 + errno and the readers' IOErrorNumber give it alike).
TEST_F(ErrorStateTest, AnIOErrorNamesItsReason) {
    const std::string folder = test::MakeTempFolder();
    // dangling points into a folder that is never created, and loop points at itself, so following
    // it can't end.
    const std::string dangling = folder + "/dangling", loop = folder + "/loop";
    std::filesystem::create_symlink(folder + "/gone/file", dangling);
    std::filesystem::create_symlink(loop, loop);
    { std::ofstream(folder + "/plain") << "x"; }
    // ELOOP is 40 on Linux and comes out as 100 + 40, whereas ENOENT keeps its plain number 2.
    EXPECT_EQ(IOErrorNumber(ELOOP), 140);
    EXPECT_EQ(IOErrorNumber(ENOENT), 2);
    struct Case {
        int32_t code;
        std::string path, text;
    };
    // For code 2 the path is examined: a link is named with its target, and otherwise the missing
    // folder is named, not the file. With no path, or with another code, the system's words are
    // used.
    const Case cases[] = {
        {2, dangling, dangling + " is a link to " + folder + "/gone/file, which does not exist (I/O error 2)."},
        {2, folder + "/missing/x.txt", "The folder " + folder + "/missing does not exist (I/O error 2)."},
        {2, "", "No such file or directory (I/O error 2)."},
        {3, folder + "/plain/x.txt", "Not a directory (I/O error 3)."},
        {IOErrorNumber(ELOOP), loop, "Too many levels of symbolic links (I/O error 140)."},
        {100 + EROFS, folder + "/x", "Read-only file system (I/O error 130)."},
    };
    for (const Case& c : cases) EXPECT_EQ(IOErrorText(c.code, c.path), c.text) << c.code << " " << c.path;
    // remove_all deletes the links themselves and does not follow them, so the loop does no harm.
    std::filesystem::remove_all(folder);
}

TEST_F(ErrorStateTest, BeepsAreThrottledToOneASecond) {
    ThrottledBeep();
    // 999 ticks after the first beep the second call is still silent. The next step makes it 2000
    // ticks since that beep, so the third call sounds.
    platform_.tick += 999;
    ThrottledBeep();
    EXPECT_EQ(platform_.beeps.size(), 1u);
    platform_.tick += 1001;
    ThrottledBeep();
    EXPECT_EQ(platform_.beeps.size(), 2u);
    EXPECT_EQ(platform_.beeps[0], 25u);
}

TEST_F(ErrorStateTest, MessageKindsMapToIconsButtonsAndResults) {
    struct Case { TMessageKind kind; MessageIcon icon; MessageButtons buttons; int32_t defaultResult; };
    // No answers are queued here, so the results are the scripted platform's defaults: 1 for boxes
    // with an OK button and 6 for those with Yes. mkQuestion shows the information icon, not one
    // of its own.
    const Case cases[] = {
        {mkError, MessageIcon::Error, MessageButtons::OK, 1},
        {mkInformation, MessageIcon::Information, MessageButtons::OK, 1},
        {mkWarningOKCancel, MessageIcon::Warning, MessageButtons::OKCancel, 1},
        {mkErrorYesNo, MessageIcon::Error, MessageButtons::YesNo, 6},
        {mkWarning, MessageIcon::Warning, MessageButtons::OK, 1},
        {mkQuestion, MessageIcon::Information, MessageButtons::YesNo, 6},
        {mkWarningYesNo, MessageIcon::Warning, MessageButtons::YesNo, 6},
        {mkYesNoAll, MessageIcon::Information, MessageButtons::YesNoAll, 6},
    };
    for (const auto& c : cases) {
        // Emptied for each case so that entry 0 is the box just shown.
        platform_.shownBoxes.clear();
        EXPECT_EQ(ShowMessageDialog("t", c.kind, false), c.defaultResult);
        ASSERT_EQ(platform_.shownBoxes.size(), 1u);
        EXPECT_EQ(platform_.shownBoxes[0].icon, c.icon);
        EXPECT_EQ(platform_.shownBoxes[0].buttons, c.buttons);
    }
    // A queued answer comes back unchanged, so the caller can tell 8 from the 6 of a plain Yes.
    platform_.answers.push_back(8);
    EXPECT_EQ(ShowMessageDialog("all?", mkYesNoAll, false), 8);
    EXPECT_TRUE(platform_.beeps.empty());
}

TEST_F(ErrorStateTest, TheActiveChildIsClearedWhileABoxIsOpen) {
    int window = 0;
    ActiveChildWindow = &window;
    struct Probe : platform::ScriptedPlatform {
        // Starts as a non-null value, so finding null later proves that the override ran and read
        // the global.
        void* seen = reinterpret_cast<void*>(1);
        int32_t ShowMessageBox(const platform::MessageBoxRequest& r) override {
            // The global is read from inside the call because it is null only while the box is
            // open; by the time ShowMessageDialog returns, it holds the old pointer again.
            seen = ActiveChildWindow;
            return ScriptedPlatform::ShowMessageBox(r);
        }
    } probe;
    platform::Install(probe.AsServices());
    ShowMessageDialog("x", mkError, false);
    EXPECT_EQ(probe.seen, nullptr);
    EXPECT_EQ(ActiveChildWindow, &window);
    EXPECT_EQ(probe.pumpCount, 1);
}

TEST_F(ErrorStateTest, UserAbortBecomesTheCancelledError) {
    CheckUserAbort();
    EXPECT_EQ(ErrorCode, 0);
    AbortRequested = 1;
    CheckUserAbort();
    EXPECT_EQ(ErrorCode, ErrCancelled);
    // The request flag stays set after it has become an error, so code that wants to calculate
    // again must reset it itself.
    EXPECT_EQ(AbortRequested, 1);
}

// Records what the error reporter asks of the Equations window.
struct RecordingEquations : EquationWindowServices {
    std::vector<std::string> calls;
    // -1 means that SelectAndCenter was never called; the tests that expect no selection rely on
    // it.
    int32_t start = -1, end = -1, line = -1;
    bool Exists() override { return true; }
    void KeepSelectionVisible() override { calls.push_back("keep"); }
    void ShowAndBringToFront() override { calls.push_back("front"); }
    void ReleaseUpdateLock() override { calls.push_back("unlock"); }
    void MakeEditorVisibleAndFocus() override { calls.push_back("focus"); }
    void SelectAndCenter(int32_t s, int32_t e, int32_t l) override {
        calls.push_back("select");
        start = s; end = e; line = l;
    }
    void ShowAndFocus() override { calls.push_back("show"); }
};

class ReportEquationErrorTest : public test::QelTest {
protected:
    void SetUp() override {
        QelTest::SetUp();
        // ReportEquationError takes no window argument, so the recorder has to be installed before
        // a test reports anything.
        InstallEquationWindowServices(&editor);
    }
    RecordingEquations editor;
};

TEST_F(ReportEquationErrorTest, SelectsTheEquationAndShowsTheMessage) {
    ReportEquationError(ErrMoreThanOneEqualSign, 10, 20, 3);
    EXPECT_EQ(editor.start, 10);
    EXPECT_EQ(editor.end, 20);
    EXPECT_EQ(editor.line, 3);
    ASSERT_EQ(platform_.shownBoxes.size(), 1u);
    EXPECT_EQ(platform_.shownBoxes[0].text, FindMessage(ErrMoreThanOneEqualSign));
    // A real error beeps once along with its box, whereas the warning shown as information further
    // down makes no sound.
    EXPECT_EQ(platform_.beeps.size(), 1u);
    EXPECT_EQ(editor.calls.back(), "show");
}

TEST_F(ReportEquationErrorTest, SilentCases) {
    // Warnings switched off, a cancelled calculation, and an automatic run show nothing.
    Preferences.ShowWarnings = 0;
    MessageText = "A warning";
    ErrorCode = WarnComposed;
    ReportEquationError(WarnComposed, 1, 2, 1);
    // Hiding the warning does not clear it: ErrorCode keeps its value for code that looks at it
    // later.
    EXPECT_EQ(ErrorCode, WarnComposed);
    ReportEquationError(ErrCancelled, 1, 2, 1);
    // An automatic run silences even ErrMoreThanOneEqualSign, an error that otherwise brings up a
    // box.
    AutomationRun = 1;
    ReportEquationError(ErrMoreThanOneEqualSign, 1, 2, 1);
    EXPECT_TRUE(platform_.shownBoxes.empty());
}

TEST_F(ReportEquationErrorTest, WarningsShownAsInformationAtTheErrorEquation) {
    TEquationRecord eq;
    eq.TextStart = 5;
    eq.TextEnd = 9;
    eq.Line = 2;
    ErrorEquation = &eq;
    MessageText = "Range warning";
    ReportEquationError(WarnComposed, 0, 0, 0);
    // eq is a local of this test, so the global must not go on pointing at it.
    ErrorEquation = nullptr;
    ASSERT_EQ(platform_.shownBoxes.size(), 1u);
    EXPECT_EQ(platform_.shownBoxes[0].text, "Range warning");
    EXPECT_EQ(platform_.shownBoxes[0].icon, MessageIcon::Information);
    EXPECT_TRUE(platform_.beeps.empty());
    EXPECT_EQ(editor.start, 5);
    EXPECT_EQ(editor.line, 2);
}

// While a file is loading the editor is left alone, but the user still gets the message.
TEST_F(ReportEquationErrorTest, NoSelectionWhileLoadingAFile) {
    LoadingFile = 1;
    ReportEquationError(ErrMoreThanOneEqualSign, 1, 4, 2);
    EXPECT_EQ(editor.line, -1);
    EXPECT_EQ(platform_.shownBoxes.size(), 1u);
}

TEST_F(ReportEquationErrorTest, DiagramInputErrorsArePrefixed) {
    // With this flag set, MessageText serves as the prefix: the box shows it, then a full stop and
    // two blanks, then the table's text for the error. The positions passed are not used for a
    // selection.
    CompilingDiagramInput = 1;
    MessageText = "Diagram input error: T1=abc";
    ReportEquationError(ErrSyntax, 1, 4, 2);
    ASSERT_EQ(platform_.shownBoxes.size(), 1u);
    EXPECT_EQ(platform_.shownBoxes[0].text,
              std::string("Diagram input error: T1=abc.  ") + FindMessage(ErrSyntax));
    EXPECT_EQ(editor.line, -1);
}

// Usable positions are passed on purpose, so the missing selection is due to the error number
// alone.
TEST_F(ReportEquationErrorTest, OutOfMemoryIsShownWithoutSelection) {
    ReportEquationError(ErrOutOfMemory, 1, 4, 2);
    EXPECT_EQ(editor.line, -1);
    EXPECT_EQ(platform_.shownBoxes.size(), 1u);
}

// This number comes through the error path but gets the information icon, as warnings do.
TEST_F(ReportEquationErrorTest, ConstrainedIsInformation) {
    ReportEquationError(ErrConstrained, 0, 0, 0);
    ASSERT_EQ(platform_.shownBoxes.size(), 1u);
    EXPECT_EQ(platform_.shownBoxes[0].icon, MessageIcon::Information);
}

TEST_F(ReportEquationErrorTest, ComposedTextIsShownAsIs) {
    // For ErrComposedText the box takes its text from MessageText, so the caller must fill it
    // before reporting.
    MessageText = "Something composed";
    ReportEquationError(ErrComposedText, 0, 0, 0);
    ASSERT_EQ(platform_.shownBoxes.size(), 1u);
    EXPECT_EQ(platform_.shownBoxes[0].text, "Something composed");
}

}  // namespace
}  // namespace qel
