// A study's plots tell the truth about their values: after any sequence of Solve (F2),
// Solve Table (F3), Min/Max, Uncertainty, a changed model, a window brought to the
// front and a save read back, every line of every plot either shows the values its
// source table holds (as the test computes them from the model itself), or the
// window, and what is printed of it, says that it does not.
#include <gtest/gtest.h>
#include <array>
#include <cmath>
#include <random>
#include <regex>
#include <set>
#include <string>
#include <vector>
#include "core/base/RunState.h"
#include "core/model/TableWindows.h"
#include "core/settings/Settings.h"
#include "plots/model/AutomaticPlotData.h"
#include "plots/model/FittedCurve.h"
#include "plots/model/PlotWindowModel.h"
#include "plots/model/StalePlotLines.h"
#include "plots/view/PlotWindowPaint.h"
#include "shell/CalculateCommands.h"
#include "shell/DocumentFile.h"
#include "solver/CalculationGlobals.h"
#include "solver/MinMaxSettings.h"
#include "solver/SolveDispatcher.h"
#include "support/MinMaxChoice.h"
#include "support/SolvedTextTest.h"
#include "tables/NewParametricTable.h"
#include "tables/OpenTables.h"
#include "tables/SolveTable.h"
#include "tables/TableForm.h"

namespace qel {
namespace {

// The result windows of the desktop, with Solve Table's dialog answered by solving all
// runs and the Uncertainty dialog cancelled after the solve that comes before it.
class StudyWindows : public CalculateWindows {
public:
    explicit StudyWindows(EquationWindowServices& editor) : editor_(editor) {}
    int32_t RunSolveTableDialog() override {
        FirstRun = 1;
        LastRun = TableRows[ParametricTableKind];
        RunSolveTable(editor_.Text());
        return platform::mrOK;
    }
    int32_t RunUncertaintyDialog() override { return platform::mrCancel; }

private:
    EquationWindowServices& editor_;
};

int32_t ChooseMinimum() {
    test::ChooseMinimumOfFOverX();
    return platform::mrOK;
}

// The model: x = k y, the arrays S[i] = i and T[i] = i x, and f with its minimum at
// x = 2. Solve and Uncertainty fix y; Solve Table takes y from the table (1, 2, 3);
// Min/Max searches x in -3..5.
std::string ModelText(int k, int y) {
    std::string text = "x = k*y\r\nk = " + std::to_string(k) + "\r\nf = (x - 2)^2 + 1\r\n";
    for (int i = 1; i <= 3; ++i)
        text += "S[" + std::to_string(i) + "] = " + std::to_string(i) + "\r\nT[" + std::to_string(i) + "] = " +
                std::to_string(i) + "*x\r\n";
    if (y != 0) text += "y = " + std::to_string(y) + "\r\n";
    return text;
}

class StudyPlotsTest : public test::SolvedTextTest {
protected:
    void SetUp() override {
        SolvedTextTest::SetUp();
        CreatePlotWindows(Preferences);
        folder_ = test::MakeTempFolder();
        SolveDispatchHooks.MinMaxDlg = ChooseMinimum;
    }
    void TearDown() override {
        SolveDispatchHooks.MinMaxDlg = nullptr;
        ResetMinMaxSettings();
        SetCalculationMode(TCalculationMode::Plain);
        DisposeAllPlotWindows();
        FreeTableForms();
        SolvedTextTest::TearDown();
    }

    // What the test knows the tables hold, from the model alone.
    struct Truth {
        std::vector<Extended> parametricX{0, 0, 0};  // x of runs 1..3
        std::vector<Extended> arraysT{0, 0, 0};      // T[1..3]
    };

    void Solve2(int k, int y) {
        editor_.SetText(ModelText(k, y));
        ASSERT_TRUE(SolveCommand(windows_, editor_).has_value());
        ASSERT_EQ(SolutionAvailable, 1) << "F2 k=" << k << " y=" << y;
        for (int i = 1; i <= 3; ++i) truth_.arraysT[static_cast<std::size_t>(i - 1)] = i * k * y;
    }
    void SolveTable3(int k) {
        editor_.SetText(ModelText(k, 0));
        ASSERT_TRUE(SolveTableCommand(windows_, editor_));
        for (int r = 1; r <= 3; ++r) truth_.parametricX[static_cast<std::size_t>(r - 1)] = k * r;
        // The Arrays table holds the last run's, y = 3.
        for (int i = 1; i <= 3; ++i) truth_.arraysT[static_cast<std::size_t>(i - 1)] = i * k * 3;
    }
    void MinMax(int k) {
        editor_.SetText(ModelText(k, 0));
        ResetMinMaxSettings();
        ASSERT_TRUE(MinMaxCommand(windows_, editor_));
        SetCalculationMode(TCalculationMode::Plain);
        // The search's bounds on x (-3 to 5) go with it: the other steps solve x freely.
        Var("x")->Lower = -InfiniteValue;
        Var("x")->Upper = InfiniteValue;
        ASSERT_EQ(SolutionAvailable, 1);
        for (int i = 1; i <= 3; ++i) truth_.arraysT[static_cast<std::size_t>(i - 1)] = i * 2;
    }
    void Uncertainty(int k, int y) {
        editor_.SetText(ModelText(k, y));
        ASSERT_TRUE(UncertaintyCommand(windows_, editor_));
        SetCalculationMode(TCalculationMode::Plain);
        // The dialog is cancelled here: the Arrays table holds the values of the
        // command's solve when it left a solution, else what it held before.
        if (SolutionAvailable)
            for (int i = 1; i <= 3; ++i) truth_.arraysT[static_cast<std::size_t>(i - 1)] = i * k * y;
    }
    void SaveAndReopen() {
        const std::string path = folder_ + "/study.QEL";
        ASSERT_TRUE(SaveDocumentFile(path, false, false));
        ResetModel();
        FreeTableForms();
        DisposeAllPlotWindows();
        editor_.SetText("");
        ASSERT_TRUE(ReadDocumentFile(false, path));
    }

    // The study: a Parametric table of y (1, 2, 3) and x, solved; window 1 plots x
    // against y from it, T[i] against S[i] from the Arrays table over it, maybe a fit
    // of the first line, and a property-chart line that comes from no table.
    void MakeStudy(bool parametricFollows, bool arraysFollow, bool fitted) {
        editor_.SetText(ModelText(3, 0));
        ASSERT_TRUE(CheckFormatCommand(windows_, editor_));
        ParametricColumnVars = {static_cast<int16_t>(FindVariable("y")), static_cast<int16_t>(FindVariable("x"))};
        TTableForm* table = KeepTableForm(CreateParametricTable(3));
        ASSERT_NE(table, nullptr);
        for (int r = 1; r <= 3; ++r) table->SetmyCell(ParametricTableKind, r, 1, r, 1);
        SolveTable3(3);
        TPlotWindow& w = *PlotWindow(1);
        w.Curves.push_back(TableLine(PlotTableParametric, {FindVariable("y"), FindVariable("x")}, {"y", "x"}, parametricFollows));
        w.Curves.push_back(TableLine(PlotTableArrays, {ArraysColumn("S[i]"), ArraysColumn("T[i]")}, {"S[i]", "T[i]"}, arraysFollow));
        w.Curves[1].CurveNumber = 2;
        if (fitted) {
            fitPoints_ = {w.Curves[0].XData, w.Curves[0].YData};
            ASSERT_EQ(AddFittedCurve(w, 0, 1, {1, 2, 3}, {3, 6, 9}), 3);
        }
        TPlotCurve property;
        property.Kind = 1;
        property.TableKind = -13;
        property.PointCount = 2;
        property.XData = {1, 2};
        property.YData = {300, 400};
        property.IntegralRun = 100;
        property.CurveNumber = static_cast<int16_t>(w.Curves.size() + 1);
        w.Curves.push_back(property);
        w.Show();
    }
    static TPlotCurve TableLine(int16_t kind, std::array<int32_t, 2> source, std::array<std::string, 2> names, bool follows) {
        TPlotCurve c;
        c.TableKind = kind;
        c.Source = {static_cast<int16_t>(source[0]), static_cast<int16_t>(source[1])};
        c.AxisName = names;
        c.FirstRow = 1;
        c.LastRow = 3;
        c.PointCount = 3;
        c.AutoUpdate = follows ? 1 : 0;
        c.AxisMax = {10, 100};
        const TTableForm* t = TableFormOf(kind);
        for (std::size_t s = 0; s < 2; ++s)
            for (const TTableColumn& col : t->Columns)
                if (col.VarIndex == source[s]) (s == 0 ? c.XData : c.YData) = {col.Values[1], col.Values[2], col.Values[3]};
        return c;
    }
    static int32_t ArraysColumn(const std::string& title) {
        for (const TTableColumn& c : TableFormOf(ArraysTableKind)->Columns)
            if (c.Name.substr(0, c.Name.find('\r')) == title) return c.VarIndex;
        return 0;
    }

    // The line numbers the drawn plot names as stale: what the window and the page show.
    static std::set<int> NamedStale(const TPlotWindow& w) {
        const plots::TRenderPlot plot = RenderPlotOf(w);
        std::set<int> numbers;
        if (plot.Texts.size() == w.Texts.size()) return numbers;
        const std::string note = plot.Texts.back().Text;
        const std::string lines = note.substr(0, note.find(" show"));
        static const std::regex number("[0-9]+");
        for (auto it = std::sregex_iterator(lines.begin(), lines.end(), number); it != std::sregex_iterator(); ++it)
            numbers.insert(std::stoi(it->str()));
        return numbers;
    }
    static bool Near(const std::vector<Extended>& got, const std::vector<Extended>& want) {
        if (got.size() != want.size()) return false;
        for (std::size_t i = 0; i < got.size(); ++i)
            if (std::fabs(static_cast<double>(got[i] - want[i])) > 1E-6 * std::max(1.0, std::fabs(static_cast<double>(want[i]))))
                return false;
        return true;
    }
    // The lines whose points are not what their table holds now, by the model's arithmetic.
    std::set<int> TrulyStale(const TPlotWindow& w) const {
        std::set<int> stale;
        const std::vector<Extended> runs{1, 2, 3};
        for (const TPlotCurve& c : w.Curves) {
            bool right = true;
            if (c.TableKind == PlotTableParametric) right = Near(c.XData, runs) && Near(c.YData, truth_.parametricX);
            if (c.TableKind == PlotTableArrays) right = Near(c.XData, runs) && Near(c.YData, truth_.arraysT);
            // A fit is right while the line it was made from is right and still shows
            // the points it was made from.
            if (c.TableKind < -500)
                right = !stale.count(1) && w.Curves[0].XData == fitPoints_[0] && w.Curves[0].YData == fitPoints_[1];
            if (!right) stale.insert(c.CurveNumber);
        }
        return stale;
    }

    std::string folder_;
    StudyWindows windows_{editor_};
    Truth truth_;
    std::array<std::vector<Extended>, 2> fitPoints_;
};

// Generated sequences of the user's steps; after each step, and after the study is
// saved and read back, the lines the window names as stale are exactly those whose
// values are not their table's, and the lines read back are the lines saved.
TEST_F(StudyPlotsTest, EveryPlotShowsWhatItsWindowSaysAfterAnySequenceOfCalculations) {
    std::mt19937 random(93);
    const int ks[] = {3, 5};
    const int ys[] = {1, 4};
    for (int sequence = 0; sequence < 48; ++sequence) {
        const bool parametricFollows = (sequence & 1) != 0, arraysFollow = (sequence & 2) != 0, fitted = (sequence & 4) != 0;
        MakeStudy(parametricFollows, arraysFollow, fitted);
        if (HasFailure()) return;
        int k = 3;
        std::string steps;
        for (int step = 0; step < 7; ++step) {
            const int y = ys[random() % 2];
            switch (random() % 7) {
            case 0: steps += " F2"; Solve2(k, y); break;
            case 1: steps += " F3"; SolveTable3(k); break;
            case 2: steps += " MinMax"; MinMax(k); break;
            case 3: steps += " Uncertainty"; Uncertainty(k, y); break;
            case 4: k = ks[random() % 2]; steps += " k=" + std::to_string(k); break;
            case 5: steps += " front"; CheckHotWire(*PlotWindow(1)); break;
            default: steps += " reopened"; SaveAndReopen(); break;
            }
            if (HasFailure()) return;
            const TPlotWindow& w = *PlotWindow(1);
            std::string points;
            for (const TPlotCurve& c : w.Curves) {
                points += "\n line " + std::to_string(c.CurveNumber) + ":";
                for (std::size_t p = 0; p < c.YData.size() && p < c.XData.size(); ++p)
                    points += " (" + std::to_string(static_cast<double>(c.XData[p])) + ", " +
                              std::to_string(static_cast<double>(c.YData[p])) + ")";
            }
            ASSERT_EQ(NamedStale(w), TrulyStale(w)) << points << "\nfollows " << parametricFollows << arraysFollow << " fitted " << fitted << ":" << steps;
        }
        // The study read back shows the same lines and says the same of them.
        const std::vector<TPlotCurve> saved = PlotWindow(1)->Curves;
        const std::set<int> said = NamedStale(*PlotWindow(1));
        SaveAndReopen();
        if (HasFailure()) return;
        ASSERT_EQ(PlotWindow(1)->Curves.size(), saved.size()) << steps;
        for (std::size_t i = 0; i < saved.size(); ++i) {
            EXPECT_EQ(PlotWindow(1)->Curves[i].XData, saved[i].XData) << steps << " line " << i + 1;
            EXPECT_EQ(PlotWindow(1)->Curves[i].YData, saved[i].YData) << steps << " line " << i + 1;
        }
        EXPECT_EQ(NamedStale(*PlotWindow(1)), said) << steps;
        EXPECT_EQ(NamedStale(*PlotWindow(1)), TrulyStale(*PlotWindow(1))) << steps;
        DisposeAllPlotWindows();
        FreeTableForms();
    }
}

}  // namespace
}  // namespace qel
