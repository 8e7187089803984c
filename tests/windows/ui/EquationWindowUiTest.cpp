// The Equations window in the running main window, offscreen: what the user sees of
// a model just opened.
#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QScrollBar>
#include <filesystem>
#include <fstream>
#include "core/base/RunState.h"
#include "support/DesktopUiTest.h"
#include "windows/ui/EquationEditor.h"
#include "windows/ui/EquationForm.h"

namespace qel::test {
namespace {

class EquationWindowUiTest : public DesktopUiTest {
protected:
    // Looked up through Frame() at each call and not kept, because the start-up case replaces
    // session_ in the middle of the test.
    EquationEditor& Editor() { return *Frame().Equations()->Editor(); }
    // Lines enough to fill several windows.
    static std::string LongModel() {
        std::string text = "{ first line of the model }\r\n";
        for (int i = 1; i <= 300; ++i) text += "x" + std::to_string(i) + " = " + std::to_string(i) + "\r\n";
        return text;
    }
    void ExpectShownFromTheTop(const std::string& what) {
        // Pending events run first, so that scrolling or layout still queued by the open shows up
        // in the values read below. The caret is checked both in the widget and in the model.
        QApplication::processEvents();
        EXPECT_EQ(Editor().FirstVisibleLine(), 0) << what;
        EXPECT_EQ(Editor().verticalScrollBar()->value(), 0) << what;
        EXPECT_EQ(Editor().textCursor().position(), 0) << what;
        EXPECT_EQ(Frame().Equations()->Model().SelectionStart(), 0) << what;
    }
};

// A long model opens at its first line, with the caret there, however it is opened.
TEST_F(EquationWindowUiTest, ALongModelOpensAtItsFirstLine) {
    const std::string folder = MakeTempFolder();
    const std::string text = folder + "/long.txt", document = folder + "/LONG.QEL";
    // Binary mode keeps each "\r\n" as it is; text mode on Windows would write "\r\r\n" and the
    // comparison of texts would fail.
    std::ofstream(text, std::ios::binary) << LongModel();
    Frame().Equations()->Model().SetText(LongModel());
    // The answer has to be queued before the command is triggered, since the command takes it
    // while it runs.
    platform_.fileAnswers.push_back(platform::FileDialogResult{{document}, false});
    Frame().Action("SaveAs1")->trigger();
    ASSERT_TRUE(std::filesystem::exists(document));

    for (const std::string& path : {text, document}) {
        Frame().Action("New1")->trigger();
        platform_.fileAnswers.push_back(platform::FileDialogResult{{path}, false});
        Frame().Action("Open1")->trigger();
        ASSERT_EQ(Frame().Equations()->Model().Text(), LongModel()) << path;
        ExpectShownFromTheTop("File > Open " + path);
    }

    // The old session is destroyed before the next is built; assigning alone would construct the
    // second while the first still existed.
    session_.reset();
    session_ = std::make_unique<DesktopSession>();
    ASSERT_TRUE(session_->Start({"/MULT", text}, runtime_));
    ASSERT_EQ(Frame().Equations()->Model().Text(), LongModel());
    ExpectShownFromTheTop("named at start-up");
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace qel::test
