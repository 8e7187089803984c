// A plot painted through QPainter into an image: the frame, a coloured curve, a legend
// and a right axis reach the pixels. With QEL_PLOT_PICTURE set the picture is saved
// under that name for a look.
#include <gtest/gtest.h>
#include <QImage>
#include <QPainter>
#include <cmath>
#include "platform/qt/QtDrawingSurface.h"
#include "plots/render/PlotRenderer.h"
#include "support/QtApp.h"

namespace qel::test {
namespace {

plots::TRenderPlot ExamplePlot() {
    plots::TRenderPlot plot;
    plot.Frame.PlotArea = {70, 30, 470, 330};
    plots::TRenderCurve left;
    left.Axis[1] = {1, 1000, 1, 1, 5, 0, 0, 0, 0, 0};
    left.Axis[2] = {0, 100, 0, 0, 5, 1, 0, 1, 0, 0};
    left.Color = 2;
    left.LineStyle = 3;
    left.Symbol = 8;
    left.SymbolStep = 4;
    left.Spline = 1;
    for (int i = 0; i <= 30; ++i) {
        const Extended x = std::pow(10.0L, i / 10.0L);
        left.XData.push_back(x);
        left.YData.push_back(10 + 80 * i / 30.0L);
    }
    plot.Curves.push_back(left);
    plots::TRenderCurve right = left;
    right.CurveNumber = 2;
    right.AxisSide = 2;
    right.Axis[2] = {0, 2.5E12L, 0, 0, 5, 0, 2, 0, 0, 0};
    right.Color = 1;
    right.LineStyle = 4;
    right.Symbol = 3;
    right.Spline = 0;
    for (Extended& y : right.YData) y = 2E12L - y * 1E10L;
    plot.Curves.push_back(right);
    plots::TRenderText legend;
    legend.Text = "T_1_2 = efficiency";
    legend.Extent = {300, 250, 999, 999};
    legend.LegendCurve = 1;
    legend.Opaque = 1;
    legend.Framed = 1;
    plot.Texts.push_back(legend);
    plots::TRenderText name;
    name.Text = "m\\u2\\ / H\\d2\\O";
    name.Extent = {20, 120, 999, 999};
    name.Orientation = 1;
    plot.Texts.push_back(name);
    return plot;
}

TEST(PlotPicture, APlotReachesThePixels) {
    EnsureQApplication();
    QImage image(560, 380, QImage::Format_RGB32);
    image.fill(QColor(240, 240, 240));
    plots::TRenderPlot plot = ExamplePlot();
    {
        QPainter painter(&image);
        platform::QtDrawingSurface surface(painter);
        plots::PlotRenderer renderer(surface, {});
        renderer.DisplayPlot(plot);
    }
    if (qEnvironmentVariableIsSet("QEL_PLOT_PICTURE")) image.save(qEnvironmentVariable("QEL_PLOT_PICTURE"));
    // The plot area is white inside a black border.
    EXPECT_EQ(image.pixel(250, 200), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(200, 330), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(70, 200), qRgb(0, 0, 0));
    // Outside it the window's own colour stays.
    EXPECT_EQ(image.pixel(5, 5), qRgb(240, 240, 240));
    // Red and blue reach the picture.
    int red = 0, blue = 0;
    for (int y = 30; y < 330; ++y)
        for (int x = 70; x < 470; ++x) {
            red += image.pixel(x, y) == qRgb(255, 0, 0);
            blue += image.pixel(x, y) == qRgb(0, 0, 255);
        }
    EXPECT_GT(red, 100);
    EXPECT_GT(blue, 50);
    // The texts were measured.
    EXPECT_NE(plot.Texts[0].Extent.Right, 999);
    EXPECT_NE(plot.Texts[1].Extent.Bottom, 999);
}

}  // namespace
}  // namespace qel::test
