// The Plot menu's Curve Fit and the Tables menu's Linear Regression driven through
// their dialogs offscreen: a fit, the fitted curve and equation on the plot, the
// clipboard, a regression of Lookup columns, a term excluded by clicking it in the
// drawn equation, the tenth-degree reference set fitted to its certified digits, and
// grids whose cells show their whole texts.
#include <gtest/gtest.h>
#include <algorithm>
#include <functional>
#include <QCheckBox>
#include <QComboBox>
#include <QMdiArea>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QTextCursor>
#include "core/base/NumericHelpers.h"
#include "core/errors/ErrorState.h"
#include "core/help/ui/HelpTopicProperty.h"
#include "core/model/TableWindows.h"
#include "plots/model/PlotWindowChoice.h"
#include "plots/model/PlotWindowModel.h"
#include "windows/ChildWindow.h"
#include "windows/ui/ChildSubWindow.h"
#include "support/DesktopUiTest.h"
#include "support/FaultIds.h"
#include "tables/NewLookupTable.h"
#include "tables/OpenTables.h"
#include "tables/fit/CurveFit.h"
#include "tables/fit/UserEquationFit.h"
#include "tables/ui/CurveFitDlg.h"
#include "tables/ui/LinearRegressionDlg.h"
#include "tables/fit/StrdFile.h"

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
    // Every cell and header of a grid shows its whole text: no column is narrower than
    // its widest text needs, and the grid shows every column.
    static void ExpectWholeTexts(QTableWidget* grid) {
        QApplication::processEvents();
        for (int c = 0; c < grid->columnCount(); ++c) {
            for (int r = 0; r < grid->rowCount(); ++r) {
                EXPECT_GE(grid->columnWidth(c), grid->sizeHintForIndex(grid->model()->index(r, c)).width())
                    << grid->item(r, c)->text().toStdString();
            }
            EXPECT_GE(grid->columnWidth(c), grid->horizontalHeader()->sectionSizeHint(c)) << "column " << c;
        }
        EXPECT_EQ(grid->horizontalScrollBar()->maximum(), 0) << "the grid hides part of its columns";
    }
    // A Lookup curve of the points (i, f(i)), i = 0 .. n - 1.
    static TPlotCurve LookupCurve(const char* x, const char* y, int n, const std::function<Extended(int)>& f) {
        TPlotCurve c;
        c.TableKind = PlotTableLookup;
        c.AxisName = {x, y};
        for (int i = 0; i < n; ++i) {
            c.XData.push_back(i);
            c.YData.push_back(f(i));
        }
        c.PointCount = n;
        return c;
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
    bool driven = TriggerDialog<CurveFitDlg>("CurveFit1", [](CurveFitDlg* d) {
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
    // On the plot with a blank each side of "=".
    EXPECT_EQ(w.Texts.back().Text, "T = 1 + 1\xB7P + 1\xB7P\\u2\\");
    EXPECT_EQ(platform_.clipboard, std::optional<std::string>("T=1 + 1*P + 1*P^2"));
    EXPECT_EQ(CurveFitSettings.Order, 2);
}

// A line marked "Not updated" (its table holds other values now) is said to be so in
// red while it is chosen: a fit of it fits the values it shows, not the table's.
TEST_F(CurveFitUiTest, ALineMarkedNotUpdatedIsSaidToBeSoWhileChosen) {
    TTableForm* table = KeepTableForm(CreateLookupTable(3, 2));
    ASSERT_NE(table, nullptr);
    const Extended xs[] = {0, 1, 2}, ys[] = {1, 3, 7};
    for (int32_t r = 1; r <= 3; ++r) {
        table->Columns[0].Values[static_cast<std::size_t>(r)] = xs[r - 1];
        table->Columns[1].Values[static_cast<std::size_t>(r)] = ys[r - 1];
    }
    TPlotCurve drawn = LookupCurve("P", "T", 3, [](int i) { return i == 0 ? 1 : i == 1 ? 3 : 7; });
    drawn.Source = {1, 2};
    drawn.FirstRow = 1;
    drawn.LastRow = 3;
    TPlotCurve other = drawn;
    PlotWindow(1)->Curves = {drawn, other};
    for (const bool stale : {false, true}) {
        SCOPED_TRACE(stale);
        PlotWindow(1)->Curves[1].YData[2] = stale ? 8 : 7;  // the second line's third point
        ASSERT_TRUE(TriggerDialog<CurveFitDlg>("CurveFit1", [&](CurveFitDlg* d) {
            EXPECT_FALSE(d->StaleNote()->isVisible());  // the first line shows its table
            d->findChild<QListWidget*>("ListBox")->setCurrentRow(1);
            EXPECT_EQ(d->StaleNote()->isVisible(), stale);
            if (stale) {
                EXPECT_EQ(d->StaleNote()->text().toStdString(),
                          "Line 2 is marked Not updated: it shows other values than the tables hold now, and a fit of "
                          "it fits those values.  Update the plot first to fit what the tables hold.");
            }
            d->findChild<QListWidget*>("ListBox")->setCurrentRow(0);
            EXPECT_FALSE(d->StaleNote()->isVisible());
        }));
    }
    FreeTableForms();
}

TEST_F(CurveFitUiTest, TheWindowInFrontIsFittedAndAnotherCanBeChosen) {
    // Plots in windows 1 and 3; window 3 in front.
    PlotWindow(1)->Curves = {LookupCurve("P", "T", 4, [](int i) { return 1 + i; })};
    PlotWindow(3)->Curves = {LookupCurve("m", "h", 5, [](int i) { return 2.0 * i * i; })};
    auto* third = dynamic_cast<ChildSubWindow*>(WindowOfKind(PlotWindowKind(3)));
    ASSERT_NE(third, nullptr);
    third->Show();
    Frame().Area()->setActiveSubWindow(third);
    Frame().RefreshCommandState();
    ASSERT_TRUE(TriggerDialog<CurveFitDlg>("CurveFit1", [](CurveFitDlg* d) {
        // Window 3's curve, with every window that holds a plot offered.
        EXPECT_EQ(d->PlotWindowNumber(), 3);
        EXPECT_TRUE(d->PlotWindowBox()->isVisibleTo(d));
        ASSERT_EQ(d->PlotWindowBox()->count(), 2);
        EXPECT_EQ(d->PlotWindowBox()->currentText().toStdString(), PlotListEntry(*PlotWindow(3), false));
        EXPECT_EQ(d->XName()->text(), QStringLiteral("m"));
        EXPECT_EQ(d->YName()->text(), QStringLiteral("h"));
        // Window 1 chosen: its curve, its names, and the fit goes there.
        d->PlotWindowBox()->setCurrentIndex(0);
        EXPECT_EQ(d->PlotWindowNumber(), 1);
        ASSERT_EQ(d->ListBox()->count(), 1);
        EXPECT_EQ(d->XName()->text(), QStringLiteral("P"));
        EXPECT_EQ(d->YName()->text(), QStringLiteral("T"));
        d->FormButton(FitPolynomial)->click();
        d->OKBtn()->click();
        EXPECT_EQ(d->OKBtn()->text(), QStringLiteral("Plot"));
        d->LegendBox()->setChecked(false);
        d->OKBtn()->click();
        EXPECT_FALSE(d->isVisible());
    }));
    EXPECT_EQ(PlotWindow(1)->Curves.size(), 2u);
    EXPECT_EQ(PlotWindow(3)->Curves.size(), 1u);
    EXPECT_EQ(ActiveChildKind(), PlotWindowKind(1));
}

TEST_F(CurveFitUiTest, APowerFitOfAZeroXIsRefusedAndTheDialogStays) {
    PlotPoints();
    TriggerDialog<CurveFitDlg>("CurveFit1", [this](CurveFitDlg* d) {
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
    bool driven = TriggerDialog<LinearRegressionDlg>("LinearRegression1", [](LinearRegressionDlg* d) {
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
    bool driven = TriggerDialog<LinearRegressionDlg>("LinearRegression1", [&](LinearRegressionDlg* d) {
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
        OnModalDialog<CFStatsDlg>([&] { d->StatsBtn()->click(); }, [&](CFStatsDlg* s) {
            EXPECT_EQ(s->windowTitle(), QStringLiteral("Linear Regression Coefficients"));
            EXPECT_EQ(HelpTopicAt(s->Grid()), HelpTopic::CurveFit);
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
    PlotWindow(1)->Curves = {LookupCurve("X", "Y", 60, [](int i) { return 2 + 3 * i + (i % 3 - 1) * 0.1L; })};
    int pumps = 0;
    bool inputTaken = true;
    bool driven = TriggerDialog<CurveFitDlg>("CurveFit1", [&](CurveFitDlg* d) {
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
            const bool guessed = OnModalDialog<CFGuessDlg>([&] { d->OKBtn()->click(); }, [](CFGuessDlg* g) {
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
        OnModalDialog<CFGuessDlg>([&] { d->OKBtn()->click(); }, [](CFGuessDlg* g) {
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

// The label of the statistics dialog that starts with the given text.
std::string StatsLine(QDialog* dialog, const QString& start) {
    for (const QLabel* label : dialog->findChildren<QLabel*>()) {
        if (label->text().startsWith(start)) return label->text().toStdString();
    }
    return {};
}

TEST_F(CurveFitUiTest, AnExponentialsStatisticsTellTheRSquaredOfItsCurve) {
    // R^2 of the curve drawn is 99.956 %, that of the line fitted to ln y 99.967 %
    // (numpy/scipy, as in CurveFitTest.RSquaredIsThatOfTheCurveShown).
    const Extended y[] = {2.1L, 3.9L, 8.2L, 15.8L, 33, 63, 130};
    PlotWindow(1)->Curves = {LookupCurve("t", "N", 7, [&y](int i) { return y[i]; })};
    for (TPlotCurve& c : PlotWindow(1)->Curves)
        for (Extended& x : c.XData) x += 1;
    std::string rSquared;
    ASSERT_TRUE(TriggerDialog<CurveFitDlg>("CurveFit1", [&](CurveFitDlg* d) {
        d->FormButton(FitExponential)->setChecked(true);
        d->OKBtn()->click();
        ASSERT_EQ(d->OKBtn()->text(), QStringLiteral("Plot"));
        OnModalDialog<CFStatsDlg>([&] { d->StatsBtn()->click(); }, [&](CFStatsDlg* s) {
            rSquared = StatsLine(s, QStringLiteral("R^2"));
            s->findChild<QPushButton*>(QStringLiteral("OKBtn"))->click();
        });
        d->CancelBtn()->click();
    }));
    EXPECT_EQ(rSquared, "R^2 = 99.96%");
}

TEST_F(CurveFitUiTest, TheTenthDegreeReferenceSetShowsItsCertifiedFit) {
    // Filip's data in a Lookup table as y, x, x^3, x^4, x^5, x^7 and x^9; fitted to the
    // second order with the squares of x^7 and x^9 left out, the regression is the
    // certified polynomial of degree ten.
    const TStrdSet set = ReadStrd("Filip");
    ASSERT_EQ(set.Rows.size(), 82u);
    const int32_t powers[] = {1, 3, 4, 5, 7, 9};
    std::unique_ptr<TTableForm> table = CreateLookupTable(82, 7);
    ASSERT_NE(table, nullptr);
    for (int r = 1; r <= 82; ++r) {
        const std::vector<Extended>& row = set.Rows[static_cast<std::size_t>(r - 1)];
        table->SetmyCell(LookupTableKind, r, 1, row[0], 1);
        for (int v = 0; v < 6; ++v) table->SetmyCell(LookupTableKind, r, v + 2, PowerInt(powers[v], row[1]), 1);
    }
    KeepTableForm(std::move(table));
    // The certified coefficient of each term: a0 .. a12 hold the powers 0, 1, 2, 3, 6, 4,
    // 8, 5, 10, 7, (14), 9, (18).
    const int term_powers[] = {0, 1, 2, 3, 6, 4, 8, 5, 10, 7, -1, 9, -1};
    std::vector<std::string> values, errors;
    std::string rSquared, copied;
    bool driven = TriggerDialog<LinearRegressionDlg>("LinearRegression1", [&](LinearRegressionDlg* d) {
        d->ListBox1()->setCurrentRow(0);
        for (int i = 1; i <= 6; ++i) d->ListBox2()->item(i)->setSelected(true);
        d->SpinDIG()->setValue(2);
        QApplication::processEvents();
        ASSERT_EQ(d->Picture().TermRects().size(), 13u);
        for (std::size_t term : {10u, 12u}) {
            const TTermRect r = d->Picture().TermRects()[term];
            QTest::mouseClick(d->Image(), Qt::LeftButton, {}, QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
            ASSERT_EQ(d->Picture().SelectedTerm(), static_cast<int32_t>(term));
            d->ExcludeBtn()->click();
        }
        d->OKBtn()->click();
        ASSERT_EQ(d->OKBtn()->text(), QStringLiteral("Copy")) << platform_.shownBoxes.size();
        OnModalDialog<CFStatsDlg>([&] { d->StatsBtn()->click(); }, [&](CFStatsDlg* s) {
            rSquared = StatsLine(s, QStringLiteral("R^2"));
            for (int r = 0; r < s->Grid()->rowCount(); ++r) {
                values.push_back(s->Grid()->item(r, 0)->text().toStdString());
                errors.push_back(s->Grid()->item(r, 1)->text().toStdString());
            }
            ExpectWholeTexts(s->Grid());
            s->Grid()->selectAll();
            EXPECT_TRUE(s->Clipbox()->isChecked());
            s->findChild<QPushButton*>(QStringLiteral("OKBtn"))->click();
            copied = platform_.clipboard.value_or("");
        });
    });
    ASSERT_TRUE(driven);
    EXPECT_TRUE(platform_.shownBoxes.empty());
    // The optimum's R^2 of 0.996727416185620, never more.
    EXPECT_EQ(rSquared, "R^2 = 99.67%");
    ASSERT_EQ(values.size(), 13u);
    for (std::size_t t = 0; t < values.size(); ++t) {
        if (term_powers[t] < 0) {
            EXPECT_EQ(values[t], "  *****");
            continue;
        }
        // Seven digits shown, all of them the certified ones.
        const auto k = static_cast<std::size_t>(term_powers[t]);
        EXPECT_NEAR(static_cast<double>(std::strtold(values[t].c_str(), nullptr) / set.Certified[k]), 1, 6e-7) << t;
        EXPECT_NEAR(static_cast<double>(std::strtold(errors[t].c_str(), nullptr) / set.CertifiedSd[k]), 1, 6e-7) << t;
    }
    // Every row copied, the last one too, one line each (CR LF between) and named.
    EXPECT_EQ(std::count(copied.begin(), copied.end(), '\n'), 12) << copied;
    EXPECT_EQ(std::count(copied.begin(), copied.end(), '\r'), 12) << copied;
    EXPECT_NE(copied.find("a11\t" + values[11].substr(2) + "\t" + errors[11].substr(2)), std::string::npos) << copied;
}

// The texts of the drawn equation, one after the other.
std::string DrawnEquation(const TRegressionEquationPicture& picture) {
    std::string text;
    for (const TEquationGlyphs& g : picture.Glyphs()) text += g.Text;
    return text;
}

TEST_F(CurveFitUiTest, SelectAllTakesEveryColumnButTheDependentOne) {
    std::unique_ptr<TTableForm> table = CreateLookupTable(5, 3);
    ASSERT_NE(table, nullptr);
    KeepTableForm(std::move(table));
    const TTableForm& lookup = *dynamic_cast<TTableForm*>(TableWindowOf(LookupTableKind));
    const std::string first = lookup.ColumnName(1), second = lookup.ColumnName(2), third = lookup.ColumnName(3);
    bool driven = TriggerDialog<LinearRegressionDlg>("LinearRegression1", [&](LinearRegressionDlg* d) {
        d->ListBox1()->setCurrentRow(1);
        d->ListBox2()->setFocus();
        QTest::keyClick(d->ListBox2(), Qt::Key_A, Qt::ControlModifier);
        // The dependent choice stays and is no regressor of its own.
        EXPECT_EQ(d->ListBox1()->currentRow(), 1);
        EXPECT_TRUE(d->ListBox2()->item(0)->isSelected());
        EXPECT_FALSE(d->ListBox2()->item(1)->isSelected());
        EXPECT_TRUE(d->ListBox2()->item(2)->isSelected());
        EXPECT_TRUE(d->OKBtn()->isEnabled());
        const std::string drawn = DrawnEquation(d->Picture());
        EXPECT_TRUE(drawn.starts_with(second + "=")) << drawn;
        EXPECT_EQ(drawn.find(second, second.size()), std::string::npos) << drawn;
        EXPECT_NE(drawn.find(first), std::string::npos) << drawn;
        EXPECT_NE(drawn.find(third), std::string::npos) << drawn;

        // The dependent column chosen as a regressor by a click ends the dependent
        // choice: no equation is drawn, only what it needs, and nothing can be fitted.
        QTest::mouseClick(d->ListBox2()->viewport(), Qt::LeftButton, {},
                          d->ListBox2()->visualItemRect(d->ListBox2()->item(1)).center());
        ASSERT_TRUE(d->ListBox2()->item(1)->isSelected());
        EXPECT_EQ(d->ListBox1()->currentRow(), -1);
        EXPECT_FALSE(d->OKBtn()->isEnabled());
        EXPECT_TRUE(d->Picture().TermRects().empty());
        EXPECT_EQ(DrawnEquation(d->Picture()), "Choose the dependent variable.");
        // Select All without a dependent variable takes every column.
        QTest::keyClick(d->ListBox2(), Qt::Key_A, Qt::ControlModifier);
        for (int i = 0; i < 3; ++i) EXPECT_TRUE(d->ListBox2()->item(i)->isSelected()) << i;
        EXPECT_EQ(DrawnEquation(d->Picture()), "Choose the dependent variable.");
    });
    ASSERT_TRUE(driven);
}

TEST_F(CurveFitUiTest, DependentColumnsAreSingularInsteadOfAFit) {
    // The third column is the second doubled: no regression on both.
    std::unique_ptr<TTableForm> table = CreateLookupTable(5, 3);
    ASSERT_NE(table, nullptr);
    for (int r = 1; r <= 5; ++r) {
        table->SetmyCell(LookupTableKind, r, 1, r * r % 7, 1);
        table->SetmyCell(LookupTableKind, r, 2, r, 1);
        table->SetmyCell(LookupTableKind, r, 3, 2 * r, 1);
    }
    KeepTableForm(std::move(table));
    bool driven = TriggerDialog<LinearRegressionDlg>("LinearRegression1", [&](LinearRegressionDlg* d) {
        d->ListBox1()->setCurrentRow(0);
        d->ListBox2()->item(1)->setSelected(true);
        d->ListBox2()->item(2)->setSelected(true);
        d->SpinDIG()->setValue(1);
        d->OKBtn()->click();
        EXPECT_EQ(d->OKBtn()->text(), QStringLiteral("Fit"));
        EXPECT_FALSE(d->StatsBtn()->isEnabled());
    });
    ASSERT_TRUE(driven);
    ASSERT_EQ(platform_.shownBoxes.size(), 1u);
    EXPECT_EQ(platform_.shownBoxes.back().text, "Singularity encountered.");
}

TEST_F(CurveFitUiTest, AFittedTypedEquationShowsItsNumbersAndTheirErrors) {
    // y = 1 + 2x + x^2 with a little scatter, fitted as a typed quadratic: the
    // equation box shows the fitted one, and the statistics the polynomial fit's errors.
    const TPlotCurve c =
        LookupCurve("P_high", "eta", 8, [](int i) { return 1 + 2 * i + i * i + ((i * 5) % 3 - 1) * 0.05L; });
    PlotWindow(1)->Curves = {c};
    TCurveFit polynomial;
    polynomial.SetPoints(c.XData, c.YData);
    ASSERT_EQ(test::FaultId(polynomial.Fit(FitPolynomial, 2)), 0);
    std::vector<std::string> errors;
    bool driven = TriggerDialog<CurveFitDlg>("CurveFit1", [&](CurveFitDlg* d) {
        d->FormButton(FitUserEquation)->setChecked(true);
        d->UserEqn()->setPlainText(QStringLiteral("eta=a0+a1*P_high+a2*P_high^2"));
        OnModalDialog<CFGuessDlg>([&] { d->OKBtn()->click(); }, [&](CFGuessDlg* g) {
            ExpectWholeTexts(g->Grid());
            g->findChild<QPushButton*>(QStringLiteral("OKBtn"))->click();
        });
        ASSERT_EQ(d->OKBtn()->text(), QStringLiteral("Plot"));
        EXPECT_FALSE(d->UserEqn()->isVisibleTo(d));
        EXPECT_TRUE(d->PaintEqn()->isVisibleTo(d));
        // The typed equation with its names as typed and the fitted numbers for a0,
        // a1 and a2.
        const QString shown = d->PaintEqn()->text();
        EXPECT_TRUE(shown.contains(QStringLiteral("eta=0.9"))) << shown.toStdString();
        EXPECT_FALSE(shown.contains(QStringLiteral("<sub>"))) << shown.toStdString();
        OnModalDialog<CFStatsDlg>([&] { d->StatsBtn()->click(); }, [&](CFStatsDlg* s) {
            for (int r = 0; r < s->Grid()->rowCount(); ++r) errors.push_back(s->Grid()->item(r, 1)->text().toStdString());
            ExpectWholeTexts(s->Grid());
        });
    });
    ASSERT_TRUE(driven);
    ASSERT_EQ(errors.size(), 3u);
    for (std::size_t p = 0; p < 3; ++p) {
        EXPECT_NEAR(static_cast<double>(std::strtold(errors[p].c_str(), nullptr) / polynomial.StdErrors[p]), 1, 1e-5)
            << errors[p];
    }
}

TEST_F(CurveFitUiTest, TheDialogKeepsItsSizeWhenATypedEquationIsFitted) {
    // A quintic with long names: the fitted equation with its numbers runs over more
    // lines than its box shows, and the first Fit is pressed with the dialog at the
    // size it opened with.
    PlotWindow(1)->Curves = {LookupCurve("P_high_side", "eta_isentropic", 8,
                                         [](int i) { return 1 + 2 * i + i * i - 0.1L * i * i * i + (i % 2) * 0.01L; })};
    QSize opened, fitted;
    bool driven = TriggerDialog<CurveFitDlg>("CurveFit1", [&](CurveFitDlg* d) {
        QApplication::processEvents();
        opened = d->size();
        d->FormButton(FitUserEquation)->setChecked(true);
        d->UserEqn()->setPlainText(
            QStringLiteral("eta_isentropic=a0+a1*P_high_side+a2*P_high_side^2+a3*P_high_side^3+a4*P_high_side^4"
                           "+a5*P_high_side^5"));
        OnModalDialog<CFGuessDlg>([&] { d->OKBtn()->click(); }, [&](CFGuessDlg* g) {
            g->findChild<QPushButton*>(QStringLiteral("OKBtn"))->click();
        });
        ASSERT_EQ(d->OKBtn()->text(), QStringLiteral("Plot"));
        QApplication::processEvents();
        fitted = d->size();
        // The whole fitted equation is still there to read.
        EXPECT_TRUE(d->PaintEqn()->text().contains(QStringLiteral("P_high_side<sup>5</sup>")))
            << d->PaintEqn()->text().toStdString();
    });
    ASSERT_TRUE(driven);
    EXPECT_EQ(fitted, opened);
}

TEST_F(CurveFitUiTest, CurvesAreListedAsThePlotNamesThemAndThePromptFollowsTheChoice) {
    TPlotCurve measured;
    measured.CurveNumber = 1;
    measured.TableKind = PlotTableLookup;
    measured.AxisName = {"P_high", "eta"};
    measured.PointCount = 3;
    measured.XData = {1, 2, 3};
    measured.YData = {2, 3, 5};
    TPlotCurve fitted = measured;
    fitted.CurveNumber = 2;
    fitted.TableKind = PlotTableLookup - 1000;
    TPlotCurve other = measured;
    other.CurveNumber = 3;
    other.AxisName = {"T_cond", "COP"};
    PlotWindow(1)->Curves = {measured, fitted, other};
    bool driven = TriggerDialog<CurveFitDlg>("CurveFit1", [&](CurveFitDlg* d) {
        ASSERT_EQ(d->ListBox()->count(), 3);
        EXPECT_EQ(d->ListBox()->item(0)->text(), QStringLiteral("1.  eta vs P_high"));
        EXPECT_EQ(d->ListBox()->item(1)->text(), QStringLiteral("2.  Poly fit of eta vs P_high"));
        d->FormButton(FitUserEquation)->setChecked(true);
        EXPECT_TRUE(d->UserEqn()->toPlainText().contains(QStringLiteral("eta = f(P_high)")));
        d->ListBox()->setCurrentRow(2);
        EXPECT_TRUE(d->UserEqn()->toPlainText().contains(QStringLiteral("COP = f(T_cond)")))
            << d->UserEqn()->toPlainText().toStdString();
        // An equation typed stays when another curve is chosen.
        d->UserEqn()->setPlainText(QStringLiteral("COP=a0+a1*T_cond"));
        d->ListBox()->setCurrentRow(0);
        EXPECT_EQ(d->UserEqn()->toPlainText(), QStringLiteral("COP=a0+a1*T_cond"));
    });
    ASSERT_TRUE(driven);
}

}  // namespace
}  // namespace qel::test
