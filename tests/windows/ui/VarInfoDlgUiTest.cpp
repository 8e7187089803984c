#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>
#include "core/base/RunState.h"
#include "core/base/ShellServices.h"
#include "core/errors/ErrorState.h"
#include "core/errors/MessageIds.h"
#include "core/model/ModelStore.h"
#include "core/model/VariableTable.h"
#include "solver/CalculationGlobals.h"
#include "solver/MinMaxSettings.h"
#include "solver/SolveDispatcher.h"
#include "solver/minmax/MinMaxSetup.h"
#include "solver/ui/MinMaxDlg.h"
#include "support/DesktopUiTest.h"
#include "support/StandInPrinters.h"
#include "windows/ui/EquationForm.h"
#include "windows/ui/VarInfoDlg.h"

namespace qel {
namespace {

class VarInfoDlgUiTest : public test::DesktopUiTest {
protected:
    void SetUp() override {
        DesktopUiTest::SetUp();
        ResetMinMaxSettings();
    }
    void TearDown() override {
        MinMaxMode = 0;
        ResetMinMaxSettings();
        DesktopUiTest::TearDown();
    }
    // Runs the action once the modal dialog of the given class is up (other modal
    // windows, such as the compiling box, may come first); gives up after 5 s or
    // when the main window goes with the test.
    template <class Dialog>
    void WhenUp(bool& driven, std::function<void(Dialog&)> action, int tries = 500) {
        QTimer::singleShot(10, &Frame(), [this, &driven, action, tries] {
            auto* d = qobject_cast<Dialog*>(QApplication::activeModalWidget());
            if (!d) {
                if (tries > 0) WhenUp<Dialog>(driven, action, tries - 1);
                return;
            }
            driven = true;
            action(*d);
            if (d->isVisible()) d->reject();  // never left hanging
        });
    }
    static int RowOf(VarInfoDlg& d, const char* name) {
        for (int r = 0; r < d.Grid()->rowCount(); ++r)
            if (d.Grid()->item(r, vcName)->text() == QString::fromLatin1(name)) return r;
        return -1;
    }
    static Extended Value(const char* name) { return VariableAt(MainModule, FindVariable(name))->Value; }

};

TEST_F(VarInfoDlgUiTest, MinMaxAsksForTheBoundsAndTheDialogSetsThem) {
    Frame().Equations()->Model().SetText("y = (x-2)^2 + 1\r\n");
    bool minMaxDriven = false;
    bool boundsDriven = false;
    std::vector<std::string> rows;
    EquationsCompiled = 0;  // as typing the text does
    WhenUp<MinMaxDlg>(minMaxDriven, [&](MinMaxDlg& d) {
        for (QListWidget* list : {d.ListBox1(), d.ListBox2()})
            for (int i = 0; i < list->count(); ++i)
                if (list->item(i)->text() == (list == d.ListBox1() ? "y" : "x"))
                    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(i)).center());
        d.Algorithm1()->setChecked(true);
        // OK finds x without bounds and asks; Yes opens the Variable Information
        // dialog on the independent variable, where the bounds are typed.
        WhenUp<VarInfoDlg>(boundsDriven, [&rows](VarInfoDlg& v) {
            for (int r = 0; r < v.Grid()->rowCount(); ++r) rows.push_back(v.Grid()->item(r, vcName)->text().toStdString());
            const int x = RowOf(v, "x");
            if (x < 0) return;
            v.Grid()->item(x, vcLower)->setText(QStringLiteral("0"));
            v.Grid()->item(x, vcUpper)->setText(QStringLiteral("5"));
            v.OKBtn()->click();
        });
        platform_.answers = {platform::mrYes};
        d.OKBtn()->click();
        ASSERT_EQ(platform_.shownBoxes.size(), 1u);
        EXPECT_EQ(platform_.shownBoxes[0].text, LoadMessageText(MsgSetIndependentBounds));
        d.OKBtn()->click();  // the bounds are set now
    });
    Frame().Action("MinMax1")->trigger();
    EXPECT_TRUE(minMaxDriven);
    EXPECT_TRUE(boundsDriven);
    EXPECT_EQ(rows, (std::vector<std::string>{"x"}));
    EXPECT_EQ(ErrorCode, 0);
    TVariableRecord* x = VariableAt(MainModule, FindVariable("x"));
    EXPECT_EQ(x->Lower, 0);
    EXPECT_EQ(x->Upper, 5);
    EXPECT_NEAR(static_cast<double>(Value("x")), 2, 1E-3);
    EXPECT_NEAR(static_cast<double>(Value("y")), 1, 1E-6);
}

TEST_F(VarInfoDlgUiTest, OptionsVariableInfoEditsTheMainProgram) {
    EXPECT_TRUE(Frame().Action("VariableInformation1")->isEnabled());
    EXPECT_TRUE(Frame().Action("VariableInfo1")->isEnabled());
    Frame().Equations()->Model().SetText("a = 3\r\nb = 2*a\r\n");
    EquationsCompiled = 0;
    bool driven = false;
    WhenUp<VarInfoDlg>(driven, [](VarInfoDlg& d) {
        EXPECT_EQ(d.windowTitle(), "Variable Information");
        ASSERT_EQ(d.Grid()->rowCount(), 2);
        const int b = RowOf(d, "b");
        ASSERT_GE(b, 0);
        EXPECT_EQ(d.Grid()->horizontalHeaderItem(vcGuess)->text(), "Guess");
        d.Grid()->item(b, vcUnits)->setText(QStringLiteral("m"));
        // An unknown name as a bound: beep, the cell stays selected, OK refused once.
        d.Grid()->item(b, vcUpper)->setText(QStringLiteral("nosuch"));
        EXPECT_TRUE(d.Info().BadCellPending());
        d.OKBtn()->click();
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(d.Grid()->currentRow(), b);
        EXPECT_EQ(d.Grid()->currentColumn(), static_cast<int>(vcUpper));
        EXPECT_EQ(d.Grid()->item(b, vcUpper)->text(), "infinity");
        d.Grid()->item(b, vcUpper)->setText(QStringLiteral("a"));
        d.OKBtn()->click();
        EXPECT_FALSE(d.isVisible());
    });
    Frame().Action("VariableInformation1")->trigger();
    EXPECT_TRUE(driven);
    TVariableRecord* b = VariableAt(MainModule, FindVariable("b"));
    EXPECT_EQ(b->Units, "m");
    EXPECT_EQ(b->UpperVar, FindVariable("a"));
    EXPECT_EQ(b->Upper, 3);
}

// A name typed in the grid renames the variable in the equations at OK, after the
// question; a name already used is refused and the dialog stays open.
TEST_F(VarInfoDlgUiTest, ANameTypedInTheGridRenamesTheVariableInTheEquations) {
    Frame().Equations()->Model().SetText("T = 3 {T}\r\nT_in = 2*T\r\n");
    EquationsCompiled = 0;
    platform_.answers = {platform::mrOK, platform::mrYes};
    bool driven = false;
    WhenUp<VarInfoDlg>(driven, [this](VarInfoDlg& d) {
        const int t = RowOf(d, "T");
        ASSERT_GE(t, 0);
        d.Grid()->item(t, vcName)->setText(QStringLiteral("T_in"));
        d.OKBtn()->click();
        EXPECT_TRUE(d.isVisible());
        ASSERT_EQ(platform_.shownBoxes.size(), 1u);
        EXPECT_EQ(platform_.shownBoxes[0].text,
                  "Variable T cannot be changed to T_in because variable T_in is already defined.");
        EXPECT_EQ(d.Grid()->currentRow(), t);
        EXPECT_EQ(d.Grid()->currentColumn(), static_cast<int>(vcName));
        d.Grid()->item(t, vcName)->setText(QStringLiteral("Temp"));
        d.OKBtn()->click();
        EXPECT_FALSE(d.isVisible());
    });
    Frame().Action("VariableInformation1")->trigger();
    EXPECT_TRUE(driven);
    EXPECT_EQ(Frame().Equations()->Model().Text(), "Temp = 3 {T}\r\nT_in = 2*Temp\r\n");
    EXPECT_GT(FindVariable("Temp"), 0);
}

// A name of 30 characters and a long guess are shown whole; Update waits for a solution.
TEST_F(VarInfoDlgUiTest, LongNamesAndGuessesAreShownWhole) {
    Frame().Equations()->Model().SetText("a_name_of_thirty_characters_ww = 1\r\nx = 2\r\n");
    EquationsCompiled = 0;
    SolutionAvailable = 0;
    bool driven = false;
    WhenUp<VarInfoDlg>(driven, [](VarInfoDlg& d) {
        EXPECT_FALSE(d.UpdateBtn()->isEnabled());
        const int x = RowOf(d, "x");
        ASSERT_GE(x, 0);
        d.Grid()->item(x, vcGuess)->setText(QStringLiteral("-1.234567890123456E-300"));
        for (int column : {int(vcName), int(vcGuess)})
            for (int r = 0; r < d.Grid()->rowCount(); ++r) {
                const QTableWidgetItem* item = d.Grid()->item(r, column);
                EXPECT_GT(d.Grid()->columnWidth(column), QFontMetrics(item->font()).horizontalAdvance(item->text()))
                    << item->text().toStdString();
            }
    });
    Frame().Action("VariableInformation1")->trigger();
    EXPECT_TRUE(driven);
}

// Unchecking "Show Array Elements" shows each array as one row; units typed there
// reach every element at OK.
TEST_F(VarInfoDlgUiTest, HiddenElementsShowTheArrayAsOneRow) {
    Frame().Equations()->Model().SetText("X[1] = 1\r\nX[2] = X[1] + 1\r\ny = X[2]\r\n");
    EquationsCompiled = 0;
    bool driven = false;
    WhenUp<VarInfoDlg>(driven, [](VarInfoDlg& d) {
        ASSERT_TRUE(d.ShowArrayElmtsCB()->isVisible());
        EXPECT_TRUE(d.ShowArrayElmtsCB()->isChecked());
        EXPECT_EQ(d.Grid()->rowCount(), 3);
        d.ShowArrayElmtsCB()->click();
        ASSERT_EQ(d.Grid()->rowCount(), 2);
        const int x = RowOf(d, "X[]");
        ASSERT_GE(x, 0);
        d.Grid()->item(x, vcUnits)->setText(QStringLiteral("kg"));
        d.OKBtn()->click();
    });
    Frame().Action("VariableInformation1")->trigger();
    EXPECT_TRUE(driven);
    for (const char* name : {"X[1]", "X[2]"}) EXPECT_EQ(VariableAt(MainModule, FindVariable(name))->Units, "kg") << name;
}

// A model with a MODULE offers its variables in the module box; a module called twice
// has no Update; a rename in the module asks with its place and rewrites only the
// module's text.
TEST_F(VarInfoDlgUiTest, TheModuleBoxShowsEachModulesVariables) {
    Frame().Equations()->Model().SetText(
        "MODULE Pipe(k, Q : dP)\r\n  dP = k*Q^2\r\nEND\r\n"
        "CALL Pipe(2, Q : dP1)\r\nCALL Pipe(3, Q : dP2)\r\ndP1 + dP2 = 20\r\n");
    EquationsCompiled = 0;
    Frame().SolveCommand();
    // The caret in the main program's text: the dialog opens on Main.
    const int32_t end = EquationWindow().TextLength();
    EquationWindow().SelectAndCenter(end, end, 0);
    platform_.answers = {platform::mrYes};
    bool driven = false;
    WhenUp<VarInfoDlg>(driven, [this](VarInfoDlg& d) {
        ASSERT_TRUE(d.BlocksBox()->isVisible());
        ASSERT_EQ(d.BlocksBox()->count(), 2);
        EXPECT_EQ(d.BlocksBox()->itemText(0), "Main");
        EXPECT_EQ(d.BlocksBox()->itemText(1), "Pipe");
        EXPECT_TRUE(d.UpdateBtn()->isEnabled());
        EXPECT_GE(RowOf(d, "dP1"), 0);
        d.BlocksBox()->setCurrentIndex(1);
        EXPECT_FALSE(d.UpdateBtn()->isEnabled());
        const int k = RowOf(d, "k");
        ASSERT_GE(k, 0);
        EXPECT_LT(RowOf(d, "dP1"), 0);
        d.Grid()->item(k, vcName)->setText(QStringLiteral("kp"));
        d.OKBtn()->click();
        EXPECT_FALSE(d.isVisible());
        ASSERT_EQ(platform_.shownBoxes.size(), 1u);
        EXPECT_EQ(platform_.shownBoxes[0].text, "Change every occurrence of variable k in Module Pipe to kp?");
    });
    Frame().Action("VariableInformation1")->trigger();
    EXPECT_TRUE(driven);
    EXPECT_EQ(Frame().Equations()->Model().Text(),
              "MODULE Pipe(kp, Q : dP)\r\n  dP = kp*Q^2\r\nEND\r\n"
              "CALL Pipe(2, Q : dP1)\r\nCALL Pipe(3, Q : dP2)\r\ndP1 + dP2 = 20\r\n");
}

// With the caret in a MODULE's text the dialog opens on that module; elsewhere on Main.
TEST_F(VarInfoDlgUiTest, TheDialogOpensOnTheModuleOfTheCaret) {
    const std::string text = "MODULE Pipe(k, Q : dP)\r\n  dP = k*Q^2\r\nEND\r\n"
                             "CALL Pipe(2, Q : dP1)\r\ndP1 = 20\r\n";
    for (const auto& [caret, module] : {std::pair<int, const char*>{static_cast<int>(text.find("dP = ")), "Pipe"},
                                        {static_cast<int>(text.find("dP1 = ")), "Main"}}) {
        Frame().Equations()->Model().SetText(text);
        EquationsCompiled = 0;
        Frame().SolveCommand();
        EquationWindow().SelectAndCenter(caret, caret, 0);
        bool driven = false;
        WhenUp<VarInfoDlg>(driven, [module = module](VarInfoDlg& d) {
            EXPECT_EQ(d.BlocksBox()->currentText().toStdString(), module);
            d.reject();
        });
        Frame().Action("VariableInformation1")->trigger();
        EXPECT_TRUE(driven) << module;
    }
}

// Opened from the Equations window over more than 12 variables, the grid starts at the
// variable selected in the text, on its Guess cell.
TEST_F(VarInfoDlgUiTest, TheGridStartsAtTheVariableSelectedInTheEquations) {
    std::string text;
    for (int k = 1; k <= 40; ++k) text += "x" + std::to_string(k) + " = " + std::to_string(k) + "\r\n";
    Frame().Equations()->Model().SetText(text);
    EquationsCompiled = 0;
    Frame().SolveCommand();
    Frame().ShowChildWindow(wkEquations);
    const int32_t at = static_cast<int32_t>(text.find("x17 "));
    EquationWindow().SelectAndCenter(at, at + 4, 0);  // "x17 " with its blank
    ASSERT_TRUE(EquationWindow().IsActiveChild());
    bool driven = false;
    WhenUp<VarInfoDlg>(driven, [](VarInfoDlg& d) {
        const int row = RowOf(d, "x17");
        ASSERT_GE(row, 0);
        EXPECT_EQ(d.Grid()->currentRow(), row);
        EXPECT_EQ(d.Grid()->currentColumn(), vcGuess);
        EXPECT_EQ(d.Grid()->rowAt(0), row);
        d.reject();
    });
    Frame().Action("VariableInformation1")->trigger();
    EXPECT_TRUE(driven);
}

// The array's name typed on its collapsed row renames every element at OK, after the
// question; showing the elements is refused meanwhile, since it would hide the name.
TEST_F(VarInfoDlgUiTest, AnArrayIsRenamedOnItsCollapsedRow) {
    Frame().Equations()->Model().SetText("X[1] = 1\r\nX[2] = X[1] + 1\r\ny = X[2]\r\n");
    EquationsCompiled = 0;
    platform_.answers = {platform::mrYes};
    bool driven = false;
    WhenUp<VarInfoDlg>(driven, [](VarInfoDlg& d) {
        d.ShowArrayElmtsCB()->click();
        const int x = RowOf(d, "X[]");
        ASSERT_GE(x, 0);
        EXPECT_TRUE(d.Grid()->item(x, vcName)->flags() & Qt::ItemIsEditable);
        d.Grid()->item(x, vcName)->setText(QStringLiteral("Z"));
        EXPECT_FALSE(d.ShowArrayElmtsCB()->isEnabled());
        d.OKBtn()->click();
        EXPECT_FALSE(d.isVisible());
    });
    Frame().Action("VariableInformation1")->trigger();
    EXPECT_TRUE(driven);
    ASSERT_EQ(platform_.shownBoxes.size(), 1u);
    EXPECT_EQ(platform_.shownBoxes[0].text, "Change every occurrence of array X[] to Z[]?");
    EXPECT_EQ(Frame().Equations()->Model().Text(), "Z[1] = 1\r\nZ[2] = Z[1] + 1\r\ny = Z[2]\r\n");
    EXPECT_GT(FindVariable("Z[2]"), 0);
}

// Print does OK's work, then prints the rows in the job the other windows' prints
// open: with no printer installed, into the PDF file the user names.
TEST_F(VarInfoDlgUiTest, PrintGoesToThePrintTargetOfEveryWindow) {
    test::StandInPrinters printers;
    platform::InstallPrinters(&printers);
    platform_.fileAnswers.push_back(platform::FileDialogResult{{"/tmp/varinfo.pdf"}});
    Frame().Equations()->Model().SetText("a = 3\r\nb = 2*a\r\n");
    EquationsCompiled = 0;
    bool driven = false;
    WhenUp<VarInfoDlg>(driven, [](VarInfoDlg& d) {
        const int b = RowOf(d, "b");
        ASSERT_GE(b, 0);
        d.Grid()->item(b, vcUnits)->setText(QStringLiteral("m"));
        d.PrintBtn()->click();
        EXPECT_FALSE(d.isVisible());
    });
    Frame().Action("VariableInformation1")->trigger();
    platform::InstallPrinters(nullptr);
    EXPECT_TRUE(driven);
    ASSERT_EQ(platform_.fileRequests.size(), 1u);
    EXPECT_EQ(platform_.fileRequests[0].defaultExtension, "pdf");
    EXPECT_EQ(printers.opened, std::vector<std::string>{"/tmp/varinfo.pdf"});
    EXPECT_TRUE(printers.ended);
    std::vector<std::string> texts;
    for (const test::PrintedText& t : printers.texts) texts.push_back(t.Text);
    for (const char* shown : {"Variable", "Units", "a", "b", "m"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), shown), texts.end()) << shown;
    EXPECT_EQ(VariableAt(MainModule, FindVariable("b"))->Units, "m");
    EXPECT_EQ(Printing, 0);
}

TEST_F(VarInfoDlgUiTest, CancelLeavesTheRecords) {
    Frame().Equations()->Model().SetText("a = 3\r\n");
    EquationsCompiled = 0;
    bool driven = false;
    WhenUp<VarInfoDlg>(driven, [](VarInfoDlg& d) {
        d.Grid()->item(0, vcLower)->setText(QStringLiteral("1"));
        d.Grid()->item(0, vcUnits)->setText(QStringLiteral("kg"));
        d.CancelBtn()->click();
    });
    Frame().Action("VariableInformation1")->trigger();
    EXPECT_TRUE(driven);
    TVariableRecord* a = VariableAt(MainModule, FindVariable("a"));
    EXPECT_EQ(a->Lower, -InfiniteValue);
    EXPECT_EQ(a->Units, "");
}

}  // namespace
}  // namespace qel
