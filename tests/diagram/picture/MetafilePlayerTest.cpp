#include <gtest/gtest.h>
#include <functional>
#include "diagram/picture/MetafilePlayer.h"
#include "diagram/picture/MetafileRecords.h"
#include "MetafileFixture.h"
#include "platform/RecordingSurface.h"

namespace qel::diagram {
namespace {

using test::RawMetafile;
using Kind = platform::RecordedDrawing::Kind;
constexpr uint32_t RedRef = 0x000000FF;  // COLORREF of pure red
constexpr uint32_t Red = 0xFF0000;

platform::RecordingSurface Play(const std::vector<uint8_t>& bits, TPlayFrame frame = {}) {
    platform::RecordingSurface surface;
    PlayMetafile(bits, frame, surface);
    return surface;
}

// A red pen of width 2 in slot 0, selected.
void RedPen(RawMetafile& m) {
    m.Add(MetaCreatePenIndirect, {0, 2, 0, RawMetafile::Lo(RedRef), RawMetafile::Hi(RedRef)});
    m.Add(MetaSelectObject, {0});
}

struct DrawCase {
    const char* Name;
    std::function<void(RawMetafile&)> Build;
    Kind Expected;
    int32_t X1, Y1, X2, Y2;  // the corners of the last drawing (points: first and last)
};

// One stream per drawing record kind; each must give its drawing at the stored
// coordinates (note that records store y before x).
TEST(MetafilePlayerTest, EachDrawingRecordDrawsAtItsCoordinates) {
    using R = RawMetafile;
    const DrawCase cases[] = {
        {"LineTo", [](R& m) { RedPen(m); m.Add(MetaMoveTo, {2, 1}).Add(MetaLineTo, {40, 30}); }, Kind::Line, 1, 2, 30, 40},
        {"Polyline", [](R& m) { RedPen(m); m.Add(MetaPolyline, {3, 1, 2, 10, 20, 30, 40}); }, Kind::Polyline, 1, 2, 30, 40},
        {"Polygon", [](R& m) { RedPen(m); m.Add(MetaPolygon, {3, 5, 6, 50, 6, 50, 60}); }, Kind::Polygon, 5, 6, 50, 60},
        {"PolyPolygon", [](R& m) { m.Add(MetaPolyPolygon, {2, 3, 3, 0, 0, 9, 0, 9, 9, 20, 20, 29, 20, 29, 29}); },
         Kind::Polygon, 20, 20, 29, 29},
        {"Rectangle", [](R& m) { m.Add(MetaRectangle, {60, 50, 20, 10}); }, Kind::Polygon, 10, 20, 10, 60},
        {"Ellipse", [](R& m) { m.Add(MetaEllipse, {60, 50, 20, 10}); }, Kind::Polygon, 50, 40, 50, 40},
        {"RoundRect", [](R& m) { m.Add(MetaRoundRect, {10, 10, 60, 50, 20, 10}); }, Kind::Polygon, 50, 25, 50, 55},
        // Arc from the right (3 o'clock) counter-clockwise to the top (12 o'clock).
        {"Arc", [](R& m) { RedPen(m); m.Add(MetaArc, {0, 20, 20, 40, 40, 40, 0, 0}); }, Kind::Polyline, 40, 20, 20, 0},
        {"Pie", [](R& m) { m.Add(MetaPie, {0, 20, 20, 40, 40, 40, 0, 0}); }, Kind::Polygon, 40, 20, 20, 20},
        {"Chord", [](R& m) { m.Add(MetaChord, {0, 20, 20, 40, 40, 40, 0, 0}); }, Kind::Polygon, 40, 20, 20, 0},
        {"TextOut", [](R& m) { m.Add(MetaTextOut, {2, 'H' | ('i' << 8), 7, 5}); }, Kind::Text, 5, 7, 0, 0},
        {"ExtTextOut", [](R& m) { m.Add(MetaExtTextOut, {7, 5, 2, 0, 'H' | ('i' << 8)}); }, Kind::Text, 5, 7, 0, 0},
        {"ExtTextOut with a clipping rectangle", [](R& m) { m.Add(MetaExtTextOut, {7, 5, 2, 4, 0, 0, 9, 9, 'H' | ('i' << 8)}); },
         Kind::Text, 5, 7, 0, 0},
    };
    for (const DrawCase& c : cases) {
        RawMetafile m;
        c.Build(m);
        const platform::RecordingSurface s = Play(m.Bytes());
        ASSERT_FALSE(s.Drawings.empty()) << c.Name;
        const platform::RecordedDrawing& d = s.Drawings.back();
        EXPECT_EQ(d.What, c.Expected) << c.Name;
        if (d.What == Kind::Line || d.What == Kind::Text) {
            EXPECT_EQ(d.X1, c.X1) << c.Name;
            EXPECT_EQ(d.Y1, c.Y1) << c.Name;
            if (d.What == Kind::Line) {
                EXPECT_EQ(d.X2, c.X2) << c.Name;
                EXPECT_EQ(d.Y2, c.Y2) << c.Name;
                EXPECT_EQ(d.Color, Red) << c.Name;
                EXPECT_EQ(d.PenWidth, 2) << c.Name;
            } else {
                EXPECT_EQ(d.Text, "Hi") << c.Name;
            }
        } else {
            ASSERT_GE(d.Points.size(), 2u) << c.Name;
            EXPECT_EQ(d.Points.front().X, c.X1) << c.Name;
            EXPECT_EQ(d.Points.front().Y, c.Y1) << c.Name;
            EXPECT_EQ(d.Points.back().X, c.X2) << c.Name;
            EXPECT_EQ(d.Points.back().Y, c.Y2) << c.Name;
        }
    }
}

// The shapes stay inside their rectangles: an ellipse of (10, 20)-(50, 60) reaches
// all four sides and no further.
TEST(MetafilePlayerTest, EllipseFillsItsRectangle) {
    RawMetafile m;
    m.Add(MetaEllipse, {60, 50, 20, 10});
    const platform::RecordingSurface s = Play(m.Bytes());
    ASSERT_EQ(s.Drawings.size(), 1u);
    int32_t l = 1000, t = 1000, r = -1000, b = -1000;
    for (const platform::SurfacePoint& p : s.Drawings[0].Points) {
        l = std::min(l, p.X), t = std::min(t, p.Y), r = std::max(r, p.X), b = std::max(b, p.Y);
    }
    EXPECT_EQ(l, 10);
    EXPECT_EQ(t, 20);
    EXPECT_EQ(r, 50);
    EXPECT_EQ(b, 60);
}

// Pens, brushes and fonts are found by their slot; a palette takes a slot too, so the
// pen made after it is object 1.
TEST(MetafilePlayerTest, ObjectsAreSelectedByTheirSlot) {
    RawMetafile m;
    m.Add(MetaCreatePalette, {0x300, 0});
    m.Add(MetaCreatePenIndirect, {0, 3, 0, RawMetafile::Lo(RedRef), RawMetafile::Hi(RedRef)});
    m.Add(MetaCreateBrushIndirect, {0, 0xFF00, 0x0000, 0});  // green, solid
    m.Add(MetaSelectObject, {1}).Add(MetaSelectObject, {2});
    m.Add(MetaRectangle, {10, 10, 0, 0});
    const platform::RecordingSurface s = Play(m.Bytes());
    ASSERT_EQ(s.Drawings.size(), 1u);
    EXPECT_EQ(s.Drawings[0].Color, Red);
    EXPECT_EQ(s.Drawings[0].PenWidth, 3);
    EXPECT_EQ(s.Drawings[0].BrushColor, 0x00FF00u);
    EXPECT_EQ(s.Drawings[0].Brush, platform::BrushStyle::Solid);
}

// A deleted object's slot is the lowest free one and takes the next creation; with the
// table full a creation is dropped and the objects in it stay.
TEST(MetafilePlayerTest, DeletedSlotIsReusedAndAFullTableDropsCreations) {
    RawMetafile m(2);
    m.Add(MetaCreatePalette, {0x300, 0});
    m.Add(MetaCreatePenIndirect, {0, 3, 0, RawMetafile::Lo(RedRef), RawMetafile::Hi(RedRef)});
    m.Add(MetaCreatePenIndirect, {0, 7, 0, 0, 0});  // the table is full: dropped
    m.Add(MetaSelectObject, {1});
    m.Add(MetaRectangle, {10, 10, 0, 0});
    m.Add(MetaDeleteObject, {0});
    m.Add(MetaCreatePenIndirect, {0, 5, 0, 0, 0});  // takes slot 0
    m.Add(MetaSelectObject, {0});
    m.Add(MetaRectangle, {10, 10, 0, 0});
    m.Add(MetaSelectObject, {1});
    m.Add(MetaRectangle, {10, 10, 0, 0});
    const platform::RecordingSurface s = Play(m.Bytes());
    ASSERT_EQ(s.Drawings.size(), 3u);
    EXPECT_EQ(s.Drawings[0].PenWidth, 3);
    EXPECT_EQ(s.Drawings[1].PenWidth, 5);
    EXPECT_EQ(s.Drawings[2].PenWidth, 3);
    EXPECT_EQ(s.Drawings[2].Color, Red);
}

TEST(MetafilePlayerTest, FontRecordGivesFaceHeightStyleAndTextColour) {
    RawMetafile m;
    // Height -20, bold (700), italic; face "Times".
    m.Add(MetaCreateFontIndirect, {RawMetafile::W(-20), 0, 0, 0, 700, 1, 0, 0, 0, 'T' | ('i' << 8), 'm' | ('e' << 8), 's'});
    m.Add(MetaSelectObject, {0});
    m.Add(MetaSetTextColor, {RawMetafile::Lo(RedRef), RawMetafile::Hi(RedRef)});
    m.Add(MetaTextOut, {1, 'A', 0, 0});
    const platform::RecordingSurface s = Play(m.Bytes());
    ASSERT_EQ(s.Drawings.size(), 1u);
    EXPECT_EQ(s.Drawings[0].Face, "Times");
    EXPECT_EQ(s.Drawings[0].Size, 20);
    EXPECT_EQ(s.Drawings[0].Style, 1 | 2);
    EXPECT_EQ(s.Drawings[0].Color, Red);
}

// The mapping: a window of 1000 x 500 logical units on a viewport of 100 x 50 pixels
// at origin (7, 9); the window origin shifts the picture.
TEST(MetafilePlayerTest, WindowAndViewportMapLogicalUnits) {
    RawMetafile m;
    m.Add(MetaSetWindowOrg, {100, 200});     // y 100, x 200
    m.Add(MetaSetWindowExt, {500, 1000});    // y 500, x 1000
    m.Add(MetaMoveTo, {100, 200}).Add(MetaLineTo, {600, 1200});
    TPlayFrame frame;
    frame.MapMode = MapAnisotropic;
    frame.OriginX = 7;
    frame.OriginY = 9;
    frame.ViewportWidth = 100;
    frame.ViewportHeight = 50;
    const platform::RecordingSurface s = Play(m.Bytes(), frame);
    ASSERT_EQ(s.Drawings.size(), 1u);
    EXPECT_EQ(s.Drawings[0].X1, 7);
    EXPECT_EQ(s.Drawings[0].Y1, 9);
    EXPECT_EQ(s.Drawings[0].X2, 107);
    EXPECT_EQ(s.Drawings[0].Y2, 59);
}

// The isotropic mode keeps one scale: the smaller of the two.
TEST(MetafilePlayerTest, IsotropicModeKeepsTheAspect) {
    RawMetafile m;
    m.Add(MetaSetMapMode, {MapIsotropic});
    m.Add(MetaSetWindowExt, {100, 100});
    m.Add(MetaSetViewportExt, {50, 200});
    m.Add(MetaMoveTo, {0, 0}).Add(MetaLineTo, {100, 100});
    const platform::RecordingSurface s = Play(m.Bytes());
    ASSERT_EQ(s.Drawings.size(), 1u);
    EXPECT_EQ(s.Drawings[0].X2, 50);
    EXPECT_EQ(s.Drawings[0].Y2, 50);
}

// In the metric modes y counts upwards: 254 units of 0.1 mm are one inch, 96 pixels.
TEST(MetafilePlayerTest, MetricModeCountsYUpwards) {
    RawMetafile m;
    m.Add(MetaSetMapMode, {MapLoMetric});
    m.Add(MetaMoveTo, {0, 0}).Add(MetaLineTo, {RawMetafile::W(-254), 254});
    const platform::RecordingSurface s = Play(m.Bytes());
    ASSERT_EQ(s.Drawings.size(), 1u);
    EXPECT_EQ(s.Drawings[0].X2, 96);
    EXPECT_EQ(s.Drawings[0].Y2, 96);
}

TEST(MetafilePlayerTest, RestoreBringsBackWhatSaveKept) {
    RawMetafile m;
    m.Add(MetaSaveDC, {});
    m.Add(MetaSetTextColor, {RawMetafile::Lo(RedRef), RawMetafile::Hi(RedRef)});
    m.Add(MetaSetWindowOrg, {10, 10});
    m.Add(MetaRestoreDC, {RawMetafile::W(-1)});
    m.Add(MetaTextOut, {1, 'A', 3, 4});
    // A restore with nothing saved changes nothing.
    m.Add(MetaRestoreDC, {RawMetafile::W(-1)});
    m.Add(MetaTextOut, {1, 'B', 3, 4});
    const platform::RecordingSurface s = Play(m.Bytes());
    ASSERT_EQ(s.Drawings.size(), 2u);
    for (const platform::RecordedDrawing& d : s.Drawings) {
        EXPECT_EQ(d.Color, 0u);
        EXPECT_EQ(d.X1, 4);
        EXPECT_EQ(d.Y1, 3);
    }
}

// A 2 x 2 24-bit bottom-up bitmap: its top-left pixel is the first of the second row
// stored; the destination rectangle is where the record says.
TEST(MetafilePlayerTest, StretchDibDrawsTheBitmap) {
    std::vector<uint16_t> w = {RawMetafile::Lo(0x00CC0020), RawMetafile::Hi(0x00CC0020), 0,
                               2, 2, 0, 0,       // source height, width, y, x
                               20, 40, 5, 3};    // destination height, width, y, x
    const uint16_t info[] = {40, 0, 2, 0, 2, 0, 1, 24, 0, 0, 16, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    w.insert(w.end(), std::begin(info), std::end(info));
    // Rows of 6 bytes padded to 8: bottom row blue, blue; top row red, white.
    const uint8_t rows[] = {0xFF, 0, 0, 0xFF, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0};
    for (std::size_t i = 0; i < sizeof rows; i += 2) w.push_back(static_cast<uint16_t>(rows[i] | (rows[i + 1] << 8)));
    RawMetafile m;
    m.Add(MetaStretchDib, w);
    const platform::RecordingSurface s = Play(m.Bytes());
    ASSERT_EQ(s.Drawings.size(), 1u);
    const platform::RecordedDrawing& d = s.Drawings[0];
    EXPECT_EQ(d.What, Kind::Bitmap);
    EXPECT_EQ(d.X1, 3);
    EXPECT_EQ(d.Y1, 5);
    EXPECT_EQ(d.X2, 43);
    EXPECT_EQ(d.Y2, 25);
    EXPECT_EQ(d.Size, 2);
    EXPECT_EQ(d.Style, 2);
    EXPECT_EQ(d.Color, Red);
}

// A bitmap whose rows would lie beyond the record, or one far too large, is skipped.
TEST(MetafilePlayerTest, BitmapLargerThanItsRecordIsSkipped) {
    for (uint16_t height : {uint16_t{9}, uint16_t{30000}}) {
        std::vector<uint16_t> w = {0x20, 0xCC, 0, height, 2, 0, 0, 20, 40, 5, 3};
        const uint16_t info[] = {40, 0, 2, 0, height, 0, 1, 24, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        w.insert(w.end(), std::begin(info), std::end(info));
        w.insert(w.end(), 8, 0);
        RawMetafile m;
        m.Add(MetaStretchDib, w);
        m.Add(MetaTextOut, {1, 'A', 0, 0});
        const platform::RecordingSurface s = Play(m.Bytes());
        ASSERT_EQ(s.Drawings.size(), 1u) << height;
        EXPECT_EQ(s.Drawings[0].What, Kind::Text) << height;
    }
}

// An unknown record is skipped by its size and the records after it still draw.
TEST(MetafilePlayerTest, UnknownRecordIsSkippedBySize) {
    RawMetafile m;
    m.Add(0x0999, {1, 2, 3, 4, 5});
    m.Add(MetaTextOut, {1, 'A', 3, 4});
    platform::RecordingSurface s;
    const TPlayResult r = PlayMetafile(m.Bytes(), {}, s);
    EXPECT_TRUE(r.Complete);
    EXPECT_EQ(r.Skipped, 1u);
    ASSERT_EQ(s.Drawings.size(), 1u);
    EXPECT_EQ(s.Drawings[0].Text, "A");
}

// Damaged streams: sizes beyond the bytes, a size that would never advance, counts
// beyond their record, text longer than its record. What comes before is drawn,
// nothing is read past the bytes, and the result says the picture was incomplete.
TEST(MetafilePlayerTest, DamagedRecordsNeverReadPastTheirBytes) {
    struct Damage {
        const char* Name;
        std::function<void(RawMetafile&)> Build;
        bool Complete;
    };
    const Damage cases[] = {
        {"size beyond the file", [](RawMetafile& m) { m.AddSized(MetaTextOut, 4000, {1, 'B', 0, 0}); }, false},
        {"size zero", [](RawMetafile& m) { m.AddSized(MetaTextOut, 0, {1, 'B', 0, 0}); }, false},
        {"polyline count beyond its record", [](RawMetafile& m) { m.Add(MetaPolyline, {500, 1, 2, 3, 4}); }, true},
        {"negative polygon count", [](RawMetafile& m) { m.Add(MetaPolygon, {RawMetafile::W(-3), 1, 2}); }, true},
        {"text longer than its record", [](RawMetafile& m) { m.Add(MetaTextOut, {900, 'B', 0, 0}); }, true},
        {"short rectangle", [](RawMetafile& m) { m.Add(MetaRectangle, {1}); }, true},
        {"polypolygon counts beyond the points", [](RawMetafile& m) { m.Add(MetaPolyPolygon, {2, 400, 400, 1, 1}); }, true},
        {"select of a slot that does not exist", [](RawMetafile& m) { m.Add(MetaSelectObject, {60000}); }, true},
    };
    for (const Damage& c : cases) {
        RawMetafile m;
        m.Add(MetaTextOut, {1, 'A', 3, 4});
        c.Build(m);
        platform::RecordingSurface s;
        const TPlayResult r = PlayMetafile(m.Bytes(), {}, s);
        EXPECT_EQ(r.Complete, c.Complete) << c.Name;
        ASSERT_FALSE(s.Drawings.empty()) << c.Name;
        EXPECT_EQ(s.Drawings.front().Text, "A") << c.Name;
        for (const platform::RecordedDrawing& d : s.Drawings) EXPECT_NE(d.Text, "B") << c.Name;
    }
}

// Every prefix of a valid stream, and the stream with each byte changed, plays without
// reading past its bytes (the sanitizer run of this test checks the reads).
TEST(MetafilePlayerTest, TruncatedAndAlteredStreamsPlaySafely) {
    RawMetafile m;
    RedPen(m);
    m.Add(MetaPolyline, {3, 1, 2, 10, 20, 30, 40});
    m.Add(MetaCreateFontIndirect, {RawMetafile::W(-20), 0, 0, 0, 700, 1, 0, 0, 0, 'T' | ('i' << 8)});
    m.Add(MetaTextOut, {2, 'H' | ('i' << 8), 7, 5});
    m.Add(MetaArc, {0, 20, 20, 40, 40, 40, 0, 0});
    const std::vector<uint8_t> bits = m.Bytes();
    for (std::size_t n = 0; n <= bits.size(); ++n) {
        platform::RecordingSurface s;
        const TPlayResult r = PlayMetafile(std::vector<uint8_t>(bits.begin(), bits.begin() + static_cast<long>(n)), {}, s);
        EXPECT_EQ(r.Complete, n == bits.size()) << n;
    }
    for (std::size_t i = 0; i < bits.size(); ++i) {
        for (uint8_t v : {uint8_t{0}, uint8_t{0x7F}, uint8_t{0xFF}}) {
            std::vector<uint8_t> altered = bits;
            altered[i] = v;
            platform::RecordingSurface s;
            PlayMetafile(altered, {}, s);
        }
    }
}

TEST(MetafilePlayerTest, PlaceableHeaderIsPassedOver) {
    RawMetafile m;
    m.Add(MetaTextOut, {1, 'A', 3, 4});
    std::vector<uint8_t> bits = {0xD7, 0xCD, 0xC6, 0x9A};
    bits.resize(22, 0);
    const std::vector<uint8_t> body = m.Bytes();
    bits.insert(bits.end(), body.begin(), body.end());
    const platform::RecordingSurface s = Play(bits);
    ASSERT_EQ(s.Drawings.size(), 1u);
    EXPECT_EQ(s.Drawings[0].Text, "A");
}

}  // namespace
}  // namespace qel::diagram
