// The plot windows on the desktop: a document holding a plot opens with its window
// shown and captioned by its title, the Windows menu brings up windows that hold
// plots, closing only hides, and damaged or empty records paint without failing.
#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMdiArea>
#include <filesystem>
#include <limits>
#include "core/base/RunState.h"
#include "plots/model/PlotAreaMapping.h"
#include "plots/model/PlotWindowModel.h"
#include "plots/model/StalePlotLines.h"
#include "plots/view/PlotWindowPaint.h"
#include "platform/MeasuringSurface.h"
#include "platform/RecordingSurface.h"
#include "core/model/TableWindows.h"
#include "tables/OpenTables.h"
#include "tables/TableForm.h"
#include "plots/ui/PlotForm.h"
#include "shell/ui/DesktopSession.h"
#include "shell/ui/MainFrame.h"
#include "plots/PlotTestSurface.h"
#include "support/DesktopUiTest.h"
#include "windows/ui/EquationForm.h"

namespace qel::test {
namespace {

class PlotFormTest : public DesktopUiTest {
protected:
    // The program started again as for a document named on the command line.
    void Restart(const std::vector<std::string>& args) {
        session_.reset();
        session_ = std::make_unique<DesktopSession>();
        ASSERT_TRUE(session_->Start(args, runtime_));
    }
    static PlotForm* Form(int32_t n) { return dynamic_cast<PlotForm*>(WindowOfKind(PlotWindowKind(n))); }

    // A line from (0, 0) to (10, 100) over the plot area (50, 20, 450, 320), with a
    // title and an axis label.
    static void FillWindow(int32_t n) {
        TPlotWindow& w = *PlotWindow(n);
        FillSimpleWindow(w);
        w.NewText("Efficiency", 0, 0, 0, 10, 0, 0, 0);
        TPlotTextItem title;
        title.Text = "Efficiency against load";
        w.SetCaption(title);
    }
};

TEST_F(PlotFormTest, EveryPlotWindowIsAPlotFormFollowingItsModel) {
    EXPECT_TRUE(PlotWindowViewInstalled());
    for (int32_t n = 1; n <= PlotWindowCount; ++n) {
        ASSERT_NE(Form(n), nullptr) << n;
        EXPECT_FALSE(Form(n)->isVisible()) << n;
        EXPECT_FALSE(Frame().Action("PlotWindow" + std::to_string(n) + "1")->isEnabled()) << n;
    }
    // A window given lines and shown comes up, captioned by its model.
    FillWindow(3);
    PlotWindow(3)->Show();
    EXPECT_TRUE(Form(3)->isVisible());
    EXPECT_EQ(Form(3)->windowTitle(), QStringLiteral("Efficiency against load"));
    Frame().RefreshMenus();
    EXPECT_EQ(Frame().Action("PlotWindow31")->text(), QStringLiteral("Efficiency against load"));
    // Emptied, it hides and takes back the caption of an empty window.
    PlotWindow(3)->DisposeAll();
    EXPECT_FALSE(Form(3)->isVisible());
    EXPECT_EQ(Form(3)->windowTitle(), QStringLiteral("Plot Window 3"));
    Frame().RefreshMenus();
    EXPECT_EQ(Frame().Action("PlotWindow31")->text(), QStringLiteral("Plot Window &3"));
}

TEST_F(PlotFormTest, ADocumentHoldingAPlotOpensWithItsWindowShown) {
    const std::string path = MakeTempFolder() + "/PLOT.QEL";
    Frame().Equations()->Model().SetText("x = 3\r\n");
    FillWindow(2);
    // Saved open, so it opens again.
    PlotWindow(2)->Show();
    platform_.fileAnswers.push_back(platform::FileDialogResult{{path}, false});
    Frame().Action("SaveAs1")->trigger();
    ASSERT_TRUE(std::filesystem::exists(path));
    Restart({"/MULT", path});
    // The document's one plot is read into window 1.
    PlotForm* form = Form(1);
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Efficiency against load"));
    Frame().RefreshMenus();
    EXPECT_TRUE(Frame().Action("PlotWindow11")->isEnabled());
    EXPECT_FALSE(Frame().Action("PlotWindow21")->isEnabled());
    // The entry is named after the window's caption; an empty window's keeps its own.
    EXPECT_EQ(Frame().Action("PlotWindow11")->text(), QStringLiteral("Efficiency against load"));
    EXPECT_EQ(Frame().Action("PlotWindow21")->text(), QStringLiteral("Plot Window &2"));

    // The painted picture, as large as the plot area and its margins: the border of
    // the plot area in black, white inside.
    EXPECT_GE(form->Canvas()->minimumWidth(), 450 + 70);
    EXPECT_GE(form->Canvas()->minimumHeight(), 320 + 60);
    const QImage picture = form->Canvas()->grab().toImage();
    EXPECT_EQ(picture.pixel(250, 320), qRgb(0, 0, 0));
    EXPECT_EQ(picture.pixel(50, 200), qRgb(0, 0, 0));
    EXPECT_EQ(picture.pixel(300, 100), qRgb(255, 255, 255));
    // The text was measured on screen.
    EXPECT_NE(PlotWindow(1)->Texts.at(0).Extent[2], UnmeasuredExtent);

    // Closing only hides; the Windows menu brings the window back with its plot.
    form->close();
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(PlotWindow(1)->Shown());
    EXPECT_TRUE(PlotWindow(1)->HasPlot());
    Frame().RefreshMenus();
    Frame().Action("PlotWindow11")->trigger();
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(PlotWindow(1)->Shown());
    EXPECT_EQ(Frame().Area()->activeSubWindow(), form);
}

// Maximised, a plot window's plot fills it (its texts follow, their sizes and the
// symbols' kept); restored, the plot has its own size back; the document is not
// changed by either.
TEST_F(PlotFormTest, AMaximisedWindowEnlargesItsPlotAndRestoredGivesItBack) {
    FillWindow(1);
    PlotWindow(1)->Show();
    PlotForm* form = Form(1);
    ASSERT_NE(form, nullptr);
    Frame().resize(1600, 1200);
    form->showNormal();
    form->resize(500, 400);
    QApplication::processEvents();
    DocumentSaved = 1;
    TPlotWindow& w = *PlotWindow(1);
    const TIntRect before = PlotAreaOf(w);
    const std::vector<TPlotTextItem> texts = w.Texts;
    const int16_t symbol = w.Curves[0].SymbolSize;
    form->showMaximized();
    QApplication::processEvents();
    const TIntRect big = PlotAreaOf(w);
    EXPECT_EQ(big.Left, before.Left);
    EXPECT_EQ(big.Top, before.Top);
    EXPECT_GT(big.Right - big.Left, (before.Right - before.Left) * 3 / 2) << big.Right;
    EXPECT_GT(big.Bottom - big.Top, (before.Bottom - before.Top) * 3 / 2) << big.Bottom;
    // The plot fills the window less the margins a new window leaves.
    EXPECT_LE(big.Right + PlotWindowMarginRight, form->width());
    EXPECT_GT(big.Right + PlotWindowMarginRight + 60, form->width());
    EXPECT_EQ(w.Curves[0].SymbolSize, symbol);
    ASSERT_EQ(w.Texts.size(), texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(w.Texts[i].Size, texts[i].Size) << w.Texts[i].Text;
    form->showNormal();
    QApplication::processEvents();
    const TIntRect back = PlotAreaOf(w);
    EXPECT_EQ(back.Right, before.Right);
    EXPECT_EQ(back.Bottom, before.Bottom);
    EXPECT_EQ(w.Curves[0].SymbolSize, symbol);
    EXPECT_EQ(DocumentSaved, 1);
}

// The red note over lines that no longer show their table's values stands where the
// window, shown at the size a new plot window takes, shows it (not below the axis,
// out of sight until the window is enlarged).
TEST_F(PlotFormTest, TheStaleNoteShowsInAWindowOfTheDefaultSize) {
    TableRows[LookupTableKind] = 2;
    TableCols[LookupTableKind] = 2;
    TTableForm* table = KeepTableForm(TTableForm::Create(LookupTableKind));
    ASSERT_NE(table, nullptr);
    for (int32_t r = 1; r <= 2; ++r) {
        table->Columns[0].Values[static_cast<std::size_t>(r)] = r;
        table->Columns[1].Values[static_cast<std::size_t>(r)] = 10 * r;
    }
    FillWindow(4);
    TPlotWindow& w = *PlotWindow(4);
    TPlotCurve& c = w.Curves[0];
    c.TableKind = PlotTableLookup;
    c.Source = {1, 2};
    c.FirstRow = 1;
    c.LastRow = 2;
    c.PointCount = 2;
    c.XData = {1, 2};
    c.YData = {10, 99};  // the table holds 20 now
    ASSERT_FALSE(StalePlotLinesNote(w).empty());
    w.Show();
    PlotForm* form = Form(4);
    ASSERT_NE(form, nullptr);
    QApplication::processEvents();
    const QImage shown = form->Canvas()->grab(form->Canvas()->visibleRegion().boundingRect()).toImage();
    platform::RecordingSurface fixed;
    platform::MeasuringSurface measure(fixed);
    TIntRect note{};
    PaintPlotWindow(w, measure, {}, &note);
    ASSERT_GT(note.Right, note.Left);
    const QRect seen = form->Canvas()->visibleRegion().boundingRect();
    EXPECT_TRUE(seen.contains(QRect(QPoint(note.Left, note.Top), QPoint(note.Right, note.Bottom))))
        << "note " << note.Left << "," << note.Top << " .. " << note.Right << "," << note.Bottom << " seen "
        << seen.width() << " x " << seen.height();
    // And it is drawn there, in red.
    int red = 0;
    for (int y = std::max(0, note.Top); y < std::min(shown.height(), note.Bottom); ++y)
        for (int x = std::max(0, note.Left); x < std::min(shown.width(), note.Right); ++x)
            if (const QColor p = shown.pixelColor(x, y); p.red() > 150 && p.green() < 100 && p.blue() < 100) ++red;
    EXPECT_GT(red, 10);
    w.DisposeAll();
    FreeTableForms();
}

TEST_F(PlotFormTest, ActivationMakesTheWindowTheCurrentPlotWindow) {
    FillWindow(4);
    CurrentPlotWindow = 1;
    PlotWindow(4)->Show();
    // A window coming up is activated.
    EXPECT_EQ(CurrentPlotWindow, 4);
    Frame().Equations()->Show();
    Frame().Area()->setActiveSubWindow(Frame().Equations());
    CurrentPlotWindow = 1;
    Frame().Area()->setActiveSubWindow(Form(4));
    EXPECT_EQ(CurrentPlotWindow, 4);
}

TEST_F(PlotFormTest, EmptyAndDamagedRecordsPaintWithoutFailing) {
    // An empty window shows only its background.
    Form(5)->Canvas()->resize(300, 200);
    const QImage empty = Form(5)->Canvas()->grab().toImage();
    EXPECT_EQ(empty.pixel(150, 100), empty.pixel(10, 10));

    FillWindow(6);
    TPlotWindow& w = *PlotWindow(6);
    TPlotCurve bad = w.Curves[0];
    bad.PointCount = 30000;  // more than the arrays hold
    bad.Intervals = {0, -4};
    bad.SymbolStep = 0;
    bad.Symbol = 999;
    bad.Color = -12;
    bad.LineStyle = 99;
    bad.Spline = 1;
    bad.AxisSide = 7;
    bad.LogAxis = {1, 1};
    bad.AxisMin = {-5, 0};
    bad.AxisMax = {-5, 0};
    bad.XData = {std::numeric_limits<Extended>::infinity(), std::numeric_limits<Extended>::quiet_NaN()};
    w.Curves.push_back(bad);
    TPlotTextItem& t = w.NewText(std::string(200, 'W'), 2, 77, 99, -4, 255, 300, 1);
    t.Angle = 9999;
    t.Extent = {-32000, 32000, -5, 7};
    w.Show();
    const QImage picture = Form(6)->Canvas()->grab().toImage();
    EXPECT_FALSE(picture.isNull());
}

}  // namespace
}  // namespace qel::test
