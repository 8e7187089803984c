#include <gtest/gtest.h>
#include "core/errors/ErrorState.h"
#include "core/errors/MessageIds.h"
#include "diagram/picture/MetafilePlayer.h"
#include "diagram/picture/MetafileScan.h"
#include "diagram/picture/MetafileWriter.h"
#include "platform/RecordingSurface.h"

namespace qel::diagram {
namespace {

using Kind = platform::RecordedDrawing::Kind;

// The empty diagram's picture: the three help lines 20 units apart at x 5, in the
// text mapping with extents 280 x 60, and a metafile that ends properly.
TEST(MetafileWriterTest, PlaceholderShowsTheThreeHelpLines) {
    const TMetafilePicture p = MakePlaceholderPicture();
    EXPECT_EQ(p.MapMode, MapText);
    EXPECT_EQ(p.XExt, 280);
    EXPECT_EQ(p.YExt, 60);
    platform::RecordingSurface s;
    TPicturePlacement placement;
    const TPlayResult r = PlayMetafile(p.Bits, FrameForPicture(p, placement, 0, 0), s);
    EXPECT_TRUE(r.Complete);
    EXPECT_EQ(r.Skipped, 0u);
    std::vector<platform::RecordedDrawing> texts;
    for (const platform::RecordedDrawing& d : s.Drawings)
        if (d.What == Kind::Text) texts.push_back(d);
    ASSERT_EQ(texts.size(), 3u);
    const int32_t ids[] = {MsgDiagramHelpLine1, MsgDiagramHelpLine2, MsgDiagramHelpLine3};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(texts[static_cast<std::size_t>(i)].Text, LoadMessageText(ids[i]));
        EXPECT_EQ(texts[static_cast<std::size_t>(i)].X1, 5);
        EXPECT_EQ(texts[static_cast<std::size_t>(i)].Y1, 20 * i);
    }
    // The header's size field counts every word, so the end record is where it says.
    const uint32_t words = p.Bits[6] | (p.Bits[7] << 8) | (p.Bits[8] << 16) | (p.Bits[9] << 24);
    EXPECT_EQ(static_cast<std::size_t>(words) * 2, p.Bits.size());
}

// A plain image becomes one bitmap record that plays at the image's pixel size once
// the stored extents are placed on a window.
TEST(MetafileWriterTest, WrappedImagePlaysAtItsPixelSize) {
    TDibPixels image;
    image.Width = 3;
    image.Height = 2;
    image.Pixels = {0xFF0000, 0x00FF00, 0x0000FF, 0x111111, 0x222222, 0x333333};
    TMetafilePicture p = WrapImageAsPicture(image);
    const TMetafileScan scan = ScanMetafile(p.Bits);
    ASSERT_TRUE(scan.Complete);
    const TPicturePlacement placement = PlacePicture(p, 800, 600);
    EXPECT_EQ(placement.Width, 3);
    EXPECT_EQ(placement.Height, 2);
    platform::RecordingSurface s;
    PlayMetafile(p.Bits, FrameForPicture(p, placement, 10, 20), s);
    ASSERT_EQ(s.Drawings.size(), 1u);
    const platform::RecordedDrawing& d = s.Drawings[0];
    EXPECT_EQ(d.What, Kind::Bitmap);
    EXPECT_EQ(d.X1, 10);
    EXPECT_EQ(d.Y1, 20);
    EXPECT_EQ(d.X2, 13);
    EXPECT_EQ(d.Y2, 22);
    EXPECT_EQ(d.Size, 3);
    EXPECT_EQ(d.Style, 2);
    EXPECT_EQ(d.Color, 0xFF0000u);
}

// Where a stored picture plays: extents in 0.01 mm of 2540 x 1270 give 100 x 50
// units; an x extent of 0 fills the client area less 20 units each way (and the
// header takes the extents that gives); the text mode keeps the header's own size.
TEST(MetafileWriterTest, PicturePlacementByHeader) {
    struct Case {
        int16_t Mode, X, Y;
        int32_t Width, Height;
    };
    const Case cases[] = {
        {MapAnisotropic, 2540, 1270, 100, 50},
        {MapIsotropic, 2540, 1270, 100, 50},
        {MapAnisotropic, 0, 0, 780, 580},
        {MapAnisotropic, -100, -50, 800, 400},
        {MapText, 280, 60, 280, 60},
    };
    for (const Case& c : cases) {
        TMetafilePicture p;
        p.MapMode = c.Mode;
        p.XExt = c.X;
        p.YExt = c.Y;
        const TPicturePlacement placement = PlacePicture(p, 800, 600);
        EXPECT_EQ(placement.Width, c.Width) << c.Mode << " " << c.X;
        EXPECT_EQ(placement.Height, c.Height) << c.Mode << " " << c.X;
        if (c.X == 0) {
            EXPECT_EQ(p.XExt, 19812);  // 780 units of 25.4 hundredths of a millimetre
            EXPECT_EQ(p.YExt, 14732);
        }
    }
}

TEST(MetafileWriterTest, StoredPictureRoundTripsAndRefusesShortSizes) {
    TMetafilePicture p = MakePlaceholderPicture();
    p.Reserved = 0x1234;
    ByteWriter w;
    EncodePicture(w, p);
    ByteReader r(w.Data());
    TMetafilePicture back;
    ASSERT_TRUE(DecodePicture(r, back));
    EXPECT_EQ(back, p);
    EXPECT_EQ(r.Remaining(), 0u);
    // The size field one byte beyond what follows.
    std::vector<uint8_t> cut = w.Data();
    cut.pop_back();
    ByteReader r2(cut);
    EXPECT_FALSE(DecodePicture(r2, back));
}

}  // namespace
}  // namespace qel::diagram
