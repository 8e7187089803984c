// Logout, shutdown or a closed terminal end the program from outside: the changed
// document is kept in its auto-save file from the event loop before the program ends,
// and nothing is asked.
#include <gtest/gtest.h>
#include <QApplication>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include "core/base/RunState.h"
#include "shell/DocumentFile.h"
#include "shell/ui/SessionEndWatch.h"
#include "support/DesktopUiTest.h"
#include "windows/ui/EquationForm.h"

namespace qel::test {
namespace {

namespace fs = std::filesystem;

class SessionEndUiTest : public DesktopUiTest {};

TEST_F(SessionEndUiTest, TermAndHangUpKeepTheChangedDocumentThenEnd) {
    const std::string folder = MakeTempFolder();
    for (const int signal : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        const std::string document = folder + "/t.QEL", autoSave = folder + "/~t.QEL";
        fs::remove(autoSave);
        Frame().Equations()->Model().SetText("x = 1\r\n");
        ASSERT_TRUE(SaveDocumentFile(document, false, false));
        Frame().SetDocumentFile(document);
        Frame().Equations()->Model().SetText("x = 1\r\ntyped = 2\r\n");
        DocumentSaved = 0;
        int quits = 0;
        {
            const SessionEndWatch watch(Frame(), [&] { ++quits; });
            platform_.shownBoxes.clear();
            ASSERT_EQ(::raise(signal), 0);
            for (int i = 0; i < 200 && quits == 0; ++i) QApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        EXPECT_EQ(quits, 1);
        EXPECT_TRUE(platform_.shownBoxes.empty());
        ASSERT_TRUE(fs::exists(autoSave));
        Frame().Equations()->Model().SetText({});
        ASSERT_TRUE(ReadDocumentFile(false, autoSave));
        EXPECT_EQ(Frame().Equations()->Model().Text(), "x = 1\r\ntyped = 2\r\n");
        // Kept for the user: not the file the session deletes when it ends.
        EXPECT_TRUE(Frame().AutoSaveFile().empty());
        fs::remove(autoSave);
    }
    // Work an earlier auto-save kept, not yet recovered, is not written over: the work
    // of this session goes beside it, to a name of its own.
    {
        const std::string document = folder + "/t.QEL", autoSave = folder + "/~t.QEL";
        std::ofstream(autoSave, std::ios::binary) << "earlier work";
        Frame().SetDocumentFile(document);
        Frame().AutoSaveFile().clear();
        Frame().Equations()->Model().SetText("typed = 3\r\n");
        DocumentSaved = 0;
        int quits = 0;
        {
            const SessionEndWatch watch(Frame(), [&] { ++quits; });
            ASSERT_EQ(::raise(SIGTERM), 0);
            for (int i = 0; i < 200 && quits == 0; ++i) QApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        EXPECT_EQ(quits, 1);
        std::ifstream kept(autoSave, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "earlier work");
        ASSERT_TRUE(fs::exists(folder + "/~t (2).QEL"));
        ASSERT_TRUE(ReadDocumentFile(false, folder + "/~t (2).QEL"));
        EXPECT_EQ(Frame().Equations()->Model().Text(), "typed = 3\r\n");
    }
    // Without the watch the handlers before it are back (the test's own process lives on).
    struct sigaction now {};
    ::sigaction(SIGTERM, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_DFL);
    DocumentSaved = 1;
    fs::remove_all(folder);
}

}  // namespace
}  // namespace qel::test
