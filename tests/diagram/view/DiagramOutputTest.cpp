// Diagram items copied and pasted inside the diagram, Fit to Screen, the page fit of a
// printout and the picture put on the clipboard.
#include <gtest/gtest.h>
#include "core/model/ModelStore.h"
#include "core/model/VariableTable.h"
#include "diagram/view/DiagramFit.h"
#include "diagram/view/DiagramItemClipboard.h"
#include "diagram/view/DiagramOutput.h"
#include "platform/PictureClipboard.h"
#include "platform/RecordingSurface.h"
#include "support/QelTest.h"

namespace qel::diagram {
namespace {

// Checks how diagram items and whole diagrams leave the window: as copies pasted back, scaled to
// the client area, fitted to a page, drawn as printed buttons and put on the clipboard as a
// picture. The fixture starts with no picture and no message, so the content is just what a test
// adds through its two helpers. Drawing is checked through a recording surface that keeps a list
// of the calls, and the clipboard is replaced by one that replays the picture onto such a surface.
class DiagramOutputTest : public test::QelTest {
protected:
    void SetUp() override {
        QelTest::SetUp();
        if (!MainModule) CreateMainModule();
        MakeMainModuleCurrent();
        t_ = AddVariable("T");
        d_.ShowsMessage = false;
        d_.Main.Picture.reset();
    }
    // Right and bottom stay NotMeasured, so the code under test has to find the text's size
    // itself. The returned reference holds only until the next text is added, as the vector may
    // then move its items; callers use it at once.
    TDiagramTextItem& AddText(uint8_t kind, int32_t var, int32_t left, int32_t top) {
        TDiagramTextItem t;
        t.Kind = kind;
        t.VarIndex = static_cast<int16_t>(var);
        t.Text = kind == ItemStatic ? "Pump" : "20";
        t.Bounds = {static_cast<int16_t>(left), static_cast<int16_t>(top), NotMeasured, NotMeasured};
        d_.TextItems.push_back(t);
        return d_.TextItems.back();
    }
    // Takes full-width integers and lets SetSmallRect store them in the object's small rectangle.
    // As with the texts, the reference is good only until the next box is added.
    TDrawObject& AddBox(int32_t l, int32_t t, int32_t r, int32_t b) {
        TDrawObject o;
        o.Kind = DrawRectangle;
        SetSmallRect(o.Bounds, l, t, r, b);
        d_.Objects.push_back(o);
        return d_.Objects.back();
    }
    TDiagramModel d_;
    int32_t t_ = 0;
};

TEST_F(DiagramOutputTest, PastedTextsLandLowerEachTimeAndFindTheirVariablesByName) {
    // Only the input item is selected, so the static text below it must not reach the copies.
    AddText(ItemInput, t_, 40, 100).Selected = 1;
    AddText(ItemStatic, 0, 40, 200);
    TDiagramItemCopies copies;
    ASSERT_TRUE(CopySelectedItems(d_, 0, false, copies));
    // Copying clears the selection of the source items.
    EXPECT_EQ(d_.TextItems[0].Selected, 0);
    EXPECT_EQ(copies.VarNames, (std::vector<std::string>{"T"}));
    // The variable moved to another index meanwhile: the paste follows its name.
    ASSERT_TRUE(PasteItems(d_, 1, copies));
    ASSERT_TRUE(PasteItems(d_, 1, copies));
    ASSERT_EQ(d_.TextItems.size(), 4u);
    // The step is 16 units a paste, counted from the original at 100: first 116, then 132. The
    // copies carry the position on, so repeated pastes do not cover each other.
    EXPECT_EQ(d_.TextItems[2].Bounds.Top, 116);
    EXPECT_EQ(d_.TextItems[3].Bounds.Top, 132);
    EXPECT_EQ(d_.TextItems[2].WindowNumber, 1);
    EXPECT_EQ(d_.TextItems[2].VarIndex, t_);
    // A variable no longer in the model: a static text of its name.
    copies.VarNames[0] = "GONE";
    // The name in the copies decides, not the index stored with the item: with no variable called
    // GONE the input turns into a static text, with question marks after the name.
    ASSERT_TRUE(PasteItems(d_, 0, copies));
    EXPECT_EQ(d_.TextItems[4].Kind, ItemStatic);
    EXPECT_EQ(d_.TextItems[4].Text, "GONE????");
}

TEST_F(DiagramOutputTest, CutRemovesTheSelectionAndObjectCopiesTakePrecedence) {
    AddBox(10, 10, 50, 40).Selected = 1;
    AddText(ItemStatic, 0, 40, 100).Selected = 1;
    AddText(ItemStatic, 0, 40, 130);
    TDiagramItemCopies copies;
    // The third argument makes it a cut: the selected box and text are removed, and the unselected
    // text at 130 stays.
    ASSERT_TRUE(CopySelectedItems(d_, 0, true, copies));
    EXPECT_TRUE(d_.Objects.empty());
    ASSERT_EQ(d_.TextItems.size(), 1u);
    EXPECT_EQ(d_.TextItems[0].Bounds.Top, 130);
    EXPECT_FALSE(CopySelectedItems(d_, 0, false, copies));  // nothing selected: the copies stay
    ASSERT_TRUE(PasteItems(d_, 0, copies));
    ASSERT_EQ(d_.Objects.size(), 1u);
    // A pasted object lands 10 units lower than its original at 10.
    EXPECT_EQ(d_.Objects[0].Bounds.Top, 20);
    EXPECT_EQ(d_.TextItems.size(), 1u);  // objects only
}

TEST_F(DiagramOutputTest, FitToScreenFillsTheWindowFromItsCorner) {
    AddText(ItemStatic, 0, 100, 50).FontSize = 10;
    AddBox(100, 50, 300, 150);
    d_.Main.Calculate.Visible = true;
    d_.Main.Calculate.Bounds = {200, 100, 260, 125};
    // Content 200 x 100 in a 415 x 215 client area: twice the size.
    ASSERT_TRUE(FitToScreen(d_, 0, {100, 50, 300, 150}, 415, 215, false));
    EXPECT_EQ(d_.TextItems[0].Bounds.Left, 0);
    EXPECT_EQ(d_.TextItems[0].Bounds.Top, 0);
    EXPECT_EQ(d_.TextItems[0].FontSize, 20);
    // Each edge is taken from the content's corner at 100, 50 and doubled: (300 - 100) * 2 = 400
    // and (150 - 50) * 2 = 200.
    EXPECT_EQ(d_.Objects[0].Bounds, (TSmallRect{0, 0, 400, 200}));
    // The Calculate button keeps its place and size; only texts and objects were scaled here.
    EXPECT_EQ(d_.Main.Calculate.Bounds, (TSmallRect{200, 100, 260, 125}));
    // Content without width gives no scale to compute, so the call refuses it and returns false.
    EXPECT_FALSE(FitToScreen(d_, 0, {0, 0, 0, 40}, 415, 215, false));
}

TEST_F(DiagramOutputTest, WithCtrlOnlyThePictureIsScaled) {
    AddText(ItemStatic, 0, 100, 50);
    d_.Main.Picture = TMetafilePicture{};
    d_.Main.Picture->XExt = 2540;
    d_.Main.Picture->YExt = 1270;
    d_.Main.PictureOriginX = 100;
    d_.Main.PictureOriginY = 50;
    // The last argument limits the work to the picture: its extents double and its origin goes to
    // 0, while the text stays at 100.
    ASSERT_TRUE(FitToScreen(d_, 0, {100, 50, 300, 150}, 415, 215, true));
    EXPECT_EQ(d_.Main.Picture->XExt, 5080);
    EXPECT_EQ(d_.Main.PictureOriginX, 0);
    EXPECT_EQ(d_.TextItems[0].Bounds.Left, 100);
}

TEST(DiagramPageFit, ALargeDiagramIsScaledDownAndASmallOneIsCentredAtItsNaturalSize) {
    // 600 dpi: 6.25 printer pixels a unit; a page 4800 wide with margins of 300.
    const TDiagramPageFit small = FitDiagramToPage({0, 0, 192, 96}, 600, 4800, 6600, 300, 300, 600, 120);
    // A unit is 1/96 inch, so 600 / 96 = 6.25. The 192 units become 1200 pixels, centred on 4800
    // with 1800 on either side.
    EXPECT_DOUBLE_EQ(small.Scale, 6.25);
    EXPECT_EQ(small.Left, (4800 - 1200) / 2);
    EXPECT_EQ(small.Top, 120);
    // 1000 units wide: 6250 pixels shrink to the 4200 between the margins.
    const TDiagramPageFit wide = FitDiagramToPage({0, 0, 1000, 100}, 600, 4800, 6600, 300, 300, 600, 120);
    // The natural scale 6.25 would need 6250 pixels, so it drops to 4200 / 1000 = 4.2 and the
    // drawing starts at the left margin.
    EXPECT_NEAR(wide.Scale * 1000, 4200, 1e-9);
    EXPECT_EQ(wide.Left, 300);
    // Tall: the page height less 1.2 inches.
    const TDiagramPageFit tall = FitDiagramToPage({0, 0, 100, 2000}, 600, 4800, 6600, 300, 300, 600, 120);
    // At natural size 2000 units would take 12500 pixels. The limit is 6600 - 1.2 * 600 = 5880, a
    // scale of 2.94.
    EXPECT_NEAR(tall.Scale * 2000, 6600 - 720, 1e-9);
}

// A printed button shows the picture its window's button shows, in the square at its
// left, with the caption centred in the room beside it; a button without a picture
// centres its caption across the whole button.
TEST(DiagramPrintedButton, ShowsItsPictureAndCentresTheCaptionBesideIt) {
    TFormButton calculate, bare;
    bare.GlyphEmpty = true;
    TPlotButton plot, print;
    plot.ButtonKind = ButtonPlot;
    plot.GlyphIndex = 3;
    print.ButtonKind = ButtonPrint;
    EXPECT_EQ(CalculateGlyph(calculate), TButtonGlyph::Calculate);
    // GlyphEmpty wins over the kind of button: a help button marked so prints without a picture.
    EXPECT_EQ(HelpGlyph(bare), TButtonGlyph::None);
    EXPECT_EQ(ButtonGlyph(plot), TButtonGlyph::Plot);
    EXPECT_EQ(ButtonGlyph(print), TButtonGlyph::Print);
    const TSmallRect b{10, 20, 130, 45};
    for (const TButtonGlyph glyph : {TButtonGlyph::Calculate, TButtonGlyph::Help, TButtonGlyph::Plot,
                                     TButtonGlyph::Link, TButtonGlyph::Print, TButtonGlyph::None}) {
        // A fresh surface for each glyph keeps the drawings of one button out of the counts of the
        // next.
        platform::RecordingSurface s;
        DrawPrintedButton(s, b, "Run", glyph);
        const int32_t glyphLeft = b.Left + ButtonGlyphInset, glyphTop = b.Top + ButtonGlyphInset;
        int32_t inSquare = 0, outside = 0;
        const platform::RecordedDrawing* caption = nullptr;
        for (const platform::RecordedDrawing& r : s.Drawings) {
            if (r.What == platform::RecordedDrawing::Kind::Text && r.Text == "Run") {
                caption = &r;
                continue;
            }
            // The rounded rectangle is the button's own frame, which is wider than the glyph
            // square and would otherwise count as outside.
            if (r.What == platform::RecordedDrawing::Kind::Rectangle && r.Corner > 0) continue;  // the button
            auto in = [&](int32_t x, int32_t y) {
                return x >= glyphLeft && y >= glyphTop && x <= glyphLeft + ButtonGlyphSide && y <= glyphTop + ButtonGlyphSide;
            };
            // A drawing with points is inside only if they all are; one without points is judged
            // by its first corner alone.
            bool within = r.Points.empty() ? in(r.X1, r.Y1) : true;
            for (const platform::SurfacePoint& p : r.Points) within = within && in(p.X, p.Y);
            (within ? inSquare : outside) += 1;
        }
        const int gi = static_cast<int>(glyph);
        EXPECT_EQ(outside, 0) << gi;
        EXPECT_EQ(inSquare > 0, glyph != TButtonGlyph::None) << gi;
        ASSERT_NE(caption, nullptr) << gi;
        // The caption's room begins at the right side of the glyph square, or at the button's left
        // edge when there is no glyph.
        const int32_t room = glyph == TButtonGlyph::None ? b.Left : glyphLeft + ButtonGlyphSide;
        EXPECT_EQ(caption->X1, room + (b.Right - room - s.TextWidth("Run")) / 2) << gi;
    }
}

class RecordingPictureClipboard : public platform::PictureClipboard {
public:
    // Draws the picture at once into the recording, after clearing the previous one, so that a
    // test sees only the latest copy.
    bool SetPicture(const platform::ClipboardPicture& picture) override {
        width = picture.Width;
        height = picture.Height;
        drawings.Drawings.clear();
        picture.Draw(drawings);
        return true;
    }
    int32_t width = 0, height = 0;
    platform::RecordingSurface drawings;
};

TEST_F(DiagramOutputTest, CopyDiagramPutsThePictureOnTheClipboardAndCtrlLeavesTextsOut) {
    RecordingPictureClipboard clipboard;
    platform::InstallPictureClipboard(&clipboard);
    // The last argument says whether texts are included; false stands for the Ctrl case.
    ASSERT_TRUE(CopyDiagramPicture(d_, 0, 400, 300, true));
    EXPECT_EQ(clipboard.width, 20);  // an empty diagram
    EXPECT_EQ(clipboard.height, 20);
    AddBox(50, 40, 150, 90);
    AddText(ItemStatic, 0, 60, 100);
    ASSERT_TRUE(CopyDiagramPicture(d_, 0, 400, 300, true));
    bool text = false;
    for (const auto& r : clipboard.drawings.Drawings) text = text || r.What == platform::RecordedDrawing::Kind::Text;
    EXPECT_TRUE(text);
    // The box alone is 100 units wide, from 50 to 150.
    EXPECT_GT(clipboard.width, 100);
    ASSERT_TRUE(CopyDiagramPicture(d_, 0, 400, 300, false));
    text = false;
    bool box = false;
    for (const auto& r : clipboard.drawings.Drawings) {
        text = text || r.What == platform::RecordedDrawing::Kind::Text;
        // The box stood at 50, 40 in the diagram and is recorded at 0, 0, so the picture is
        // shifted by the corner of its content.
        if (r.What == platform::RecordedDrawing::Kind::Rectangle) box = r.X1 == 0 && r.Y1 == 0;
    }
    EXPECT_FALSE(text);
    EXPECT_TRUE(box);  // the content begins at the picture's corner
    // The installed pointer refers to a local of this test, so it is taken out before that local
    // goes.
    platform::InstallPictureClipboard(nullptr);
}

}  // namespace
}  // namespace qel::diagram
