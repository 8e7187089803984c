/*
 * Checks how a diagram is written to bytes and read back, both as a whole and at single byte
 * offsets. Encode turns a model into a section and Decode reads its blocks back in file order, so
 * most tests start from SampleDiagram and inspect or alter its bytes. Other tests build sections
 * of older versions by hand, or overwrite fields to see where reading stops. The offsets used here
 * hold only for the record order and caption lengths of the sample.
 */
#include <gtest/gtest.h>
#include <functional>
#include "diagram/model/DiagramItemHead.h"
#include "diagram/model/DiagramSectionCodec.h"
#include "diagram/picture/MetafileWriter.h"
#include "support/QelTest.h"

namespace qel::diagram {
namespace {

class DiagramSectionCodecTest : public test::QelTest {};

// Lies above the highest version limit tested here, 5.15, so the decoder takes the stored colours
// and the newest layout.
constexpr double ThisVersion = 5.2131;

// Builds a diagram with a picture, form buttons, text items, a hot area with its child window,
// both button kinds and a drawn object. Other tests rely on its exact contents: a further item or
// string changes the expected record count, and a changed form caption moves the input's byte
// offset.
TDiagramModel SampleDiagram() {
    TDiagramModel d;
    d.Main.Picture = WrapImageAsPicture(TDibPixels{2, 1, {0x102030, 0x405060}});
    d.ShowsMessage = false;
    d.Main.Calculate.Visible = true;
    d.Main.Calculate.Bounds = {300, 10, 380, 35};
    d.Main.Calculate.Tag = 2;
    d.Main.ToolBar.Bounds = {15, 15, 60, 200};
    d.Save.Visible = true;
    d.Save.Bounds = {300, 40, 350, 65};
    TDiagramTextItem input;
    input.Kind = ItemInput;
    input.VarIndex = 2;
    input.Value = 3;
    input.Bounds = {20, 30, 120, 50};
    input.HasDropDown = true;
    // The index counts from zero, so 1 means the second string. Text below repeats that string
    // because the record stores only "1" and reading restores the text from the list; a different
    // Text would fail the round trip.
    input.ChoiceIndex = 1;
    input.DropDownStrings = {"R134a", "Ammonia//T=?;P=?", "Water"};
    input.Text = "Ammonia//T=?;P=?";
    input.TextColor = 0x0000FF;
    input.FillColor = 0xFFFFC0;
    TDiagramTextItem output;
    output.Kind = ItemOutput;
    output.VarIndex = 1;
    output.Text = "";
    output.WindowNumber = 1;
    TDiagramTextItem label;
    label.Text = "Pump";
    label.FontSize = 14;
    label.FontStyle = 3;
    d.TextItems = {input, output, label};
    THotArea area;
    area.Name = "Pump detail";
    area.Bounds = {10, 20, 110, 120};
    // The output item, the link button and the rectangle carry the same number, which ties them to
    // this child window.
    area.Window.WindowNumber = 1;
    area.Window.Place = {40, 50, 300, 250};
    area.Window.Calculate.Caption = "Calculate";
    area.Window.Help.Caption = "Help";
    area.Window.Help.HelpFile = "PUMP.TXT";
    area.Window.Help.Visible = true;
    area.Window.Picture = MakePlaceholderPicture();
    area.Window.PictureWord1 = 7;
    d.HotAreas = {area};
    TPlotButton plot;
    plot.Caption = "T-s plot";
    plot.Word1 = plot.Tag = 2;
    plot.LinkKind = -1;
    plot.Bounds = {5, 200, 80, 225};
    TPlotButton link;
    link.StoredKind = RecordLinkButton;
    link.ButtonKind = ButtonLink;
    link.LinkKind = 2;
    link.Caption = "Other model";
    link.Target = "OTHER.QEL";
    link.WindowNumber = 1;
    d.Buttons = {plot, link};
    TDrawObject object;
    object.Kind = DrawRectangle;
    object.DiagramWindow = 1;
    d.Objects = {object};
    return d;
}

// The callback names the picture file of a child window from its number, so window 1 gives
// PUMP_1.WMF. It depends on nothing else, which lets two encodings be compared byte for byte.
std::vector<uint8_t> Encode(const TDiagramModel& d) {
    ByteWriter w;
    EncodeDiagramSections(w, d, [](int32_t n) { return "PUMP_" + std::to_string(n) + ".WMF"; });
    return w.Data();
}

// Reads up to three blocks with one reader: the section, then the drop-down strings from version
// 4.42 on, then the drawn objects from 4.43 on. Each block starts where the one before ended, so
// after damage the rest is not attempted.
TDiagramReadResult Decode(const std::vector<uint8_t>& bytes, TDiagramModel& d, double version = ThisVersion) {
    ByteReader r(bytes);
    TDiagramReadContext c;
    c.Version = version;
    TDiagramReadResult result = DecodeDiagramSection(r, d, c);
    if (result.Damage.empty() && version >= 4.42) DecodeDropDownStrings(r, d, c, result);
    if (result.Damage.empty() && version >= 4.43) DecodeDiagramObjects(r, d, c, result);
    // An undamaged read must use up the bytes exactly; a remainder means that writer and reader
    // disagree about the length of some block.
    EXPECT_TRUE(!result.Damage.empty() || r.Remaining() == 0);
    return result;
}

// Written, read and written again: the same bytes, and the same diagram (the child
// window's picture comes from its file, which the document reader loads).
TEST_F(DiagramSectionCodecTest, SaveReadSaveIsByteIdentical) {
    const TDiagramModel d = SampleDiagram();
    const std::vector<uint8_t> first = Encode(d);
    TDiagramModel back;
    const TDiagramReadResult result = Decode(first, back);
    ASSERT_TRUE(result.Damage.empty()) << result.Damage;
    // The list is indexed by window number, so the file of child window 1 is entry 1 and the list
    // has two entries.
    ASSERT_EQ(result.PictureFiles.size(), 2u);
    EXPECT_EQ(result.PictureFiles[1], "PUMP_1.WMF");
    back.HotAreas[0].Window.Picture = d.HotAreas[0].Window.Picture;
    EXPECT_EQ(back, d);
    EXPECT_EQ(Encode(back), first);
}

// The records in their order: Calculate, Save, Load, the input with its three
// strings (text "1", 3 at bytes 65-66; each string record at left -100 with 65436,
// hidden and its length + 1), ...
TEST_F(DiagramSectionCodecTest, DropDownInputIsFollowedByItsStringRecords) {
    const std::vector<uint8_t> bytes = Encode(SampleDiagram());
    ByteReader r(bytes);
    TMetafilePicture picture;
    // The picture comes first and has no fixed length, so it must be decoded to bring the reader
    // to the record count.
    ASSERT_TRUE(DecodePicture(r, picture));
    const int16_t k = r.I16();
    // 3 form buttons, 3 items, 3 strings, a hot area and its picture, 2 buttons, 2 Help records.
    EXPECT_EQ(k, 15);
    // Reads one record: the head, a length byte and that many bytes of text. It moves the shared
    // reader on, so the calls must follow the order of the records.
    auto next = [&r](std::string& text) {
        TItemHead h;
        h.Read(r);
        const uint8_t n = r.U8();
        text.assign(n, '\0');
        r.Bytes(text.data(), n);
        return h;
    };
    std::string text;
    const uint8_t kinds[] = {RecordCalculate, RecordSave, RecordLoad};
    for (uint8_t kind : kinds) EXPECT_EQ(next(text).U8(0), kind);
    EXPECT_EQ(text, "Load");
    const TItemHead input = next(text);
    EXPECT_EQ(input.U8(0), ItemInput);
    EXPECT_EQ(text, "1");
    EXPECT_EQ(input.I16(65), 3);
    EXPECT_EQ(input.I16(3), 1);
    EXPECT_EQ(input.I32(27), 0xFFFFC0);
    EXPECT_EQ(input.I32(31), 0x0000FF);
    const char* strings[] = {"R134a", "Ammonia//T=?;P=?", "Water"};
    for (const char* s : strings) {
        const TItemHead h = next(text);
        EXPECT_EQ(h.I16(19), -100);
        // 65436 is 65536 - 100, the same 16 bits as the -100 above read without a sign.
        EXPECT_EQ(h.I32(27), 65436);
        EXPECT_EQ(h.U8(67), 1);
        // The length counts the closing zero, so "R134a" with 5 characters is stored as 6.
        EXPECT_EQ(h.I16(73), static_cast<int16_t>(std::string(s).size() + 1));
        EXPECT_EQ(text, std::string(s) + '\0');
    }
}

// Without a picture the section still holds the Calculate, Save, Load and Help records.
TEST_F(DiagramSectionCodecTest, DiagramWithoutPictureStillWritesTheFormButtons) {
    const TDiagramModel empty;
    const std::vector<uint8_t> bytes = Encode(empty);
    ByteReader r(bytes);
    // A 32-bit zero stands in the place of the picture, and the record count follows directly.
    EXPECT_EQ(r.I32(), 0);
    EXPECT_EQ(r.I16(), 4);
    TDiagramModel back;
    EXPECT_TRUE(Decode(bytes, back).Damage.empty());
    EXPECT_TRUE(back.ShowsMessage);
    EXPECT_EQ(back, empty);
}

// Hand-built sections of older versions: one text item with a colour index (before
// 5.15 the background is white and the text colour that of the index), no Calculate
// record before 4.81, zero-terminated texts before 4.202, drop-down strings named by
// number into the strings block before 4.815, and a hot area's host not read before 5.032.
TEST_F(DiagramSectionCodecTest, OlderVersionsAreConverted) {
    struct Case {
        double Version;
        bool CalcRecord, ShortStrings, StringsInBlock, HostRead;
    };
    const Case cases[] = {{4.5, false, true, true, false},
                          {4.82, true, true, false, false},
                          {5.1, true, true, false, true}};
    for (const Case& c : cases) {
        ByteWriter w;
        w.I32(0);
        // Writes one record with its text length at byte 73. The head is taken by value, so the
        // caller's copy keeps its own fields.
        auto text = [&](TItemHead h, const std::string& s) {
            h.SetI16(73, static_cast<int16_t>(s.size()));
            h.Write(w);
            if (c.ShortStrings) w.U8(static_cast<uint8_t>(s.size()));
            w.Bytes(s.data(), s.size());
        };
        // The item, the hot area and its picture make 3 records, and Calculate makes 4. Strings
        // stored as records add 2 more, so version 4.5 writes 3 and version 4.82 writes 6.
        w.I16(static_cast<int16_t>(c.CalcRecord ? 4 : 3) + (c.StringsInBlock ? 0 : 2));
        if (c.CalcRecord) {
            TItemHead calc;
            calc.SetU8(0, RecordCalculate);
            text(calc, "Go");
        }
        TItemHead item;
        item.SetU8(0, ItemInput);
        item.SetI16(1, 1);
        item.SetI16(3, 1);
        item.SetI32(5, 1);
        item.SetI16(39, 2);  // red
        // Green is stored in both colour fields, so a reader that used them instead of the index
        // would fail the white and red checks below.
        item.SetI32(27, 0x00FF00);
        item.SetI32(31, 0x00FF00);
        item.SetI16(65, c.StringsInBlock ? 0 : 2);
        text(item, c.StringsInBlock ? "2 1 " : "1");
        if (!c.StringsInBlock)
            for (const std::string s : {"Low", "High//Q=?"}) {
                TItemHead h;
                h.SetI16(73, static_cast<int16_t>(s.size() + 1));
                h.Write(w);
                w.U8(static_cast<uint8_t>(s.size() + 1));
                w.Bytes(s.data(), s.size());
                w.U8(0);
            }
        TItemHead area;
        area.SetI16(1, 5);
        area.SetI16(61, HotAreaRecordWindow);
        text(area, "Area");
        TItemHead picture;
        picture.SetI16(61, PictureRecordWindow);
        text(picture, "Area");
        const std::string block = "High//Q=?\r\nLow";
        // The block is preceded by its 32-bit length. Where the strings are records, it shrinks to
        // a single zero byte.
        w.I32(c.StringsInBlock ? static_cast<int32_t>(block.size()) : 1);
        if (c.StringsInBlock) w.Bytes(block.data(), block.size());
        else w.U8(0);
        // An object count of zero. Decode reads the objects block for all three versions, so
        // leaving this out would end the bytes too early.
        w.I16(0);
        TDiagramModel d;
        const TDiagramReadResult result = Decode(w.Data(), d, c.Version);
        ASSERT_TRUE(result.Damage.empty()) << c.Version << ": " << result.Damage;
        ASSERT_EQ(d.TextItems.size(), 1u) << c.Version;
        const TDiagramTextItem& t = d.TextItems[0];
        EXPECT_EQ(d.Main.Calculate.Caption, c.CalcRecord ? "Go" : "Calculate") << c.Version;
        EXPECT_EQ(t.FillColor, c.Version < 5.15 ? RGBWhite : 0x00FF00u) << c.Version;
        EXPECT_EQ(t.TextColor, c.Version < 5.15 ? 0x0000FFu : 0x00FF00u) << c.Version;  // red, stored as 0x00BBGGRR
        EXPECT_EQ(t.DropDownStrings, (std::vector<std::string>{"Low", "High//Q=?"})) << c.Version;
        EXPECT_EQ(t.Text, "High//Q=?") << c.Version;
        ASSERT_EQ(d.HotAreas.size(), 1u) << c.Version;
        // The record holds 5 in each case; when the version does not read it, the host stays 0.
        EXPECT_EQ(d.HotAreas[0].HostWindow, c.HostRead ? 5 : 0) << c.Version;
    }
}

// A drop-down string's names are converted to this program's separators.
TEST_F(DiagramSectionCodecTest, DirectivesAreConvertedToTheLocalSeparators) {
    TDiagramModel d = SampleDiagram();
    d.TextItems[0].DropDownStrings = {"Cold//T=?;P=?"};
    d.TextItems[0].ChoiceIndex = 0;
    const std::vector<uint8_t> bytes = Encode(d);
    ByteReader r(bytes);
    TDiagramReadContext c;
    c.Version = ThisVersion;
    // The callback edits the names in place, here turning "T=?;P=?" into "T=?:P=?". Decode passes
    // no callback, so this test fills its own context.
    c.ConvertDirective = [](std::string& names) {
        for (char& ch : names)
            if (ch == ';') ch = ':';
    };
    TDiagramModel back;
    ASSERT_TRUE(DecodeDiagramSection(r, back, c).Damage.empty());
    EXPECT_EQ(back.TextItems[0].DropDownStrings, std::vector<std::string>{"Cold//T=?:P=?"});
}

// Damaged sections: each stops with what was damaged, never reads past the bytes,
// and keeps the items read before the damage.
TEST_F(DiagramSectionCodecTest, DamagedLengthsStopTheSection) {
    const std::vector<uint8_t> good = Encode(SampleDiagram());
    ByteReader r(good);
    TMetafilePicture p;
    ASSERT_TRUE(DecodePicture(r, p));
    const std::size_t countAt = r.Position();
    // The records start after the 16-bit count. Each takes 75 bytes of head, a length byte and its
    // text, so the input lies 3 * 75 + 10 + 5 + 5 = 245 bytes further on.
    const std::size_t firstItem = countAt + 2;
    // The input item follows the three form-button records (captions of 9, 4 and 4).
    const std::size_t inputAt = firstItem + 3 * 75 + 10 + 5 + 5;
    struct Damage {
        const char* Name;
        std::function<void(std::vector<uint8_t>&)> Apply;
        std::size_t ItemsKept;
        bool FileCutShort;  // the damage is the file ending, not a field beyond its limit
    };
    // Stores the low byte first. The value is made unsigned before the shift, so -2 becomes the
    // bytes FE FF.
    auto setI16 = [](std::vector<uint8_t>& b, std::size_t at, int16_t v) {
        b[at] = static_cast<uint8_t>(v);
        b[at + 1] = static_cast<uint8_t>(static_cast<uint16_t>(v) >> 8);
    };
    // Bytes 12 to 15 hold the 32-bit picture size, which is why those cases set two halves. In the
    // last case the input record takes 77 bytes and its first string 82, so a cut at 200 falls
    // inside the second string. The input is then not kept, because its strings are incomplete.
    const Damage cases[] = {
        {"picture size beyond the file", [&](std::vector<uint8_t>& b) { setI16(b, 12, 0x7FFF); setI16(b, 14, 0x7FFF); }, 0, true},
        {"negative picture size", [&](std::vector<uint8_t>& b) { setI16(b, 12, -1); setI16(b, 14, -1); }, 0, false},
        {"more records than the file holds", [&](std::vector<uint8_t>& b) { setI16(b, countAt, 30000); }, 0, true},
        {"negative record count", [&](std::vector<uint8_t>& b) { setI16(b, countAt, -1); }, 0, false},
        {"text longer than its field", [&](std::vector<uint8_t>& b) { setI16(b, inputAt + 73, 400); }, 0, false},
        {"negative text length", [&](std::vector<uint8_t>& b) { setI16(b, inputAt + 73, -2); }, 0, false},
        {"more strings than records", [&](std::vector<uint8_t>& b) { setI16(b, inputAt + 65, 200); }, 0, false},
        {"the file ends inside the items", [&](std::vector<uint8_t>& b) { b.resize(inputAt + 200); }, 0, true},
    };
    for (const Damage& c : cases) {
        // Each case damages a fresh copy, so the faults do not add up.
        std::vector<uint8_t> bytes = good;
        c.Apply(bytes);
        TDiagramModel d;
        ByteReader reader(bytes);
        TDiagramReadContext context;
        context.Version = ThisVersion;
        const TDiagramReadResult result = DecodeDiagramSection(reader, d, context);
        EXPECT_FALSE(result.Damage.empty()) << c.Name;
        EXPECT_EQ(result.Truncated, c.FileCutShort) << c.Name;
        EXPECT_EQ(d.TextItems.size(), c.ItemsKept) << c.Name;
    }
}

// Any positive picture flag announces the picture; the section reads whole.
TEST_F(DiagramSectionCodecTest, AnyPositivePictureFlagReadsThePicture) {
    const std::vector<uint8_t> good = Encode(SampleDiagram());
    for (int16_t flag : {1, 16, 99}) {
        std::vector<uint8_t> bytes = good;
        // The flag is stored low byte first and these values fit in one byte, so the high byte can
        // stay as written.
        bytes[0] = static_cast<uint8_t>(flag);
        TDiagramModel d;
        const TDiagramReadResult result = Decode(bytes, d);
        EXPECT_TRUE(result.Damage.empty()) << flag << ": " << result.Damage;
        ASSERT_TRUE(d.Main.Picture.has_value()) << flag;
        EXPECT_FALSE(d.Main.Picture->Bits.empty()) << flag;
        // A full item count shows that the reader was still in step with the records after the
        // picture.
        EXPECT_EQ(d.TextItems.size(), SampleDiagram().TextItems.size()) << flag;
    }
}

// The name is the document's file name without folder and extension, in capitals, followed by the
// window number. Both kinds of slash end a folder, and a name without an extension is used whole.
TEST_F(DiagramSectionCodecTest, HotAreaPictureFileIsNamedAfterTheDocument) {
    EXPECT_EQ(HotAreaPictureName("/home/a/Pump.qel", 2), "PUMP_2.WMF");
    EXPECT_EQ(HotAreaPictureName("C:\\Models\\PUMP.QEL", 12), "PUMP_12.WMF");
    EXPECT_EQ(HotAreaPictureName("cycle", 1), "CYCLE_1.WMF");
}

}  // namespace
}  // namespace qel::diagram
