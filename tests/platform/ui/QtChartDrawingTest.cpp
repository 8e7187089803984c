// The chart operations of the QPainter drawing surface, checked on the pixels of an
// image: clipping, fills and hatches, dotted pens and turned text.
#include <gtest/gtest.h>
#include <QImage>
#include <QPainter>
#include "platform/qt/QtDrawingSurface.h"
#include "support/QtApp.h"

namespace qel::platform {
namespace {

// Each test draws in an inner block, so the painter has ended before the image's pixels are read.
class QtChartDrawingTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Qt needs an application object before a painter can draw text, even on an image.
        test::EnsureQApplication();
        image = QImage(120, 120, QImage::Format_RGB32);
        image.fill(Qt::white);
    }
    // Anything but pure white counts, so a pale pixel at a smoothed edge is ink too.
    bool Ink(int x, int y) const { return image.pixel(x, y) != qRgb(255, 255, 255); }
    QImage image;
};

TEST_F(QtChartDrawingTest, NothingIsDrawnOutsideTheClipUntilItIsReset) {
    {
        QPainter painter(&image);
        QtDrawingSurface surface(painter);
        surface.SetPen(0x000000, 1, PenStyle::Solid);
        surface.SetClipRect(20, 20, 60, 60);
        // The line runs across the whole image at y = 30, within the clip's height, so only the
        // clip's sides can cut it: x = 40 is inked, 10 and 80 stay white.
        surface.DrawLine(0, 30, 119, 30);
        surface.ResetClip();
        surface.DrawLine(0, 90, 119, 90);
    }
    EXPECT_TRUE(Ink(40, 30));
    EXPECT_FALSE(Ink(10, 30));
    EXPECT_FALSE(Ink(80, 30));
    EXPECT_TRUE(Ink(10, 90));
    EXPECT_TRUE(Ink(110, 90));
}

TEST_F(QtChartDrawingTest, ShapesAreFilledByTheBrushOrLeftHollow) {
    {
        QPainter painter(&image);
        QtDrawingSurface surface(painter);
        surface.SetPen(0x000000, 1, PenStyle::Solid);
        surface.SetBrush(0xFF0000, BrushStyle::Solid);
        surface.DrawPolygon({{10, 10}, {50, 10}, {50, 50}, {10, 50}, {10, 10}});
        surface.SetBrush(0xFF0000, BrushStyle::Hollow);
        // Hollow must replace the solid red set before it: the centre (80, 80) stays white while
        // the pen still inks the left edge at x = 60.
        surface.DrawRectangle(60, 60, 100, 100);
        surface.SetBrush(0x0000FF, BrushStyle::Solid);
        surface.DrawEllipse(60, 10, 100, 50);
        surface.FillRect(10, 60, 50, 100, 0x00FF00);
    }
    EXPECT_EQ(image.pixel(30, 30), qRgb(255, 0, 0));
    EXPECT_FALSE(Ink(80, 80));
    EXPECT_TRUE(Ink(60, 80));
    EXPECT_EQ(image.pixel(80, 30), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(30, 80), qRgb(0, 255, 0));
}

TEST_F(QtChartDrawingTest, ADottedPenLeavesGapsAlongTheLine) {
    {
        QPainter painter(&image);
        QtDrawingSurface surface(painter);
        surface.SetPen(0x000000, 1, PenStyle::Dot);
        surface.DrawLine(0, 20, 119, 20);
        surface.SetPen(0x000000, 1, PenStyle::Solid);
        surface.DrawLine(0, 60, 119, 60);
    }
    int dotted = 0, solid = 0;
    // Column 119, the line's end point, is left out, so whether the end pixel is drawn doesn't
    // matter; of the 119 columns counted, the solid line may miss one.
    for (int x = 0; x < 119; ++x) {
        dotted += Ink(x, 20);
        solid += Ink(x, 60);
    }
    EXPECT_GT(dotted, 20);
    EXPECT_LT(dotted, 100);
    EXPECT_GE(solid, 118);
}

TEST_F(QtChartDrawingTest, AVerticalTextRunsUpwardsFromItsCorner) {
    {
        QPainter painter(&image);
        QtDrawingSurface surface(painter);
        surface.SelectFont({"Arial", 14, 0, 90});
        surface.DrawText(40, 110, "WWWWWW");
    }
    // The limits start inside out, so the first inked pixel sets all four; with no ink, right
    // stays -1 and the assertion below stops the test.
    int left = 120, right = -1, top = 120, bottom = -1;
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 120; ++x)
            if (Ink(x, y)) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    ASSERT_GE(right, 0) << "no ink";
    // Six letters in a row are far longer than one is high, so a tall, narrow box of ink means the
    // text was turned.
    EXPECT_GT(bottom - top, 2 * (right - left));
    EXPECT_LE(bottom, 110);
    EXPECT_GE(left, 40);
}

}  // namespace
}  // namespace qel::platform
