// Plot windows kept in documents: saved, opened into the first windows, saved again
// byte for byte; the messages of old and extra windows; the save after a fatal error
// leaves the plots out.
#include <gtest/gtest.h>
#include <algorithm>
#include <fstream>
#include "core/base/BinaryCodec.h"
#include "core/base/WholeFiles.h"
#include "core/errors/MessageIds.h"
#include "plots/model/PlotWindowModel.h"
#include "shell/DocumentFile.h"
#include "shell/DocumentImage.h"
#include "support/SolvedTextTest.h"

namespace qel::test {
namespace {

class PlotDocumentTest : public SolvedTextTest {
protected:
    void SetUp() override {
        SolvedTextTest::SetUp();
        folder_ = MakeTempFolder();
    }
    std::string Path(const std::string& name) { return folder_ + "/" + name; }
    static std::vector<uint8_t> Bytes(const std::string& path) {
        std::vector<uint8_t> bytes;
        EXPECT_TRUE(ReadWholeFile(path, bytes)) << path;
        return bytes;
    }
    // Window n with two lines (the first with Y error bars), a legend text, an
    // object, a changed caption and changed settings.
    static void FillWindow(int32_t n) {
        TPlotWindow& w = *PlotWindow(n);
        for (int16_t k = 1; k <= 2; ++k) {
            TPlotCurve c;
            c.PointCount = 3;
            c.XData = {1, 2, 3};
            c.YData = {k * 10.0L, k * 20.0L, BlankValue};
            c.TableKind = PlotTableParametric;
            c.CurveNumber = k;
            c.AxisName = {"P", "eta" + std::to_string(k)};
            c.IntegralRun = NoIntegralRun;
            if (k == 1) {
                c.ErrorBars = {0, 1};
                c.HasErrorData = {false, true};
                c.ErrorData[1] = {0.5L, 0.25L, 0};
            }
            w.Curves.push_back(c);
        }
        w.NewText("eta1", 0, 1, 1, 10, 0, 1, 0);
        TDrawObject o;
        o.Kind = DrawEllipse;
        o.FillColor = n;
        w.Objects.push_back(o);
        TPlotTextItem title;
        title.Text = "Loads of window " + std::to_string(n);
        w.SetCaption(title);
        w.Settings.GridColor = static_cast<int16_t>(n);
        w.Settings.ToolBarLeft = 500;
        w.Settings.ToolBarVisible = 1;
        w.Show();
    }
    std::string folder_;
};

TEST_F(PlotDocumentTest, PlotsAreSavedOpenedIntoTheFirstWindowsAndSavedAgainIdentically) {
    Solve("x = 2\r\n");
    FillWindow(2);
    FillWindow(5);
    PlotWindow(5)->Hide();
    const std::vector<TPlotCurve> curves = PlotWindow(5)->Curves;
    ASSERT_TRUE(SaveDocumentFile(Path("P.QEL"), false, false));
    const auto first = Bytes(Path("P.QEL"));
    // The layout holds the eight fixed windows and one record for each plot window
    // with lines, which keeps whether it was open.
    const TDocumentImage saved = CaptureDocument(false);
    ASSERT_EQ(saved.Layout.size(), 10u);
    EXPECT_EQ(saved.Layout[8].Shown, 1);
    EXPECT_EQ(saved.Layout[9].Shown, 0);

    ASSERT_TRUE(ReadDocumentFile(false, Path("P.QEL")));
    EXPECT_TRUE(platform_.shownBoxes.empty());
    EXPECT_EQ(PlotWindowsWithPlots(), 2);
    EXPECT_EQ(PlotWindow(1)->Caption(), "Loads of window 2");
    EXPECT_EQ(PlotWindow(2)->Caption(), "Loads of window 5");
    EXPECT_EQ(PlotWindow(2)->Curves, curves);
    EXPECT_EQ(PlotWindow(2)->Settings.GridColor, 5);
    EXPECT_EQ(PlotWindow(2)->Objects[0].FillColor, 5);
    EXPECT_EQ(PlotWindow(2)->Texts.size(), 1u);
    EXPECT_FALSE(PlotWindow(5)->HasPlot());
    EXPECT_EQ(PlotWindow(5)->Caption(), "Plot Window 5");
    EXPECT_TRUE(PlotWindow(1)->Shown());
    EXPECT_FALSE(PlotWindow(2)->Shown());

    ASSERT_TRUE(SaveDocumentFile(Path("P2.QEL"), false, false));
    const auto second = Bytes(Path("P2.QEL"));
    ASSERT_EQ(second.size(), first.size());
    const auto diff = std::mismatch(first.begin(), first.end(), second.begin());
    EXPECT_TRUE(diff.first == first.end()) << "first difference at byte " << (diff.first - first.begin());
}

TEST_F(PlotDocumentTest, APlotWindowOpensShownUnlessTheLayoutKeptItClosed) {
    // The layout records of kinds 9 to 18 say which plot windows were open; a file
    // without them opens every window that holds a plot.
    struct Case {
        const char* Name;
        std::size_t Records;
        uint8_t ShownKind9;
        bool Shown;
    } cases[] = {
        {"no plot window records", 8, 0, true},
        {"window 1 recorded open", 18, 1, true},
        {"window 1 recorded closed", 18, 0, false},
    };
    Solve("x = 2\r\n");
    for (const Case& c : cases) {
        FillWindow(1);
        TDocumentImage image = CaptureDocument(false);
        image.Layout.resize(c.Records);
        if (c.Records > 8) image.Layout[8].Shown = c.ShownKind9;
        const std::string path = Path("L.QEL");
        {
            const std::vector<uint8_t> bytes = EncodeDocument(image);
            std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                        static_cast<std::streamsize>(bytes.size()));
        }
        PlotWindow(1)->DisposeAll();
        ASSERT_TRUE(ReadDocumentFile(false, path)) << c.Name;
        ASSERT_TRUE(PlotWindow(1)->HasPlot()) << c.Name;
        EXPECT_EQ(PlotWindow(1)->Shown(), c.Shown) << c.Name;
    }
}

TEST_F(PlotDocumentTest, OpeningADocumentWithoutPlotsEmptiesTheWindows) {
    Solve("x = 2\r\n");
    ASSERT_TRUE(SaveDocumentFile(Path("E.QEL"), false, false));
    FillWindow(3);
    ASSERT_TRUE(ReadDocumentFile(false, Path("E.QEL")));
    EXPECT_EQ(PlotWindowsWithPlots(), 0);
}

TEST_F(PlotDocumentTest, TheSaveAfterAFatalErrorLeavesThePlotsOut) {
    Solve("x = 2\r\n");
    FillWindow(1);
    ASSERT_TRUE(SaveDocumentFile(Path("F.QEL"), false, false, false));
    ASSERT_TRUE(ReadDocumentFile(false, Path("F.QEL")));
    EXPECT_EQ(PlotWindowsWithPlots(), 0);
}

TEST_F(PlotDocumentTest, AHostilePlotSectionRefusesTheDocumentAndKeepsTheOpenModel) {
    Solve("x = 2\r\n");
    FillWindow(1);
    ASSERT_TRUE(SaveDocumentFile(Path("H.QEL"), false, false));
    auto bytes = Bytes(Path("H.QEL"));
    // The text count of window 1 is the int16 after its lines; make it huge by
    // finding the caption's title record and raising the count before the texts.
    const std::string caption = "Loads of window 1";
    const auto at = std::search(bytes.begin(), bytes.end(), caption.begin(), caption.end());
    ASSERT_NE(at, bytes.end());
    // title record (122 bytes) starts one byte before the text; one text before it.
    const std::size_t countAt = static_cast<std::size_t>(at - bytes.begin()) - 1 - 122 - 2;
    ASSERT_EQ(bytes[countAt], 2);
    bytes[countAt] = 0xFF;
    bytes[countAt + 1] = 0x7F;
    std::ofstream(Path("H2.QEL"), std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                           static_cast<std::streamsize>(bytes.size()));
    Solve("keep = 1\r\n");
    EXPECT_FALSE(ReadDocumentFile(false, Path("H2.QEL")));
    EXPECT_FALSE(platform_.shownBoxes.empty());
    EXPECT_NE(FindVariable("keep"), 0);
    EXPECT_EQ(PlotWindowsWithPlots(), 1);
}

}  // namespace
}  // namespace qel::test
