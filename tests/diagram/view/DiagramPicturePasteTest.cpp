// Paste Diagram from a scripted clipboard: what becomes the stored picture (a metafile
// byte for byte, an image wrapped), the question about the text items, an unreadable
// clipboard that changes nothing, the choice between items and picture, the Undo of a
// paste, and a document that holds the pasted picture unchanged through save and read.
#include <gtest/gtest.h>
#include "core/base/ModelEvents.h"
#include "core/base/RunState.h"
#include "core/errors/ErrorState.h"
#include "core/errors/MessageIds.h"
#include "diagram/model/DiagramSectionCodec.h"
#include "diagram/picture/MetafileRecords.h"
#include "diagram/picture/MetafileScan.h"
#include "diagram/picture/MetafileWriter.h"
#include "diagram/picture/MetafileFixture.h"
#include "diagram/view/DiagramPicturePaste.h"
#include "diagram/view/DiagramUndo.h"
#include "support/QelTest.h"

namespace qel::diagram {
namespace {

using test::RawMetafile;

// The clipboard a test fills; every read is counted.
class ScriptedPictureClipboard : public platform::PictureClipboard {
public:
    bool SetPicture(const platform::ClipboardPicture&) override { return false; }
    void Clear() override { offered.reset(); }
    bool HasPicture() override { return offered.has_value(); }
    std::optional<platform::PastablePicture> GetPicture(int32_t maxSide) override {
        ++reads;
        lastMaxSide = maxSide;
        return offered;
    }
    std::optional<platform::PastablePicture> offered;
    int reads = 0;
    int32_t lastMaxSide = 0;
};

platform::PastablePicture OfferedMetafile(std::vector<uint8_t> bits) {
    platform::PastablePicture p;
    p.Metafile = std::move(bits);
    return p;
}

// A placeable header: bounds (0, 0, right, bottom) in units of 1/inch inch.
std::vector<uint8_t> Placeable(int16_t right, int16_t bottom, uint16_t inch, const std::vector<uint8_t>& metafile) {
    std::vector<uint8_t> out;
    auto word = [&](uint16_t v) {
        out.push_back(static_cast<uint8_t>(v));
        out.push_back(static_cast<uint8_t>(v >> 8));
    };
    word(static_cast<uint16_t>(PlaceableKey));
    word(static_cast<uint16_t>(PlaceableKey >> 16));
    word(0);
    for (int16_t v : {int16_t{0}, int16_t{0}, right, bottom}) word(static_cast<uint16_t>(v));
    word(inch);
    word(0);
    word(0);
    word(0);  // checksum: not checked
    out.insert(out.end(), metafile.begin(), metafile.end());
    return out;
}

std::vector<uint8_t> LineMetafile() {
    return RawMetafile().Add(MetaSetWindowExt, {100, 300}).Add(MetaLineTo, {50, 80}).Bytes();
}

TEST(DiagramPicturePaste, WhatTheClipboardOffersBecomesTheStoredPicture) {
    const std::vector<uint8_t> line = LineMetafile();
    const std::vector<uint8_t> noExtent = RawMetafile().Add(MetaLineTo, {5, 5}).Bytes();
    struct Case {
        const char* name;
        platform::PastablePicture offered;
        bool taken;
        int16_t xExt, yExt;              // of the picture taken
        std::vector<uint8_t> bits;       // the stored bits, when taken
    };
    platform::PastablePicture image;
    image.Width = 3;
    image.Height = 2;
    image.Pixels = {0xFF0000, 0x00FF00, 0x0000FF, 0, 0xFFFFFF, 0x808080};
    platform::PastablePicture shortImage = image;
    shortImage.Pixels.pop_back();
    platform::PastablePicture hugeImage;
    hugeImage.Width = MostPastedImageSide + 1;
    hugeImage.Height = 1;
    hugeImage.Pixels.assign(static_cast<std::size_t>(hugeImage.Width), 0);
    std::vector<uint8_t> cut = line;
    cut.resize(cut.size() - 6);  // no end record
    const Case cases[] = {
        // Two inches by one at 1440 to the inch: 5080 x 2540 hundredths of a millimetre.
        {"placeable", OfferedMetafile(Placeable(2880, 1440, 1440, line)), true, 5080, 2540, line},
        // Bounds too large for 16 bits keep their ratio.
        {"placeable, huge", OfferedMetafile(Placeable(32000, 16000, 100, line)), true, 32767, 16383, line},
        {"plain, window extent", OfferedMetafile(line), true, -300, -100, line},
        {"plain, no extent", OfferedMetafile(noExtent), true, 0, 0, noExtent},
        {"no end record", OfferedMetafile(cut), false, 0, 0, {}},
        {"not a metafile", OfferedMetafile({1, 2, 3, 4, 5, 6, 7, 8}), false, 0, 0, {}},
        {"placeable header only", OfferedMetafile(Placeable(10, 10, 1440, {})), false, 0, 0, {}},
        {"image", image, true, 76, 51, {}},
        {"image missing pixels", shortImage, false, 0, 0, {}},
        {"image beyond the stored extents", hugeImage, false, 0, 0, {}},
        {"nothing", platform::PastablePicture{}, false, 0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<TMetafilePicture> p = PictureFromClipboard(c.offered);
        ASSERT_EQ(p.has_value(), c.taken);
        if (!p) continue;
        EXPECT_EQ(p->MapMode, MapAnisotropic);
        EXPECT_EQ(p->XExt, c.xExt);
        EXPECT_EQ(p->YExt, c.yExt);
        if (!c.bits.empty()) {
            EXPECT_EQ(p->Bits, c.bits);
        }
    }
    // The wrapped image draws its pixels through one bitmap record.
    const std::optional<TMetafilePicture> wrapped = PictureFromClipboard(image);
    ASSERT_TRUE(wrapped);
    const TMetafileScan scan = ScanMetafile(wrapped->Bits);
    ASSERT_TRUE(scan.Complete);
    int bitmaps = 0;
    for (const TMetafileRecord& r : scan.Records) bitmaps += r.Function == MetaStretchDib;
    EXPECT_EQ(bitmaps, 1);
}

TEST(DiagramPicturePaste, PasteTakesObjectsUnlessAPictureIsOfferedThenThePictureThenTexts) {
    TDiagramItemCopies none, texts, objects, both;
    texts.Texts.emplace_back();
    objects.Objects.emplace_back();
    both.Texts.emplace_back();
    both.Objects.emplace_back();
    struct Case {
        const TDiagramItemCopies* copies;
        bool picture;
        DiagramPaste expected;
    };
    const Case cases[] = {
        {&none, false, DiagramPaste::Nothing},   {&none, true, DiagramPaste::Picture},
        {&texts, false, DiagramPaste::Items},    {&texts, true, DiagramPaste::Picture},
        {&objects, false, DiagramPaste::Items},  {&objects, true, DiagramPaste::Picture},
        {&both, false, DiagramPaste::Items},     {&both, true, DiagramPaste::Picture},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChooseDiagramPaste(*c.copies, c.picture), c.expected)
            << c.copies->Texts.size() << " texts, " << c.copies->Objects.size() << " objects, picture " << c.picture;
}

class DiagramPicturePasteTest : public ::qel::test::QelTest {
protected:
    void SetUp() override {
        QelTest::SetUp();
        platform::InstallPictureClipboard(&clipboard_);
        Fresh();
    }
    // The main diagram with one static text and its placeholder picture.
    void Fresh() {
        d_.Reset();
        TDiagramTextItem t;
        t.Text = "Pump";
        d_.TextItems.push_back(t);
        oldPicture_ = d_.Main.Picture;
        Distributable = 0;
    }
    void TearDown() override {
        platform::InstallPictureClipboard(nullptr);
        Distributable = 0;
        QelTest::TearDown();
    }
    void AddHotArea() {
        THotArea a;
        a.Name = "Valve";
        a.Bounds = {10, 10, 60, 60};
        a.Window.WindowNumber = 1;
        a.Window.Picture = MakePlaceholderPicture();
        d_.HotAreas.push_back(a);
    }
    ScriptedPictureClipboard clipboard_;
    TDiagramModel d_;
    std::optional<TMetafilePicture> oldPicture_;
};

// Keep existing text items? Yes keeps them, No removes them, Cancel pastes nothing;
// only the main window without hot areas asks.
TEST_F(DiagramPicturePasteTest, TheQuestionAboutTextItemsDecidesWhatStays) {
    const std::vector<uint8_t> line = LineMetafile();
    struct Case {
        const char* name;
        int32_t window;
        bool hotArea;
        int32_t answer;  // 0: no question expected
        PicturePasteResult result;
        std::size_t items;
    };
    const Case cases[] = {
        {"Yes", 0, false, platform::mrYes, PicturePasteResult::Pasted, 1},
        {"No", 0, false, platform::mrNo, PicturePasteResult::Pasted, 0},
        {"Cancel", 0, false, platform::mrCancel, PicturePasteResult::Cancelled, 1},
        {"main window with a hot area", 0, true, 0, PicturePasteResult::Pasted, 1},
        {"child window", 1, true, 0, PicturePasteResult::Pasted, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        if (c.hotArea) AddHotArea();
        clipboard_.offered = OfferedMetafile(line);
        platform_.shownBoxes.clear();
        if (c.answer) platform_.answers.push_back(c.answer);
        DocumentSaved = 1;
        EXPECT_EQ(PasteDiagramPicture(d_, c.window), c.result);
        ASSERT_EQ(platform_.shownBoxes.size(), c.answer ? 1u : 0u);
        if (c.answer) {
            EXPECT_EQ(platform_.shownBoxes[0].text, LoadMessageText(MsgKeepTextItems));
            EXPECT_EQ(platform_.shownBoxes[0].buttons, platform::MessageButtons::YesNoCancel);
        }
        EXPECT_EQ(d_.TextItems.size(), c.items);
        const TDiagramWindow& w = *d_.Window(c.window);
        if (c.result == PicturePasteResult::Pasted) {
            ASSERT_TRUE(w.Picture);
            EXPECT_EQ(w.Picture->Bits, line);
            EXPECT_EQ(d_.ShowsMessage, c.window != 0);
            EXPECT_EQ(DocumentSaved, 0);
            EXPECT_EQ(clipboard_.lastMaxSide, MostPastedImageSide);
        } else {
            EXPECT_EQ(w.Picture, oldPicture_);
            EXPECT_EQ(DocumentSaved, 1);
        }
    }
}

// The clipboard's picture is read before anything goes: an unreadable one is reported
// and the old picture, the items and the question all stay as they were.
TEST_F(DiagramPicturePasteTest, AnUnreadableClipboardIsReportedAndChangesNothing) {
    std::vector<uint8_t> cut = LineMetafile();
    cut.resize(cut.size() - 6);
    for (const std::optional<platform::PastablePicture>& offered :
         {std::optional<platform::PastablePicture>{}, std::optional(OfferedMetafile(cut))}) {
        clipboard_.offered = offered;
        platform_.shownBoxes.clear();
        const TDiagramModel before = d_;
        EXPECT_EQ(PasteDiagramPicture(d_, 0), PicturePasteResult::Unreadable);
        ASSERT_EQ(platform_.shownBoxes.size(), 1u);  // the error only: 443 is not asked
        EXPECT_EQ(platform_.shownBoxes[0].text, LoadMessageText(ErrNoPastablePicture));
        EXPECT_EQ(d_, before);
    }
    // In a distributable program the clipboard is not even read.
    Distributable = 1;
    clipboard_.offered = OfferedMetafile(LineMetafile());
    clipboard_.reads = 0;
    EXPECT_FALSE(ClipboardOffersDiagramPicture());
    EXPECT_EQ(PasteDiagramPicture(d_, 0), PicturePasteResult::Unreadable);
    EXPECT_EQ(clipboard_.reads, 0);
}

// The pasted metafile is what the document holds, and saving, reading and saving
// again gives the same bytes.
TEST_F(DiagramPicturePasteTest, APastedPictureIsSavedByteForByte) {
    const std::vector<uint8_t> line = LineMetafile();
    for (const platform::PastablePicture& offered : {OfferedMetafile(Placeable(2880, 1440, 1440, line)),
                                                     [] {
                                                         platform::PastablePicture p;
                                                         p.Width = 2;
                                                         p.Height = 2;
                                                         p.Pixels = {0x102030, 0x405060, 0x708090, 0xA0B0C0};
                                                         return p;
                                                     }()}) {
        Fresh();
        clipboard_.offered = offered;
        platform_.answers.push_back(platform::mrYes);
        ASSERT_EQ(PasteDiagramPicture(d_, 0), PicturePasteResult::Pasted);
        ByteWriter first;
        EncodeDiagramSections(first, d_, [](int32_t) { return std::string(); });
        TDiagramModel back;
        ByteReader r(first.Data());
        TDiagramReadContext context;
        context.Version = 5.2131;
        TDiagramReadResult result = DecodeDiagramSection(r, back, context);
        ASSERT_TRUE(result.Damage.empty()) << result.Damage;
        ASSERT_TRUE(DecodeDropDownStrings(r, back, context, result));
        ASSERT_TRUE(DecodeDiagramObjects(r, back, context, result));
        ASSERT_TRUE(back.Main.Picture);
        EXPECT_EQ(*back.Main.Picture, *d_.Main.Picture);
        if (!offered.Metafile.empty()) {
            EXPECT_EQ(back.Main.Picture->Bits, line);
        }
        ByteWriter again;
        EncodeDiagramSections(again, back, [](int32_t) { return std::string(); });
        EXPECT_EQ(again.Data(), first.Data());
    }
}

// Undo of a paste puts back the old picture and the removed items; a second Undo
// pastes again; any other change since makes Undo unavailable.
TEST_F(DiagramPicturePasteTest, UndoExchangesThePasteWhileNothingElseChanged) {
    clipboard_.offered = OfferedMetafile(LineMetafile());
    platform_.answers.push_back(platform::mrNo);
    const TDiagramModel before = d_;
    ASSERT_EQ(PasteDiagramPicture(d_, 0), PicturePasteResult::Pasted);
    const TDiagramModel pasted = d_;
    TDiagramUndo undo;
    EXPECT_FALSE(undo.CanRestore(d_, 0));
    undo.Keep(0, before, d_);
    EXPECT_FALSE(undo.CanRestore(d_, 1));  // another window's Undo does not reach it
    ASSERT_TRUE(undo.Restore(d_, 0));
    EXPECT_EQ(d_, before);
    ASSERT_EQ(d_.TextItems.size(), 1u);
    ASSERT_TRUE(undo.Restore(d_, 0));
    EXPECT_EQ(d_, pasted);
    d_.TextItems.emplace_back();
    EXPECT_FALSE(undo.CanRestore(d_, 0));
    EXPECT_FALSE(undo.Restore(d_, 0));
    EXPECT_EQ(d_.TextItems.size(), 1u);
}

// The program's copy is forgotten with its document: a new or opened document equal to
// the pasted one offers no Undo.
TEST_F(DiagramPicturePasteTest, ANewDocumentForgetsTheUndoCopy) {
    clipboard_.offered = OfferedMetafile(LineMetafile());
    platform_.answers.push_back(platform::mrYes);
    const TDiagramModel before = d_;
    ASSERT_EQ(PasteDiagramPicture(d_, 0), PicturePasteResult::Pasted);
    DiagramUndo().Keep(0, before, d_);
    ASSERT_TRUE(DiagramUndo().CanRestore(d_, 0));
    RaiseModelEvent(ModelEvent::NewModel);
    EXPECT_FALSE(DiagramUndo().CanRestore(d_, 0));
}

}  // namespace
}  // namespace qel::diagram
