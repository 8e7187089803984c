// Options > Default Info as a user drives it: typing a guess, the format popups, OK
// passing the change to the used variables, Cancel and Store.
#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <functional>
#include "core/base/RunState.h"
#include "core/model/ModelStore.h"
#include "core/model/VariableTable.h"
#include "core/settings/Settings.h"
#include "shell/ui/DVarInfoDlg.h"
#include "shell/ui/MainFrame.h"
#include "support/DesktopUiTest.h"
#include "windows/ui/EquationForm.h"

namespace qel {
namespace {

// The grid has one row for each letter, A in row 0, so T sits in row 'T' - 'A' = 19. The same
// index picks the letter's entry in VarDefaults.
constexpr int RowT = 'T' - 'A';

class DVarInfoDlgUiTest : public test::DesktopUiTest {
protected:
    void SetUp() override {
        DesktopUiTest::SetUp();
        // VarDefaults is global and the dialog changes it, so the copy serves twice: TearDown puts
        // it back for the next test, and the tests compare against it.
        saved_ = VarDefaults;
    }
    void TearDown() override {
        VarDefaults = saved_;
        DesktopUiTest::TearDown();
    }
    // Runs the action once the dialog is up; it never stays open.
    void WhenUp(bool& driven, std::function<void(DVarInfoDlg&)> action, int tries = 500) {
        // Triggering the menu command does not return while the modal dialog is open, so the
        // driving has to be queued first and run from the dialog's own event loop. Without a
        // dialog it tries again every 10 ms, about 5 seconds in all, then gives up with driven
        // still false. The caller's driven must outlive the wait.
        QTimer::singleShot(10, &Frame(), [this, &driven, action, tries] {
            auto* d = qobject_cast<DVarInfoDlg*>(QApplication::activeModalWidget());
            if (!d) {
                if (tries > 0) WhenUp(driven, action, tries - 1);
                return;
            }
            driven = true;
            action(*d);
            // A failed ASSERT in the action returns from the action only, so this still closes the
            // dialog and the test can go on instead of hanging.
            if (d->isVisible()) d->reject();
        });
    }
    // A press on a format cell; the menu it opens, or nullptr.
    static QMenu* Press(DVarInfoDlg& d, int row, int column) {
        const QRect cell = d.Grid()->visualItemRect(d.Grid()->item(row, column));
        // visualItemRect answers in the viewport's coordinates, so the mouse events go to the
        // viewport and not to the grid.
        QTest::mousePress(d.Grid()->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseRelease(d.Grid()->viewport(), Qt::LeftButton, {}, cell.center());
        for (QMenu* m : {d.StyleMenu(), d.DigitMenu()})
            if (m->isVisible()) return m;
        return nullptr;
    }
    static void Choose(QMenu* menu, const QString& caption) {
        // The caption has to match in full, ampersand included; one that matches nothing triggers
        // nothing, and the cell check after it fails.
        for (QAction* a : menu->actions())
            if (a->text() == caption) a->trigger();
        // Triggering an action from code leaves its popup open, and an open one would be found by
        // the next Press.
        menu->hide();
    }
    TVarDefaultsTable saved_;
};

TEST_F(DVarInfoDlgUiTest, OkGivesTheUsedVariablesOfTheLetterTheNewDefault) {
    // T1 and t2 differ in case but share the letter T; P begins with another letter and shows that
    // the change stays with T.
    Frame().Equations()->Model().SetText("T1 = 3\r\nt2 = 2*T1\r\nP = t2\r\n");
    Frame().CheckCommand();
    ASSERT_TRUE(EquationsCompiled);
    bool driven = false;
    WhenUp(driven, [](DVarInfoDlg& d) {
        EXPECT_EQ(d.windowTitle(), "Default Variable Information");
        ASSERT_EQ(d.Grid()->rowCount(), 26);
        EXPECT_EQ(d.Grid()->item(RowT, 0)->text(), "T");
        d.Grid()->item(RowT, dcGuess)->setText(QStringLiteral("300"));
        // Kind A: no digit menu.
        EXPECT_EQ(Press(d, RowT, dcDigits), nullptr);
        QMenu* style = Press(d, RowT, dcKind);
        ASSERT_EQ(style, d.StyleMenu());
        Choose(style, QStringLiteral("&Fixed decimal"));
        EXPECT_EQ(d.Grid()->item(RowT, dcKind)->text(), "F");
        QMenu* digits = Press(d, RowT, dcDigits);
        ASSERT_EQ(digits, d.DigitMenu());
        Choose(digits, QStringLiteral("2"));
        EXPECT_EQ(d.Grid()->item(RowT, dcDigits)->text(), "2");
        // A number that does not read keeps the cell and OK waits for it.
        d.Grid()->item(RowT, dcUpper)->setText(QStringLiteral("abc"));
        d.OKBtn()->click();
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(d.Grid()->currentRow(), RowT);
        EXPECT_EQ(d.Grid()->currentColumn(), static_cast<int>(dcUpper));
        // Nothing is typed between the two clicks: the refused entry holds up only the first OK.
        d.OKBtn()->click();
        EXPECT_FALSE(d.isVisible());
    });
    Frame().Action("DefaultInfo1")->trigger();
    EXPECT_TRUE(driven);
    for (const char* name : {"T1", "t2"}) {
        const TVariableRecord* v = VariableAt(MainModule, FindVariable(name));
        EXPECT_EQ(v->Guess, 300) << name;
        EXPECT_EQ(v->Format.Kind, 1) << name;
        EXPECT_EQ(v->Format.Digits, 2) << name;
    }
    // P's guess is still the one saved for row 'P' - 'A' = 15.
    EXPECT_EQ(VariableAt(MainModule, FindVariable("P"))->Guess, saved_['P' - 'A'].Guess);
}

TEST_F(DVarInfoDlgUiTest, CancelPutsTheDefaultsBackAndStoreWritesTheFile) {
    bool driven = false;
    WhenUp(driven, [](DVarInfoDlg& d) {
        d.Grid()->item(RowT, dcUnits)->setText(QStringLiteral("K"));
        d.CancelBtn()->click();
    });
    Frame().Action("DefaultInfo1")->trigger();
    EXPECT_TRUE(driven);
    EXPECT_EQ(VarDefaults, saved_);

    const std::string path = test::MakeTempFolder() + "/mine.dvi";
    platform_.fileAnswers.push_back(platform::FileDialogResult{{path}, false});
    driven = false;
    WhenUp(driven, [](DVarInfoDlg& d) {
        d.Grid()->item(RowT, dcUnits)->setText(QStringLiteral("K"));
        d.StoreBtn()->click();
        // Store closes the dialog by itself, and unlike Cancel it leaves the new units in the
        // defaults.
        EXPECT_FALSE(d.isVisible());
    });
    Frame().Action("DefaultInfo1")->trigger();
    EXPECT_TRUE(driven);
    EXPECT_EQ(VarDefaults[RowT].Units, "K");
    EXPECT_EQ(std::filesystem::file_size(path), 1675u);
}

}  // namespace
}  // namespace qel
