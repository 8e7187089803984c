// A plot on paper and on the clipboard: the print scale, the plot centred between the
// margins with the window left as it was, and the copy's picture and bitmap sizes,
// colours and the message when the bitmap cannot be made.
#include <gtest/gtest.h>
#include <algorithm>
#include "core/base/RunState.h"
#include "core/model/ModelStore.h"
#include "core/settings/Settings.h"
#include "platform/PictureClipboard.h"
#include "plots/view/PlotCopy.h"
#include "plots/view/PlotPrint.h"
#include "support/MacroLineRecorder.h"
#include "support/QelTest.h"
#include "support/RecordingPrintDevice.h"
#include "windows/print/PrintJob.h"

namespace qel {
namespace {

// One straight line of three points in window 3 is sent down two paths: through a print job onto a
// recording device, and through the copy onto a recording clipboard. The tests compare what these
// recorders kept with sizes worked out from the plot area of 600 by 300 pixels. The Printing flag
// and the installed clipboard are global, so TearDown resets them and ends a print job that a
// failed test left open.
TPlotCurve Line() {
    TPlotCurve c;
    c.PointCount = 3;
    c.XData = {0, 5, 10};
    c.YData = {0, 5, 10};
    c.AxisMin = {0, 0};
    c.AxisMax = {10, 10};
    c.LabelFormat = {1, 1};
    return c;
}

// Keeps the vertical lines drawn besides the texts.
class LineRecordingDevice : public test::RecordingPrintDevice {
public:
    std::vector<int32_t> verticals;
    void DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2) override {
        // Horizontal and slanted lines and single points are dropped, so the smallest and largest
        // x kept can stand for the left and right edges of the plot.
        if (x1 == x2 && y1 != y2) verticals.push_back(x1);
    }
};

class PlotPrintCopyTest : public test::QelTest {
protected:
    void SetUp() override {
        QelTest::SetUp();
        CreatePlotWindows(TPreferences{});
        Window().Curves = {Line()};
        Window().Settings.PlotArea = {50, 30, 650, 330};  // 600 x 300
    }
    void TearDown() override {
        if (job_.PrintJobOpen) job_.EndPrintJob();
        Printing = 0;
        // The recorder is a local of the test and is gone by now, so the global pointer to it must
        // not stay installed.
        platform::InstallPictureClipboard(nullptr);
        QelTest::TearDown();
    }
    static TPlotWindow& Window() { return *PlotWindow(3); }
    TPrintJob job_;
};

TEST(PlotPrintScaleTest, APlotFillsThePageWidthButNeverGrowsBeyondEightSevenths) {
    struct Case {
        int32_t page, left, right, drawn, dpi;
        double scale;
    };
    // The cap is 8/7 times dpi / 96. At 600 dpi that is about 7.14, which holds back the 100-pixel
    // plot but not the 600-pixel one at 3.0875; at 96 dpi it is 8/7 and holds back the wide plot
    // too. Margins of 150 + 150 on a page of 200 leave no width, and the scale is then 1.
    for (const Case& c : {Case{2400, 150, 150, 600, 600, 3.0875}, Case{2400, 150, 150, 100, 600, 600 * 8.0 / 7 / 96},
                          Case{2400, 150, 150, 600, 96, 8.0 / 7}, Case{200, 150, 150, 600, 600, 1.0}})
        EXPECT_NEAR(PlotPrintScale(c.page, c.left, c.right, c.drawn, c.dpi), c.scale, 1e-9) << c.page << " " << c.drawn;
}

TEST_F(PlotPrintCopyTest, APrintedPlotIsCentredAndTheWindowKeepsItsPlaces) {
    Printing = 1;
    LineRecordingDevice device;
    device.width = 2400;
    ASSERT_TRUE(job_.BeginPrintJob(device, "plot", 1));
    // Set after BeginPrintJob, so that the expected places rest on these figures and not on values
    // the job took from the device.
    job_.PrintPageWidth = 2400;
    job_.PrintLeftMargin = job_.PrintRightMargin = 150;
    job_.PrintDotsPerInch = 600;
    Window().NewText("Head against flow", 0, 0, 0, 12, 0, 0, 0);
    const TPlotSettings before = Window().Settings;
    PrintPlotWindow(job_, Window());
    // 600 pixels at 3.0875 are 1852.5 dots, centred: (2400 + 150 - 1852) div 2.
    ASSERT_FALSE(device.verticals.empty());
    EXPECT_EQ(*std::min_element(device.verticals.begin(), device.verticals.end()), 349);
    // The right edge works out at 2201.5, between two whole dots, hence the tolerance of 1.
    EXPECT_NEAR(*std::max_element(device.verticals.begin(), device.verticals.end()), 349 + 1852.5, 1);
    // The texts grow with the plot: 12 pixels at 3.0875.
    const auto title = std::find_if(device.texts.begin(), device.texts.end(),
                                    [](const test::PrintedText& t) { return t.Text == "Head against flow"; });
    ASSERT_NE(title, device.texts.end());
    EXPECT_EQ(title->Font.Height, 37);
    EXPECT_EQ(Window().Settings, before);
    // Ended while its device lives.
    job_.EndPrintJob(true);
}

// Keeps what a copy put on the clipboard.
class PictureRecorder : public platform::PictureClipboard {
public:
    bool bitmapFails = false;
    platform::ClipboardPicture vector, bitmap;
    bool monochrome = false;
    bool SetPicture(const platform::ClipboardPicture& p) override {
        vector = p;
        return true;
    }
    platform::PictureCopy SetPictureAndBitmap(const platform::ClipboardPicture& v, const platform::ClipboardPicture& b,
                                              bool mono) override {
        vector = v;
        bitmap = b;
        monochrome = mono;
        // The bitmap is recorded even when it is reported as failed; only the answer changes,
        // which is what the copy reacts to.
        return bitmapFails ? platform::PictureCopy::VectorOnly : platform::PictureCopy::Both;
    }
};

TEST_F(PlotPrintCopyTest, ACopyPutsThePictureAndABitmapScaledByTheResolutionPreference) {
    test::MacroLineRecorder recorder;
    recorder.Start();
    PictureRecorder clipboard;
    platform::InstallPictureClipboard(&clipboard);
    struct Case {
        int16_t resolution;
        uint8_t color;
        int32_t scale;
    };
    // Resolution 3 scales by 6 and 1 by 1, while 0 and 2 both give 3. In the first case the bitmap
    // is 6 * 730 = 4380 wide and 6 * 385 = 2310 high, and colour 0 makes it monochrome.
    for (const Case& c : {Case{3, 0, 6}, Case{1, 1, 1}, Case{0, 1, 3}, Case{2, 1, 3}}) {
        Preferences.BitmapResolution = c.resolution;
        Preferences.CopyPlotsInColor = c.color;
        ASSERT_TRUE(CopyPlotToClipboard(Window()));
        // The picture reaches 30 pixels past the plot area; the bitmap adds 50 and 25.
        EXPECT_EQ(clipboard.vector.Width, 680);
        EXPECT_EQ(clipboard.vector.Height, 360);
        EXPECT_EQ(clipboard.bitmap.Width, c.scale * (680 + 50));
        EXPECT_EQ(clipboard.bitmap.Height, c.scale * (360 + 25));
        EXPECT_EQ(clipboard.monochrome, c.color == 0);
    }
    EXPECT_EQ(recorder.lines.back(), "Copy PlotWindow 3");
    EXPECT_TRUE(platform_.shownBoxes.empty());
    // A failed bitmap still counts as a copy, since the picture got through: the result stays true
    // and one message box tells the user.
    clipboard.bitmapFails = true;
    EXPECT_TRUE(CopyPlotToClipboard(Window()));
    ASSERT_EQ(platform_.shownBoxes.size(), 1u);
    EXPECT_NE(platform_.shownBoxes[0].text.find("copied as a picture"), std::string::npos);
}

TEST_F(PlotPrintCopyTest, NothingIsCopiedWithoutAPictureClipboard) {
    EXPECT_FALSE(CopyPlotToClipboard(Window()));
}

}  // namespace
}  // namespace qel
