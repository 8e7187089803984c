// Options > Preferences and Options > Constants driven through their real dialogs
// offscreen: what they show, typing, the linked controls, OK applied to the open
// windows, the question of complex algebra, and the constants' grid with Paste, Add,
// Store and Cancel.
#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolBar>
#include <string>
#include "core/base/WholeFiles.h"
#include "core/help/ui/HelpTopicProperty.h"
#include "core/settings/Settings.h"
#include "core/units/NamedConstants.h"
#include "shell/ui/PreferencesDlg.h"
#include "plots/model/PlotWindowModel.h"
#include "support/DefaultsFileCopy.h"
#include "support/DesktopUiTest.h"
#include "support/HelpPageRecorder.h"
#include "windows/ui/ConstantDlg.h"
#include "windows/ui/EquationEditor.h"
#include "windows/ui/EquationForm.h"
#include "windows/ui/SolutionForm.h"

namespace qel::test {
namespace {

// Opens the Preferences and Constants dialogs through the frame's menu actions and drives them
// from a callback; globals, open windows and files are checked once the dialog has closed. The
// first fixture works on a copy of the defaults file. The second writes a small Constants.txt into
// a temporary folder and fills the global constant list from it, so Store writes there and the
// list has to be emptied afterwards. Where one dialog opens another, the work on the inner one is
// queued on a zero timer before the click, because the click does not return until the inner
// dialog is closed.
class PreferencesUiTest : public DesktopUiTest {
protected:
    void SetUp() override {
        DesktopUiTest::SetUp();
        defaults_.Make();
        platform_.programFolder = defaults_.folder;
    }
    void OpenPreferences(std::function<void(PreferencesDlg*)> drive) {
        // Refreshing first lets the action's state follow globals the test has just set. A failed
        // ASSERT here ends this helper and not the calling test.
        Frame().RefreshMenus();
        ASSERT_TRUE(Frame().Action("Preferences1")->isEnabled());
        ASSERT_TRUE(TriggerDialog<PreferencesDlg>("Preferences1", std::move(drive)));
    }
    static void Type(QLineEdit* edit, const char* text) {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, QString::fromLatin1(text));
    }
    DefaultsFileCopy defaults_;
};

TEST_F(PreferencesUiTest, UncheckingWordWrapDisablesTheLineBreakIndicatorAndOkWrapsTheEquations) {
    Preferences.WordWrap = 1;
    OpenPreferences([](PreferencesDlg* d) {
        EXPECT_EQ(d->windowTitle(), "Preferences");
        ASSERT_EQ(d->Pages()->count(), 7);
        const char* pages[] = {"Options", "General", "Equations", "Printer", "Plots", "Complex", "Directories"};
        for (int k = 0; k < 7; ++k) EXPECT_EQ(d->Pages()->tabText(k).toStdString(), pages[k]);
        auto* wrap = d->Find<QCheckBox>("WordwrapB");
        auto* marks = d->Find<QCheckBox>("ShowLineBreakB");
        d->Pages()->setCurrentIndex(2);
        EXPECT_TRUE(marks->isEnabled());
        // The first click shows the link between the two boxes; the second puts word wrap back, so
        // this OK must leave the editor wrapping. The next opening clicks once and expects the
        // opposite.
        wrap->click();
        EXPECT_FALSE(marks->isEnabled());
        wrap->click();
        EXPECT_TRUE(marks->isEnabled());
        d->OKBtn()->click();
        EXPECT_FALSE(d->isVisible());
    });
    EXPECT_EQ(Frame().Equations()->Editor()->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    Preferences.WordWrap = 1;
    OpenPreferences([](PreferencesDlg* d) {
        d->Find<QCheckBox>("WordwrapB")->click();
        d->OKBtn()->click();
    });
    EXPECT_EQ(Preferences.WordWrap, 0);
    EXPECT_EQ(Frame().Equations()->Editor()->lineWrapMode(), QPlainTextEdit::NoWrap);
    // The screen font and its size.
    OpenPreferences([](PreferencesDlg* d) {
        // Both boxes are set by list position. The font's position is what gets stored, 3 for
        // Courier New, while position 4 of the sizes reaches the editor as 14 points.
        d->Find<QComboBox>("SFontBox")->setCurrentIndex(3);
        d->Find<QComboBox>("SizeSBox")->setCurrentIndex(4);
        d->OKBtn()->click();
    });
    EXPECT_EQ(Preferences.ScreenFont, 3);
    EXPECT_EQ(Frame().Equations()->Editor()->font().family(), "Courier New");
    EXPECT_EQ(Frame().Equations()->Editor()->font().pointSize(), 14);
}

TEST_F(PreferencesUiTest, AStoredIntervalOf1000ShowsZeroUncheckedAndTheMinutesCheckTheBox) {
    // A stored 1000 is shown as autosave off: 0 minutes with the box clear. Typing a number of
    // minutes checks the box again.
    Preferences.AutosaveMinutes = 1000;
    OpenPreferences([](PreferencesDlg* d) {
        EXPECT_FALSE(d->Find<QCheckBox>("AutosaveCB")->isChecked());
        auto* minutes = d->Find<QSpinBox>("MinuteEd");
        EXPECT_EQ(minutes->value(), 0);
        minutes->setFocus();
        minutes->selectAll();
        QTest::keyClicks(minutes, "20");
        // Leaving the edit (without depending on which window has the focus).
        emit minutes->editingFinished();
        EXPECT_TRUE(d->Find<QCheckBox>("AutosaveCB")->isChecked());
        d->OKBtn()->click();
    });
    EXPECT_EQ(Preferences.AutosaveMinutes, 20);
    // The timer counts in milliseconds: 20 minutes are 20 * 60000 = 1200000, and it has them as
    // soon as OK is through.
    EXPECT_EQ(Frame().AutoSaveTimer()->interval(), 20 * 60000);
}

TEST_F(PreferencesUiTest, APlotWidthIsTypedInInchesAndARefusedOneKeepsTheDialogOpenOnIt) {
    UnitSettings.UnitSystem = 1;
    OpenPreferences([this](PreferencesDlg* d) {
        ASSERT_EQ(d->Model().PixelsPerInch(), 96);
        d->Pages()->setCurrentIndex(4);
        auto* width = d->Find<QLineEdit>("PWidth");
        Type(width, "400");
        // Leaving the Plots page before OK makes the dialog find its own way back: the refused 400
        // has to bring page 4 forward with the field focused and its text selected.
        d->Pages()->setCurrentIndex(0);
        d->OKBtn()->click();
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(d->Pages()->currentIndex(), 4);
        EXPECT_EQ(d->focusWidget(), width);
        EXPECT_EQ(width->selectedText(), "400");
        EXPECT_EQ(platform_.beeps.size(), 1u);
        Type(width, "3");
        d->OKBtn()->click();
        EXPECT_FALSE(d->isVisible());
    });
    EXPECT_EQ(Preferences.PlotSize[0], 252);
    // An empty plot window takes the new width at once.
    const TSmallRectArray& area = PlotWindow(1)->Settings.PlotArea;
    EXPECT_EQ(area[2] - area[0], 252);
}

TEST_F(PreferencesUiTest, ComplexAlgebraInDegreesSwitchesToRadiansBeforeTheDialogCloses) {
    UnitSettings.Radians = 0;
    UnitSettings.AngleFactor = DegreesAngleFactor;
    // The answer has to be queued before the dialog opens, as the question comes up while OK is
    // still being handled in the callback. The 6 counts as agreement: Radians is 1 afterwards.
    platform_.answers.push_back(6);
    OpenPreferences([](PreferencesDlg* d) {
        d->Pages()->setCurrentIndex(5);
        d->Find<QCheckBox>("doComplexBox")->click();
        d->OKBtn()->click();
    });
    EXPECT_EQ(Preferences.ComplexMode, 1);
    EXPECT_EQ(UnitSettings.Radians, 1);
    ASSERT_FALSE(platform_.shownBoxes.empty());
    EXPECT_NE(platform_.shownBoxes[0].text.find("Change to radians?"), std::string::npos);
}

// OK compiles the equations again, without solving, so that they take the options.
TEST_F(PreferencesUiTest, OkRecompilesTheEquationsQuietlyAndCancelDoesNot) {
    Frame().Equations()->Model().SetText("x = 2*y\r\ny = 3\r\n");
    // Cleared by hand so that a compile shows as a change to 1. Cancel is tried first on that
    // state; in the other order the 1 left by OK would hide whether Cancel compiles.
    EquationsCompiled = 0;
    OpenPreferences([](PreferencesDlg* d) { d->CancelBtn()->click(); });
    EXPECT_EQ(EquationsCompiled, 0);
    OpenPreferences([](PreferencesDlg* d) { d->OKBtn()->click(); });
    EXPECT_EQ(EquationsCompiled, 1);
    EXPECT_EQ(SolutionAvailable, 0);
    EXPECT_TRUE(platform_.shownBoxes.empty());
    EXPECT_EQ(DocumentSaved, 0);
}

// OK with nothing the compiler reads changed keeps the solved model: the editor taking
// its font and colours anew is no edit, so the Solution window stays shown.
TEST_F(PreferencesUiTest, OkWithNothingChangedKeepsTheSolution) {
    Frame().Equations()->Model().SetText("x + y = 10\r\nx - y = 2\r\n");
    Frame().Action("SolveButton1")->trigger();
    QApplication::processEvents();
    ASSERT_EQ(SolutionAvailable, 1);
    ASSERT_TRUE(Frame().Solution()->Shown());
    OpenPreferences([](PreferencesDlg* d) { d->OKBtn()->click(); });
    // Whatever OK has queued runs before the checks, so a change to the text signalled late by the
    // new font and colours would already have had its effect on the solution.
    QApplication::processEvents();
    EXPECT_EQ(SolutionAvailable, 1);
    EXPECT_EQ(EquationsCompiled, 1);
    EXPECT_TRUE(Frame().Solution()->Shown());
}

TEST_F(PreferencesUiTest, HidingTheSpeedbarAndCancelChangeNothingElse) {
    // A copy of the whole record, so Cancel is checked against every preference and not the
    // speedbar alone.
    const TPreferences before = Preferences;
    OpenPreferences([](PreferencesDlg* d) {
        d->Find<QCheckBox>("SpeedbarCB")->click();
        d->CancelBtn()->click();
    });
    EXPECT_EQ(Preferences, before);
    EXPECT_TRUE(Frame().ToolBar()->isVisibleTo(&Frame()));
    OpenPreferences([](PreferencesDlg* d) {
        d->Find<QCheckBox>("SpeedbarCB")->click();
        d->OKBtn()->click();
    });
    EXPECT_EQ(Preferences.HideSpeedbar, 1);
    EXPECT_FALSE(Frame().ToolBar()->isVisibleTo(&Frame()));
}

// F1 opens the help of the page in front, whether the focus is in one of its controls
// or on the tabs; the dialog stays open.
TEST_F(PreferencesUiTest, FOneOpensTheHelpOfThePageInFront) {
    HelpPageRecorder help;
    OpenPreferences([](PreferencesDlg* d) {
        d->Pages()->setCurrentIndex(4);
        auto* size = d->Find<QLineEdit>("PlotFontSize");
        size->setFocus();
        EXPECT_EQ(HelpTopicAt(size), HelpTopic::PreferencesPlots);
        QTest::keyClick(size, Qt::Key_F1);
        d->Pages()->setCurrentIndex(6);
        EXPECT_EQ(HelpTopicAt(d->Pages()->tabBar()), HelpTopic::PreferencesDirectories);
        QTest::keyClick(d->Pages()->tabBar(), Qt::Key_F1);
        // The dialog itself keeps the general topic even with a page in front; the page topics are
        // found from the tab bar and the controls. No key is pressed for this one, hence two
        // recorded pages.
        EXPECT_EQ(HelpTopicAt(d), HelpTopic::Preferences);
        EXPECT_TRUE(d->isVisible());
        d->reject();
    });
    EXPECT_EQ(help.pages, (std::vector<std::string>{"preferences.html#plots", "preferences.html#directories"}));
    EXPECT_TRUE(platform_.shownBoxes.empty());
}

class ConstantsUiTest : public DesktopUiTest {
protected:
    void SetUp() override {
        DesktopUiTest::SetUp();
        folder_ = MakeTempFolder();
        // Tab-separated fields: name, description, SI value, SI units, English value, English
        // units, with ? where the English value is left open. g# stands before c# here, so a grid
        // that starts with c# has been sorted.
        const std::string text =
            "g#\tStandard acceleration of gravity\t9.80665\tm/s^2\t?\tft/s^2\r\n"
            "c#\tSpeed of light\t299792458\tm/s\t?\tft/s\r\n";
        ASSERT_EQ(WriteFileAtomically(folder_ + "/Constants.txt", std::vector<uint8_t>(text.begin(), text.end())), 0);
        ASSERT_TRUE(LoadConstantsFrom(folder_ + "/Constants.txt"));
        ConstantsFileFound = true;
        platform_.programFolder = folder_;
    }
    void TearDown() override {
        // The list is global and would otherwise carry these constants into tests of other
        // fixtures.
        NamedConstants.clear();
        DesktopUiTest::TearDown();
    }
    // The cell must exist: item() returns null for a row or column outside the grid, and the text
    // is read straight from its result.
    static std::string Cell(ConstantDlg* d, int row, int column) {
        return d->Grid()->item(row, column)->text().toStdString();
    }
    std::string folder_;
};

TEST_F(ConstantsUiTest, TheMenuItemNeedsTheFileAndPasteGoesInAtTheCaret) {
    ConstantsFileFound = false;
    Frame().RefreshMenus();
    EXPECT_FALSE(Frame().Action("Constants1")->isEnabled());
    ConstantsFileFound = true;
    platform_.clipboard = "kept";
    Frame().Equations()->Model().SetText("F = m*\r\n");
    // Position 6 is the end of "F = m*", in front of the line break, so the pasted name must turn
    // the line into "F = m*g#".
    Frame().Equations()->Model().SetSelection(6, 0);
    ASSERT_TRUE(TriggerDialog<ConstantDlg>("Constants1", [this](ConstantDlg* d) {
        EXPECT_EQ(d->windowTitle(), "Constants");
        EXPECT_EQ(d->Grid()->horizontalHeaderItem(1)->text(), "Description");
        EXPECT_EQ(Cell(d, 0, 0), "c#");  // sorted by description at start-up
        EXPECT_EQ(d->Grid()->columnWidth(1), 280);
        // A click on a title sorts by it, another reverses.
        d->Grid()->horizontalHeader()->sectionClicked(0);
        // c# leads by name as it did by description, so this check alone would not notice a click
        // that did nothing. The reversal that follows brings g# up and puts it in row 0 for the
        // paste.
        EXPECT_EQ(Cell(d, 0, 0), "c#");
        d->Grid()->horizontalHeader()->sectionClicked(0);
        EXPECT_EQ(Cell(d, 0, 0), "g#");
        EXPECT_EQ(Cell(d, 0, 2), "9.80665");
        d->Grid()->selectRow(0);
        d->PasteBtn()->click();
        EXPECT_FALSE(d->isVisible());
    }));
    EXPECT_EQ(Frame().Equations()->Model().Text(), "F = m*g#\r\n");
    EXPECT_EQ(platform_.clipboard, "kept");
}

// A named constant is a real value: complex mode offers none.
TEST_F(ConstantsUiTest, TheMenuItemIsOffInComplexMode) {
    Preferences.ComplexMode = 1;
    Frame().RefreshMenus();
    EXPECT_FALSE(Frame().Action("Constants1")->isEnabled());
    Preferences.ComplexMode = 0;
    Frame().RefreshMenus();
    EXPECT_TRUE(Frame().Action("Constants1")->isEnabled());
}

// Every name, description and value is shown whole: a value cut to "1.66053906..."
// reads as another number. The next opening keeps the user's widths, yet never below
// a text (a constant added meanwhile may be longer).
TEST_F(ConstantsUiTest, EveryNameDescriptionAndValueIsShownWhole) {
    const std::string text =
        "atomic_mass_constant#\tAtomic mass constant (unified atomic mass unit, 1/12 of carbon 12)\t"
        "1.66053906660E-27\tkg\t?\tlb_m\r\n"
        "g#\tStandard acceleration of gravity\t9.80665\tm/s^2\t?\tft/s^2\r\n";
    ASSERT_EQ(WriteFileAtomically(folder_ + "/Constants.txt", std::vector<uint8_t>(text.begin(), text.end())), 0);
    NamedConstants.clear();
    ASSERT_TRUE(LoadConstantsFrom(folder_ + "/Constants.txt"));
    // The first opening measures the columns as they come up and then narrows them to 30 pixels;
    // the second shows that the kept widths were raised again to fit the texts.
    for (const char* opening : {"first", "after narrowing"}) {
        ASSERT_TRUE(TriggerDialog<ConstantDlg>("Constants1", [opening](ConstantDlg* d) {
            QApplication::processEvents();
            QTableWidget* grid = d->Grid();
            for (int c = 0; c < 3; ++c) {
                for (int r = 0; r < grid->rowCount(); ++r) {
                    const QTableWidgetItem* item = grid->item(r, c);
                    EXPECT_GE(grid->columnWidth(c), grid->fontMetrics().horizontalAdvance(item->text()))
                        << opening << ": " << item->text().toStdString();
                }
                // The cast reaches the public sizeHintForColumn of QAbstractItemView, which
                // QTableView redeclares as protected. Unlike the bare text width, the hint takes
                // in the cell's margins.
                EXPECT_GE(grid->columnWidth(c), static_cast<QAbstractItemView*>(grid)->sizeHintForColumn(c))
                    << opening << ": column " << c;
            }
            EXPECT_EQ(grid->item(0, 2)->text(), QStringLiteral("1.66053906660E-27"));
            // The dialog is as wide as its columns: nothing scrolls sideways.
            EXPECT_EQ(grid->horizontalScrollBar()->maximum(), 0) << opening;
            // The user narrows the columns; the widths are kept for the next opening.
            // The second time they go back to the usual ones, as the next test expects.
            const bool first = std::string(opening) == "first";
            const int usual[] = {100, 280, 95};
            for (int c = 0; c < 3; ++c) grid->setColumnWidth(c, first ? 30 : usual[c]);
        }));
    }
}

TEST_F(ConstantsUiTest, AddConvertsTheValueAndCancelUndoesItWhileStoreKeepsIt) {
    const std::vector<TNamedConstant> before = NamedConstants;
    // Cancel goes first: it brings the list back to two, so the second pass again finds the new
    // constant as row 2 of 3. With Store first, the Cancel pass would start from three.
    for (bool store : {false, true}) {
        ASSERT_TRUE(TriggerDialog<ConstantDlg>("Constants1", [&](ConstantDlg* d) {
            EXPECT_FALSE(d->StoreBtn()->isVisible());
            QTimer::singleShot(0, [&] {
                auto* n = qobject_cast<NewConstDlg*>(QApplication::activeModalWidget());
                ASSERT_NE(n, nullptr);
                EXPECT_EQ(n->windowTitle(), "Add New Constant");
                EXPECT_FALSE(n->ConvertBtn()->isEnabled());
                n->NameE()->setText("g2#");
                n->SIValueE()->setText("9.80665");
                n->SIUnitsE()->setText("m/s^2");
                n->EngUnitsE()->setText("ft/s^2");
                EXPECT_TRUE(n->ConvertBtn()->isEnabled());
                n->ConvertBtn()->click();
                // One foot is 0.3048 m, so 9.80665 / 0.3048 = 32.17405, shown with six decimals
                // and an exponent as 3.217405E+01.
                EXPECT_EQ(n->EngValueE()->text(), "3.217405E+01");
                n->OKBtn()->click();
            });
            d->AddBtn()->click();
            // With its empty description the new constant would sort to the top; instead it is
            // added below the others, as row 2, and made current. Adding also swaps the Paste
            // button for Store.
            EXPECT_EQ(d->Grid()->rowCount(), 3);
            EXPECT_EQ(Cell(d, 2, 0), "g2#");
            EXPECT_EQ(d->Grid()->currentRow(), 2);
            EXPECT_TRUE(d->StoreBtn()->isVisible());
            EXPECT_FALSE(d->PasteBtn()->isVisible());
            EXPECT_EQ(d->CancelBtn()->text(), "Cancel");
            (store ? d->StoreBtn() : d->CancelBtn())->click();
            EXPECT_FALSE(d->isVisible());
        }));
        EXPECT_EQ(NamedConstants.size(), store ? 3u : 2u);
    }
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ReadWholeFile(folder_ + "/Constants.txt", bytes));
    const std::string text(bytes.begin(), bytes.end());
    // The description was left empty, hence two tabs in a row after the name. The converted value
    // is stored as the text the dialog showed.
    EXPECT_NE(text.find("g2#\t\t9.80665\tm/s^2\t3.217405E+01\tft/s^2\r\n"), std::string::npos) << text;
}

// F1 in Constants and in Add New Constant opens the constants' help, and both stay
// open: the second dialog is made by the equations' side, which knows no help system.
TEST_F(ConstantsUiTest, FOneInEitherDialogOpensTheConstantsHelp) {
    HelpPageRecorder help;
    ASSERT_TRUE(TriggerDialog<ConstantDlg>("Constants1", [&](ConstantDlg* d) {
        QTest::keyClick(d->Grid(), Qt::Key_F1);
        QTimer::singleShot(0, [&] {
            auto* n = qobject_cast<NewConstDlg*>(QApplication::activeModalWidget());
            ASSERT_NE(n, nullptr);
            QTest::keyClick(n->NameE(), Qt::Key_F1);
            EXPECT_TRUE(n->isVisible());
            n->reject();
        });
        d->AddBtn()->click();
        EXPECT_TRUE(d->isVisible());
        d->CancelBtn()->click();
    }));
    // The same page twice, one entry for each dialog; a key lost in the inner one would leave a
    // single entry.
    EXPECT_EQ(help.pages, (std::vector<std::string>{"constants.html", "constants.html"}));
}

}  // namespace
}  // namespace qel::test
