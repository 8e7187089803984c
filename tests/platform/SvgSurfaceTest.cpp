// The SVG picture of a chart: turned texts turned about their corner, the pen's width
// and dashes, hatched and hollow fills, and clipping that closes before the picture
// ends.
#include <gtest/gtest.h>
#include <string>
#include "platform/RecordingSurface.h"
#include "platform/SvgSurface.h"

namespace qel::platform {
namespace {

std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

TEST(SvgSurfaceTest, TurnedTextsTurnAboutTheirCornerInTheirOwnFace) {
    RecordingSurface measure;
    SvgSurface svg(measure, 400, 300);
    FontRequest font;
    font.Face = "Times New Roman";
    font.HeightPixels = 12;
    font.StyleBits = 3;
    font.AngleDegrees = 90;
    svg.SelectFont(font);
    svg.DrawText(20, 250, "Head [kPa]");
    font.AngleDegrees = 0;
    svg.SelectFont(font);
    svg.DrawText(150, 280, "Flow");
    const std::string doc = svg.Document();
    EXPECT_NE(doc.find("<text x=\"20\" y=\"250\" dominant-baseline=\"text-before-edge\" font-family=\"Times New Roman\" "
                       "font-size=\"12\" fill=\"#000000\" font-weight=\"bold\" font-style=\"italic\" "
                       "transform=\"rotate(-90 20 250)\">Head [kPa]</text>"),
              std::string::npos)
        << doc;
    EXPECT_EQ(Count(doc, "rotate("), 1u) << doc;  // the upright text is not turned
}

TEST(SvgSurfaceTest, PensFillsAndClippingComeOutWhole) {
    RecordingSurface measure;
    SvgSurface svg(measure, 400, 300);
    svg.SetPen(0xFF0000, 3, PenStyle::Dash);
    svg.DrawLine(0, 0, 100, 100);
    svg.SetClipRect(50, 20, 450, 320);
    svg.SetPen(0x000000, 1, PenStyle::Solid);
    svg.SetBrush(0x0000FF, BrushStyle::Cross);
    svg.DrawRectangle(120, 220, 220, 300);
    svg.SetBrush(0x000000, BrushStyle::Hollow);
    svg.DrawEllipse(10, 10, 30, 20);
    svg.ResetClip();
    svg.SetClipRect(0, 0, 10, 10);  // left open: the document closes it
    svg.DrawLine(1, 1, 2, 2);
    const std::string doc = svg.Document();
    EXPECT_NE(doc.find("stroke=\"#FF0000\" stroke-width=\"3\" stroke-dasharray=\"6 3\""), std::string::npos) << doc;
    EXPECT_NE(doc.find("<pattern id=\"h1\""), std::string::npos) << doc;
    EXPECT_NE(doc.find("M0 4H8M4 0V8\" stroke=\"#0000FF\""), std::string::npos) << doc;
    EXPECT_NE(doc.find("<rect x=\"120\" y=\"220\" width=\"100\" height=\"80\" fill=\"url(#h1)\""), std::string::npos) << doc;
    EXPECT_NE(doc.find("<ellipse cx=\"20\" cy=\"15\" rx=\"10\" ry=\"5\" fill=\"none\""), std::string::npos) << doc;
    EXPECT_EQ(Count(doc, "<clipPath id="), 2u);
    EXPECT_EQ(Count(doc, "<g clip-path="), Count(doc, "</g>")) << doc;
    // The defs come before what uses them.
    EXPECT_LT(doc.find("<defs>"), doc.find("url(#h1)"));
}

}  // namespace
}  // namespace qel::platform
