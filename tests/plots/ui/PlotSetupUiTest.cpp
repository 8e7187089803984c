// The Plot menu's X-Y Plot, Bar Plot, Overlay Plot and Delete Plot Window driven
// through the real widgets offscreen on a Parametric table: when the items are
// enabled, Plot Setup filled and confirmed (the plot window comes up with its lines),
// edits refused by OK, overlays, Select Plot and Delete Plot with their macro lines.
#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include "core/base/RunState.h"
#include "core/errors/ErrorState.h"
#include "core/model/TableWindows.h"
#include "plots/model/PlotWindowModel.h"
#include "plots/ui/PlotChoiceDlgs.h"
#include "plots/ui/PlotForm.h"
#include "plots/ui/PlotSetupDlg.h"
#include "support/DesktopUiTest.h"
#include "support/MacroLineRecorder.h"
#include "support/ParametricTableFixture.h"
#include "tables/TableForm.h"
#include "windows/ui/EquationForm.h"

namespace qel::test {
namespace {

// Plots are made, overlaid and deleted by triggering menu actions and working the dialogs' widgets
// from callbacks; the results are then read from the global plot windows, their forms and the
// recorded macro lines. A test opens the table first, then hands TriggerDialog a callback for the
// dialog its menu item brings up. When that dialog leads to another one, WhenModal has to be armed
// beforehand, because the click that opens the second dialog does not return until it is closed.
class PlotSetupUiTest : public DesktopUiTest {
protected:
    void TearDown() override {
        // Released by hand, since members are otherwise destroyed only after TearDown, when the
        // base fixture has already taken down its part.
        table_.reset();
        DesktopUiTest::TearDown();
    }
    // T 1 .. 10, P = T squared, Q = 100 + T over ten runs.
    void OpenTable() {
        Frame().Equations()->Model().SetText("T = 1\r\nP = T^2\r\nQ = 100 + T\r\n");
        Frame().Action("CheckFormat1")->trigger();
        ASSERT_EQ(ErrorCode, 0) << MessageText;
        table_ = MakeParametricTable({"T", "P", "Q"}, 10);
        ASSERT_NE(table_, nullptr);
        // Columns 1 to 3 follow the order of the names above, so run 9 holds T = 9, P = 81 and Q =
        // 109.
        for (int32_t r = 1; r <= 10; ++r) {
            table_->SetmyCell(ParametricTableKind, r, 1, r, 1);
            table_->SetmyCell(ParametricTableKind, r, 2, r * r, 1);
            table_->SetmyCell(ParametricTableKind, r, 3, 100 + r, 1);
        }
        FirstRun = 1;
        LastRun = 10;
    }
    bool Enabled(const char* item) {
        // The menus are refreshed first, so that the state read reflects the table and plots of
        // this moment and not those of an earlier refresh.
        Frame().RefreshMenus();
        return Frame().Action(item)->isEnabled();
    }
    // Drives a dialog of type D the next time one is the modal window (a dialog that
    // another dialog opens); the timer lives as long as the fixture.
    template <class D>
    void WhenModal(std::function<void(D*)> drive) {
        auto* timer = new QTimer;
        timers_.emplace_back(timer);
        timer->setInterval(5);
        // Both captures are copies, because WhenModal has returned before the timeout that uses
        // them. The timer has no Qt parent; timers_ owns it.
        QObject::connect(timer, &QTimer::timeout, [timer, drive] {
            // The cast gives null when no window is modal or the modal one is of another type,
            // such as the Plot Setup about to open the label box; the timer then tries again 5 ms
            // later.
            auto* d = qobject_cast<D*>(QApplication::activeModalWidget());
            if (!d) return;
            // Stopped before drive runs: drive may process events while the dialog is still modal,
            // and a further timeout would drive it a second time.
            timer->stop();
            drive(d);
        });
        timer->start();
    }
    static void Choose(QListWidget* list, const std::vector<const char*>& names) {
        // visualItemRect is in viewport coordinates, so the click goes to the viewport, and the
        // list's own selection mode decides what it does. A name that is not in the list is
        // skipped silently.
        for (const char* name : names)
            for (int i = 0; i < list->count(); ++i)
                if (list->item(i)->text() == QString::fromLatin1(name))
                    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(i)).center());
    }
    static void Type(QLineEdit* edit, const char* text) {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, QString::fromLatin1(text));
    }
    static PlotForm* Form(int32_t n) { return dynamic_cast<PlotForm*>(WindowOfKind(PlotWindowKind(n))); }
    // A plot of P against T in window 1 made through the menu with the dialog's proposals.
    void MakePlot(std::vector<const char*> ys) {
        // A second call in the same test fills window 2. With one name OK finishes at once;
        // several names bring up the label box, which needs a WhenModal callback armed first.
        ASSERT_TRUE(TriggerDialog<PlotSetupDlg>("XYPlot1", [&](PlotSetupDlg* d) {
            Choose(d->ListBoxY(), ys);
            QTest::mouseClick(d->OKBtn(), Qt::LeftButton);
        }));
    }

    std::unique_ptr<TTableForm> table_;
    std::vector<std::unique_ptr<QTimer>> timers_;
};

// The states build on one another: the table enables the new-plot items, the first plot enables
// overlay and delete, and filling the remaining windows greys the new-plot items again while the
// other two stay.
TEST_F(PlotSetupUiTest, PlotItemsAreGreyedWithoutATableOrWithoutAPlot) {
    struct State {
        const char* when;
        bool newPlot, overlay, deletePlot;
    };
    auto expect = [&](const State& s) {
        SCOPED_TRACE(s.when);
        EXPECT_EQ(Enabled("XYPlot1"), s.newPlot);
        EXPECT_EQ(Enabled("BarPlot1"), s.newPlot);
        EXPECT_EQ(Enabled("OverlayPlot1"), s.overlay);
        EXPECT_EQ(Enabled("DeletePlotWindow1"), s.deletePlot);
    };
    expect({"no table", false, false, false});
    OpenTable();
    expect({"a table", true, false, false});
    MakePlot({"P"});
    expect({"a plot", true, true, true});
    // Ten windows holding plots leave no window for a new one.
    for (int32_t n = 2; n <= PlotWindowCount; ++n) PlotWindow(n)->Curves = PlotWindow(1)->Curves;
    expect({"ten plots", false, true, true});
}

TEST_F(PlotSetupUiTest, XYPlotFilledAndConfirmedShowsTheWindowWithItsLinesAndRecordsThem) {
    OpenTable();
    MacroLineRecorder recorder;
    recorder.Start();
    // Armed before the menu item, because the OK click in the setup callback stays inside this box
    // until it is accepted. The proposal is the column names joined by a comma and two spaces.
    WhenModal<QInputDialog>([](QInputDialog* box) {
        EXPECT_EQ(box->windowTitle(), QStringLiteral("Enter the Y-Axis label"));
        EXPECT_EQ(box->textValue(), QStringLiteral("P,  Q"));
        box->setTextValue(QStringLiteral("P and Q"));
        box->accept();
    });
    ASSERT_TRUE(TriggerDialog<PlotSetupDlg>("XYPlot1", [](PlotSetupDlg* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Setup for Plot Window 1"));
        EXPECT_TRUE(d->TableButton(1)->isChecked());
        EXPECT_FALSE(d->TableButton(2)->isEnabled());
        // X already stands on T, so it is the missing Y column that holds OK back.
        EXPECT_FALSE(d->OKBtn()->isEnabled());
        EXPECT_EQ(d->ListBoxX()->currentItem()->text(), QStringLiteral("T"));
        Choose(d->ListBoxY(), {"P", "Q"});
        EXPECT_TRUE(d->OKBtn()->isEnabled());
        EXPECT_EQ(d->SymbolBox()->currentText(), QStringLiteral("Auto"));
        EXPECT_EQ(d->ColorBox()->currentText(), QStringLiteral("Auto"));
        Type(d->FromRowV(), "2");
        Type(d->ToRowV(), "9");
        // A check box reacts only over its indicator and label, so the click aims near the left
        // edge; the centre may be empty space.
        QTest::mouseClick(d->LegendBox(), Qt::LeftButton, {}, QPoint(8, d->LegendBox()->height() / 2));
        QTest::mouseClick(d->OKBtn(), Qt::LeftButton);
        EXPECT_FALSE(d->isVisible());
    }));
    const TPlotWindow& w = *PlotWindow(1);
    ASSERT_EQ(w.Curves.size(), 2u);
    // Rows 2 to 9 are inclusive and give eight points: P ends at 9 * 9 = 81 and Q starts at 100 +
    // 2 = 102.
    EXPECT_EQ(w.Curves[0].XData, (std::vector<Extended>{2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(w.Curves[0].YData.back(), 81);
    EXPECT_EQ(w.Curves[1].YData.front(), 102);
    // Auto is resolved line by line: the first line gets symbol 1 and colour 0, the second symbol
    // 2 and colour 1, which its macro line writes as Blue.
    EXPECT_EQ(w.Curves[0].Symbol, 1);
    EXPECT_EQ(w.Curves[1].Symbol, 2);
    EXPECT_EQ(w.Curves[1].Color, 1);
    // The new Y label, and one legend entry per line.
    EXPECT_EQ(w.Texts[1].Text, "P and Q");
    EXPECT_EQ(w.Texts.back().LegendCurve, 2);
    ASSERT_NE(Form(1), nullptr);
    EXPECT_TRUE(Form(1)->isVisible());
    // One confirmed dialog records a line per Y column: the first makes the plot and the next
    // overlays it on the same window.
    ASSERT_EQ(recorder.lines.size(), 2u);
    EXPECT_EQ(recorder.lines[0], "NewPlot  Table=PAR  X=T  Y=P  Rows=2..9  Line=1  Symbol=1  Color=0");
    EXPECT_EQ(recorder.lines[1], "OverlayPlot 1 Table=PAR  X=T  Y=Q  Rows=2..9  Line=1  Symbol=2  Color=Blue");
    EXPECT_EQ(DocumentSaved, 0);
}

TEST_F(PlotSetupUiTest, ARefusedEntryKeepsTheDialogOpenWithTheEditSelectedAndMakesNoLine) {
    OpenTable();
    struct Case {
        const char* name;
        std::function<QLineEdit*(PlotSetupDlg*)> edit;
        const char* text;
    };
    // Run 0 comes before the first run of the table, a last run of 0 before the first run entered,
    // and a maximum of -3 lies below the proposed X minimum.
    for (const Case& k : {Case{"first run 0", [](PlotSetupDlg* d) { return d->FromRowV(); }, "0"},
                          Case{"last run before the first", [](PlotSetupDlg* d) { return d->ToRowV(); }, "0"},
                          Case{"X maximum below minimum", [](PlotSetupDlg* d) { return d->MaxV(0); }, "-3"}}) {
        SCOPED_TRACE(k.name);
        ASSERT_TRUE(TriggerDialog<PlotSetupDlg>("XYPlot1", [&](PlotSetupDlg* d) {
            Choose(d->ListBoxY(), {"P"});
            QLineEdit* edit = k.edit(d);
            Type(edit, k.text);
            QTest::mouseClick(d->OKBtn(), Qt::LeftButton);
            EXPECT_TRUE(d->isVisible());
            EXPECT_EQ(d->focusWidget(), edit);
            EXPECT_EQ(edit->selectedText(), QString::fromLatin1(k.text));
        }));
        EXPECT_FALSE(PlotWindow(1)->HasPlot());
    }
}

// The Y-axis label of a plot of several columns is asked before the lines are made:
// Cancel makes no plot, records nothing and leaves the dialog as it was; OK then makes
// the plot with the label given.
TEST_F(PlotSetupUiTest, CancellingTheYLabelMakesNoPlotAndKeepsTheDialog) {
    OpenTable();
    MacroLineRecorder recorder;
    recorder.Start();
    for (const char* item : {"XYPlot1", "BarPlot1"}) {
        SCOPED_TRACE(item);
        ASSERT_TRUE(TriggerDialog<PlotSetupDlg>(item, [&](PlotSetupDlg* d) {
            Choose(d->ListBoxY(), {"P", "Q"});
            bool asked = false;
            // A callback answers one box, so the second OK below needs its own. The reference to
            // asked holds because the click returns only after the box is closed.
            WhenModal<QInputDialog>([&asked](QInputDialog* box) {
                asked = true;
                box->reject();
            });
            QTest::mouseClick(d->OKBtn(), Qt::LeftButton);
            // Without this check a label box that never opened would look the same as a cancelled
            // one.
            EXPECT_TRUE(asked);
            EXPECT_TRUE(d->isVisible());
            EXPECT_FALSE(PlotWindow(1)->HasPlot());
            EXPECT_TRUE(recorder.lines.empty());
            EXPECT_EQ(Form(1) && Form(1)->isVisible(), false);
            WhenModal<QInputDialog>([](QInputDialog* box) {
                box->setTextValue(QStringLiteral("P and Q"));
                box->accept();
            });
            QTest::mouseClick(d->OKBtn(), Qt::LeftButton);
            EXPECT_FALSE(d->isVisible());
        }));
        ASSERT_EQ(PlotWindow(1)->Curves.size(), 2u);
        EXPECT_EQ(PlotWindow(1)->Texts[1].Text, "P and Q");
        EXPECT_EQ(recorder.lines.size(), 2u);
        // Window 1 and the recorder serve both passes; emptied here, they let the second item
        // start without a plot and count its two lines from zero.
        PlotWindow(1)->DisposeAll();
        recorder.lines.clear();
    }
}

TEST_F(PlotSetupUiTest, BarPlotOffersBarStylesInPlaceOfLineAndSymbol) {
    OpenTable();
    // Two columns: the Y label is asked for, with the columns' names proposed.
    WhenModal<QInputDialog>([](QInputDialog* box) { box->accept(); });
    ASSERT_TRUE(TriggerDialog<PlotSetupDlg>("BarPlot1", [](PlotSetupDlg* d) {
        EXPECT_FALSE(d->LineBox()->isVisible());
        EXPECT_FALSE(d->SymbolBox()->isVisible());
        EXPECT_TRUE(d->BarBox()->isVisible());
        EXPECT_FALSE(d->SmoothingBox()->isVisible());
        Choose(d->ListBoxY(), {"P", "Q"});
        EXPECT_NE(d->ColorBox()->currentText(), QStringLiteral("Auto"));
        d->BarBox()->setCurrentIndex(3);
        QTest::mouseClick(d->OKBtn(), Qt::LeftButton);
    }));
    ASSERT_EQ(PlotWindow(1)->Curves.size(), 2u);
    // The bar style is kept in Symbol: entry 3 of the box, counted from 0, becomes 19, and the
    // line style is 0.
    EXPECT_EQ(PlotWindow(1)->Curves[0].Symbol, 19);
    EXPECT_EQ(PlotWindow(1)->Curves[0].LineStyle, 0);
    EXPECT_EQ(PlotWindow(1)->Texts[1].Text, "P,  Q");
}

TEST_F(PlotSetupUiTest, OverlayOnTheOnlyPlotAsksNoWindowAndAddsItsLine) {
    OpenTable();
    MakePlot({"P"});
    ASSERT_TRUE(TriggerDialog<PlotSetupDlg>("OverlayPlot1", [](PlotSetupDlg* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Overlay on Plot Window 1"));
        EXPECT_FALSE(d->MinV(0)->isEnabled());
        EXPECT_TRUE(d->UseLeftScaleBox()->isVisible());
        // The X column can be chosen; the plot's X axis stays.
        EXPECT_TRUE(d->ListBoxX()->isEnabled());
        Choose(d->ListBoxX(), {"Q"});
        Choose(d->ListBoxY(), {"Q"});
        QTest::mouseClick(d->OKBtn(), Qt::LeftButton);
    }));
    const TPlotWindow& w = *PlotWindow(1);
    ASSERT_EQ(w.Curves.size(), 2u);
    // Index 0 is the X axis. The name follows the new column, while the limit stays that of the
    // first line although Q runs from 101 to 110.
    EXPECT_EQ(w.Curves[1].AxisName[0], "Q");
    EXPECT_EQ(w.Curves[1].AxisMax[0], w.Curves[0].AxisMax[0]);
    // Q's range is another than P's: the right axis.
    EXPECT_EQ(w.Curves[1].AxisSide, 2);
    EXPECT_EQ(w.Curves[1].CurveNumber, 2);
}

TEST_F(PlotSetupUiTest, WithTwoPlotsOverlayAsksForTheWindowAndDeletePlotEmptiesTheChosenOnes) {
    OpenTable();
    MakePlot({"P"});
    MakePlot({"Q"});
    ASSERT_TRUE(PlotWindow(2)->HasPlot());
    // The Equations window in front: the plot must be chosen.
    Frame().ShowChildWindow(wkEquations);
    // TriggerDialog drives the selection dialog only; the setup dialog that follows it is left to
    // this callback.
    WhenModal<PlotSetupDlg>([](PlotSetupDlg* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Overlay on Plot Window 2"));
        Choose(d->ListBoxY(), {"P"});
        QTest::mouseClick(d->OKBtn(), Qt::LeftButton);
    });
    ASSERT_TRUE(TriggerDialog<SelectPlotDlg>("OverlayPlot1", [](SelectPlotDlg* d) {
        ASSERT_EQ(d->PlotListBox()->count(), 2);
        EXPECT_EQ(d->PlotListBox()->item(1)->text(), QStringLiteral("Plot Window 2:  Q vs T"));
        d->PlotListBox()->setCurrentRow(1);
        QTest::mouseClick(d->OKBtn(), Qt::LeftButton);
    }));
    EXPECT_EQ(PlotWindow(2)->Curves.size(), 2u);
    EXPECT_EQ(PlotWindow(1)->Curves.size(), 1u);

    MacroLineRecorder recorder;
    recorder.Start();
    ASSERT_TRUE(TriggerDialog<DeletePlotDlg>("DeletePlotWindow1", [](DeletePlotDlg* d) {
        ASSERT_EQ(d->PlotListBox()->count(), 2);
        // Entries here begin with a space, unlike those of the selection dialog above, and the
        // comparison is exact.
        EXPECT_EQ(d->PlotListBox()->item(0)->text(), QStringLiteral(" Plot Window 1:  P vs T"));
        d->PlotListBox()->selectAll();
        QTest::mouseClick(d->DeleteBtn(), Qt::LeftButton);
    }));
    EXPECT_FALSE(PlotWindow(1)->HasPlot());
    EXPECT_FALSE(PlotWindow(2)->HasPlot());
    // The form is hidden rather than destroyed, so Form(2) still gives a window.
    EXPECT_FALSE(Form(2)->isVisible());
    EXPECT_EQ(recorder.lines, (std::vector<std::string>{"DeletePlot 1", "DeletePlot 2"}));
    EXPECT_FALSE(Enabled("DeletePlotWindow1"));
}

}  // namespace
}  // namespace qel::test
