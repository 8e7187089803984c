// The Plot menu's Curve Fit and the Tables menu's Linear Regression driven through
// their dialogs offscreen: a fit, the fitted curve and equation on the plot, the
// clipboard, a regression of Lookup columns and a term excluded by clicking it in the
// drawn equation.
#include <gtest/gtest.h>
#include <algorithm>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QTextCursor>
#include "core/errors/ErrorState.h"
#include "core/model/TableWindows.h"
#include "platform/qt/HelpContext.h"
#include "plots/model/PlotWindowModel.h"
#include "support/DesktopUiTest.h"
#include "tables/NewLookupTable.h"
#include "tables/OpenTables.h"
#include "tables/fit/CurveFit.h"
#include "tables/fit/UserEquationFit.h"
#include "tables/ui/CurveFitDialog.h"
#include "tables/ui/LinearRegressionDialog.h"

namespace qel::test {
namespace {

class CurveFitUiTest : public DesktopUiTest {
protected:
    void SetUp() override {
        DesktopUiTest::SetUp();
        CurveFitSettings = TCurveFitSettings{};
    }
    void TearDown() override {
        CurveFitSettings = TCurveFitSettings{};
        DesktopUiTest::TearDown();
    }
    static void PlotPoints() {
        TPlotWindow* w = PlotWindow(1);
        ASSERT_NE(w, nullptr);
        TPlotCurve c;
        c.PointCount = 3;
        c.XData = {0, 1, 2};
        c.YData = {1, 3, 7};
        c.TableKind = PlotTableLookup;
        c.AxisName = {"P", "T"};
        w->Curves = {c};
    }
};

TEST_F(CurveFitUiTest, AQuadraticFittedAndPlottedWithItsEquation) {
    PlotPoints();
    bool driven = TriggerDialog<CurveFitDialog>("CurveFit1", [](CurveFitDialog* d) {
        EXPECT_EQ(d->XName()->text(), QStringLiteral("P"));
        EXPECT_EQ(d->OKBtn()->text(), QStringLiteral("Fit"));
        EXPECT_FALSE(d->StatsBtn()->isEnabled());
        d->SpinDIG()->stepUp();  // order 2
        EXPECT_TRUE(d->FormButton(FitPolynomial)->isChecked());
        d->OKBtn()->click();
        EXPECT_EQ(d->OKBtn()->text(), QStringLiteral("Plot"));
        EXPECT_TRUE(d->StatsBtn()->isEnabled());
        // The coefficient texts in the drawn equation.
        EXPECT_TRUE(d->PaintEqn()->text().contains(QStringLiteral("T=1 + 1\u00B7P + 1\u00B7P<sup>2</sup>")))
            << d->PaintEqn()->text().toStdString();
        d->LegendBox()->setChecked(true);
        d->CopyBox()->setChecked(true);
        d->OKBtn()->click();
        EXPECT_FALSE(d->isVisible());
    });
    ASSERT_TRUE(driven);
    const TPlotWindow& w = *PlotWindow(1);
    ASSERT_EQ(w.Curves.size(), 2u);
    EXPECT_EQ(w.Curves[1].PointCount, 31);
    EXPECT_EQ(w.Curves[1].TableKind, PlotTableLookup - 1000);
    ASSERT_FALSE(w.Texts.empty());
    EXPECT_EQ(w.Texts.back().Text, "T=1 + 1\xB7P + 1\xB7P\\u2\\");
    EXPECT_EQ(platform_.clipboard, std::optional<std::string>("T=1 + 1*P + 1*P^2"));
    EXPECT_EQ(CurveFitSettings.Order, 2);
}

TEST_F(CurveFitUiTest, APowerFitOfAZeroXIsRefusedAndTheDialogStays) {
    PlotPoints();
    TriggerDialog<CurveFitDialog>("CurveFit1", [this](CurveFitDialog* d) {
        d->FormButton(FitPower)->setChecked(true);
        d->OKBtn()->click();
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(d->OKBtn()->text(), QStringLiteral("Fit"));
        ASSERT_FALSE(platform_.shownBoxes.empty());
        EXPECT_EQ(platform_.shownBoxes.back().text,
                  "This equation attempts to raise a negative number to a non-integer power.");
    });
    EXPECT_EQ(PlotWindow(1)->Curves.size(), 1u);
}

TEST_F(CurveFitUiTest, ARegressionOfLookupColumns) {
    std::unique_ptr<TTableForm> table = CreateLookupTable(4, 2);
    ASSERT_NE(table, nullptr);
    for (int r = 1; r <= 4; ++r) {
        table->SetmyCell(LookupTableKind, r, 1, r, 1);
        table->SetmyCell(LookupTableKind, r, 2, 1 + 2 * r, 1);
    }
    KeepTableForm(std::move(table));
    bool driven = TriggerDialog<LinearRegressionDialog>("LinearRegression1", [](LinearRegressionDialog* d) {
        EXPECT_TRUE(d->TableButton(LookupTableKind)->isChecked());
        EXPECT_EQ(d->ToRowV()->text(), QStringLiteral("4"));
        d->ListBox1()->setCurrentRow(1);
        d->ListBox2()->item(0)->setSelected(true);
        d->SpinDIG()->setValue(1);
        d->OKBtn()->click();
        EXPECT_EQ(d->OKBtn()->text(), QStringLiteral("Copy"));
        EXPECT_EQ(d->CancelBtn()->text(), QStringLiteral("Done"));
        d->OKBtn()->click();
    });
    ASSERT_TRUE(driven);
    ASSERT_TRUE(platform_.clipboard.has_value());
    EXPECT_TRUE(platform_.clipboard->ends_with("=1+2*" + TableWindowOf(LookupTableKind)->ColumnName(1)))
        << *platform_.clipboard;
}

TEST_F(CurveFitUiTest, ATermClickedInTheDrawnEquationIsExcludedFromTheFit) {
    // y = 1 + 2x + x^2 / 10 with a little scatter: a quadratic fit has an X^2 term.
    std::unique_ptr<TTableForm> table = CreateLookupTable(6, 2);
    ASSERT_NE(table, nullptr);
    const Extended scatter[] = {0.01, -0.02, 0.015, 0, -0.01, 0.02};
    for (int r = 1; r <= 6; ++r) {
        table->SetmyCell(LookupTableKind, r, 1, r, 1);
        table->SetmyCell(LookupTableKind, r, 2, 1 + 2 * r + r * r / 10.0L + scatter[r - 1], 1);
    }
    KeepTableForm(std::move(table));
    const std::string x = TableWindowOf(LookupTableKind)->ColumnName(1);
    std::vector<std::string> shownRows;
    bool driven = TriggerDialog<LinearRegressionDialog>("LinearRegression1", [&](LinearRegressionDialog* d) {
        d->ListBox1()->setCurrentRow(1);
        d->ListBox2()->item(0)->setSelected(true);
        d->SpinDIG()->setValue(2);
        QApplication::processEvents();
        EXPECT_FALSE(d->ExcludeBtn()->isEnabled());
        ASSERT_EQ(d->Picture().TermRects().size(), 3u);
        const TTermRect x2 = d->Picture().TermRects()[2];
        const QPoint inX2((x2.Left + x2.Right) / 2, (x2.Top + x2.Bottom) / 2);
        // The picture scrolls within its box: presses are in the picture's own pixels.
        ASSERT_TRUE(d->ScrollBox()->widget() == d->Image());
        QTest::mouseClick(d->Image(), Qt::LeftButton, {}, inX2);
        EXPECT_EQ(d->Picture().SelectedTerm(), 2);
        EXPECT_TRUE(d->ExcludeBtn()->isEnabled());
        EXPECT_EQ(d->ExcludeBtn()->text(), QStringLiteral("Exclude"));
        d->ExcludeBtn()->click();
        EXPECT_TRUE(d->Regression().Excluded(2));
        EXPECT_FALSE(d->ExcludeBtn()->isEnabled());
        // Chosen again it offers to put the term back.
        QTest::mouseClick(d->Image(), Qt::LeftButton, {}, inX2);
        EXPECT_EQ(d->ExcludeBtn()->text(), QStringLiteral("Include"));
        QTest::mouseClick(d->Image(), Qt::LeftButton, {}, inX2);

        d->OKBtn()->click();
        ASSERT_EQ(d->OKBtn()->text(), QStringLiteral("Copy"));
        // A fitted equation has no terms to choose.
        QTest::mouseClick(d->Image(), Qt::LeftButton, {}, inX2);
        EXPECT_FALSE(d->ExcludeBtn()->isEnabled());
        OnModalDialog<CurveFitStatsDialog>([&] { d->StatsBtn()->click(); }, [&](CurveFitStatsDialog* s) {
            EXPECT_EQ(s->windowTitle(), QStringLiteral("Linear Regression Coefficients"));
            EXPECT_EQ(platform::HelpContextAt(s->Grid()), 175);
            for (int r = 0; r < s->Grid()->rowCount(); ++r)
                shownRows.push_back(s->Grid()->item(r, 0)->text().toStdString() + "|" +
                                    s->Grid()->item(r, 1)->text().toStdString());
        });
        d->OKBtn()->click();
    });
    ASSERT_TRUE(driven);
    // The line through the points, a2 gone from the equation and the statistics.
    ASSERT_TRUE(platform_.clipboard.has_value());
    const std::string& equation = *platform_.clipboard;
    EXPECT_EQ(equation.find('^'), std::string::npos) << equation;
    EXPECT_EQ(std::count(equation.begin(), equation.end(), '*'), 1) << equation;
    EXPECT_TRUE(equation.ends_with("*" + x)) << equation;
    ASSERT_EQ(shownRows.size(), 3u);
    EXPECT_EQ(shownRows[2], "  *****|  *****");
    EXPECT_NE(shownRows[1].find("E+00"), std::string::npos) << shownRows[1];
}

// The desktop while a fit runs: time passes a tenth of a second each time the clock is
// read, and each handling of pending messages is noted; at the second one Esc is
// tapped (pressed and let go at once).
class TypingDuringFit : public platform::Clock, public platform::MessageBoxes {
public:
    TypingDuringFit(platform::ScriptedPlatform& p, QWidget* dialog)
        : p_(p), dialog_(dialog), saved_(platform::Current()) {
        platform::Current().clock = this;
        platform::Current().messages = this;
    }
    ~TypingDuringFit() override { platform::Install(saved_); }
    TypingDuringFit(const TypingDuringFit&) = delete;
    TypingDuringFit& operator=(const TypingDuringFit&) = delete;
    uint32_t TickCount() override { return p_.tick += 100; }
    int32_t ShowMessageBox(const platform::MessageBoxRequest& r) override { return p_.ShowMessageBox(r); }
    void ProcessPendingMessages() override {
        ++pumps;
        if (dialog_->isEnabled()) inputTaken = true;
        if (pumps == 2) {
            p_.keyQueue.push_back({true, platform::Key::Esc});
            p_.keyQueue.push_back({false, platform::Key::Esc});
        }
    }
    int pumps = 0;
    bool inputTaken = false;

private:
    platform::ScriptedPlatform& p_;
    QWidget* dialog_;
    platform::Services saved_;
};

TEST_F(CurveFitUiTest, EscTypedWhileAUserEquationIsFittedStopsTheFitAndNotTheDialog) {
    TPlotCurve c;
    c.TableKind = PlotTableLookup;
    c.AxisName = {"X", "Y"};
    for (int i = 0; i < 60; ++i) {
        c.XData.push_back(i);
        c.YData.push_back(2 + 3 * i + (i % 3 - 1) * 0.1L);
    }
    c.PointCount = 60;
    PlotWindow(1)->Curves = {c};
    int pumps = 0;
    bool inputTaken = true;
    bool driven = TriggerDialog<CurveFitDialog>("CurveFit1", [&](CurveFitDialog* d) {
        d->FormButton(FitUserEquation)->setChecked(true);
        // Names and the equation typed key by key (over the prompt, which the form
        // selected): every key stays where it was typed.
        d->UserEqn()->moveCursor(QTextCursor::End);
        d->YName()->clear();
        QTest::keyClicks(d->YName(), QStringLiteral("Yv"));
        EXPECT_EQ(d->YName()->text(), QStringLiteral("Yv"));
        EXPECT_FALSE(d->UserEqn()->textCursor().hasSelection()) << "a name typed took the memo";
        d->UserEqn()->selectAll();
        QTest::keyClicks(d->UserEqn(), QStringLiteral("Yv=a0+a1*X"));
        EXPECT_EQ(d->UserEqn()->toPlainText(), QStringLiteral("Yv=a0+a1*X"));
        {
            TypingDuringFit desktop(platform_, d);
            const bool guessed = OnModalDialog<CurveFitGuessDialog>([&] { d->OKBtn()->click(); }, [](CurveFitGuessDialog* g) {
                g->findChild<QPushButton*>(QStringLiteral("OKBtn"))->click();
            });
            EXPECT_TRUE(guessed);
            pumps = desktop.pumps;
            inputTaken = desktop.inputTaken;
        }
        EXPECT_TRUE(platform_.keyQueue.empty());
        // Stopped silently at once (this fit takes several steps otherwise), the dialog
        // still open to fit again.
        EXPECT_TRUE(d->isVisible());
        EXPECT_TRUE(d->isEnabled());
        EXPECT_EQ(d->OKBtn()->text(), QStringLiteral("Fit"));
        EXPECT_FALSE(d->StatsBtn()->isEnabled());
        EXPECT_LE(CurveFitSettings.Iterations, 1);
        // Fitted again without Esc it runs its steps to the end.
        OnModalDialog<CurveFitGuessDialog>([&] { d->OKBtn()->click(); }, [](CurveFitGuessDialog* g) {
            g->findChild<QPushButton*>(QStringLiteral("OKBtn"))->click();
        });
        EXPECT_EQ(d->OKBtn()->text(), QStringLiteral("Plot"));
        EXPECT_GT(CurveFitSettings.Iterations, 1);
    });
    ASSERT_TRUE(driven);
    EXPECT_EQ(pumps, 2);
    EXPECT_FALSE(inputTaken) << "the dialog took input while the fit ran";
    EXPECT_TRUE(platform_.shownBoxes.empty());
    EXPECT_EQ(ErrorCode, 0);
    EXPECT_EQ(PlotWindow(1)->Curves.size(), 1u);
}

}  // namespace
}  // namespace qel::test
