/*
 * Turns a diagram model into the three consecutive blocks of a document and back: picture with
 * item records, drop-down strings, drawing objects. The first block is mostly a run of fixed-size
 * heads, each followed by a short text; which fields a head uses depends on its kind byte and its
 * window number, so writer and reader must agree on both. Decoding goes through SectionReader,
 * which fills the model record by record and notes the first damage in a shared result. The three
 * decoders must run in the order the blocks are stored, because in older documents the strings
 * block completes text items that the first decoder left half done.
 */
#include "diagram/model/DiagramSectionCodec.h"

#include <algorithm>
#include <cctype>
#include "core/base/DrawingHelpers.h"
#include "diagram/model/DiagramItemHead.h"

namespace qel::diagram {

namespace {

// Version thresholds of the diagram's records.
constexpr double V4_07 = 4.07, V4_202 = 4.202, V4_81 = 4.81, V4_815 = 4.815, V4_884 = 4.884, V5_014 = 5.014,
                 V5_032 = 5.032, V5_15 = 5.15;
// One byte holds a stored text's length, so 255 characters is the most a record can carry.
constexpr std::size_t MaxText = 255;
constexpr char LinkSeparator = '\x01';
constexpr int16_t StringRecordLeft = -100;
constexpr int32_t StringRecordMark = 65436;
// A record whose window number is above this, and is not one of the two marker values, is consumed
// and ignored by the reader.
constexpr int16_t MaxWindowNumber = 999;
constexpr int16_t DefaultArrowSize = 3;

// Item head fields.
enum : std::size_t {
    // These are byte offsets into the head, and their meaning changes with the record. HFill, for
    // instance, holds a colour in a text item but starts a rectangle in the Calculate and hot area
    // records; that rectangle takes 8 bytes, 27 to 34, and so covers HText as well. Moving an
    // offset changes the stored format.
    HKind = 0, HWord1 = 1, HWord3 = 3, HDropDown = 5, HValue = 9, HRect = 19, HFill = 27, HText = 31, HFont = 35,
    HColorIndex = 39, HSize = 41, HFace = 43, HStyle = 45, HFormat = 47, HOpaque = 49, HFramed = 50, HMovable = 51,
    HShowUnits = 52, HShowName = 53, HVertical = 54, HNameWidth = 55, HUnitsWidth = 57, HAngle = 59, HWindow = 61,
    HSpaced = 63, HStrings = 65, HPending = 67, HSelected = 68, HLength = 73
};

// Cuts the text to 255 characters and stores the length twice, in the head and in the byte before
// the characters, because the reader sizes its read from the head. The head is taken by value, so
// a caller can reuse its own copy for the next record.
void WriteText(ByteWriter& w, TItemHead head, const std::string& text) {
    const std::string cut = text.substr(0, MaxText);
    head.SetI16(HLength, static_cast<int16_t>(cut.size()));
    head.Write(w);
    w.U8(static_cast<uint8_t>(cut.size()));
    w.Bytes(cut.data(), cut.size());
}

// The fields of a text item that its head holds as they stand.
struct TI16Field {
    std::size_t At;
    int16_t TDiagramTextItem::*Member;
};
struct TU8Field {
    std::size_t At;
    uint8_t TDiagramTextItem::*Member;
};
// One table serves both directions: ItemHead writes through it and ItemFromHead reads through it,
// so a field added here is stored and restored together. Each offset needs two free bytes in the
// head.
constexpr TI16Field ItemI16Fields[] = {
    {HWord1, &TDiagramTextItem::VarIndex},        {HWord3, &TDiagramTextItem::ChoiceIndex},
    {HColorIndex, &TDiagramTextItem::ColorIndex}, {HSize, &TDiagramTextItem::FontSize},
    {HFace, &TDiagramTextItem::FontFace},         {HStyle, &TDiagramTextItem::FontStyle},
    {HFormat, &TDiagramTextItem::FormatDisplay},  {HNameWidth, &TDiagramTextItem::NameWidth},
    {HUnitsWidth, &TDiagramTextItem::UnitsWidth}, {HAngle, &TDiagramTextItem::Angle},
    {HWindow, &TDiagramTextItem::WindowNumber},   {HSpaced, &TDiagramTextItem::Spaced},
};
constexpr TU8Field ItemU8Fields[] = {
    {HKind, &TDiagramTextItem::Kind},         {HOpaque, &TDiagramTextItem::Opaque},
    {HFramed, &TDiagramTextItem::Framed},     {HMovable, &TDiagramTextItem::Movable},
    {HShowUnits, &TDiagramTextItem::ShowUnits}, {HShowName, &TDiagramTextItem::ShowName},
    {HVertical, &TDiagramTextItem::Vertical}, {HPending, &TDiagramTextItem::Pending},
    {HSelected, &TDiagramTextItem::Selected},
};

// Builds the head of a text item except for its text length, which WriteText fills in. The table
// fields go first, then those that need a conversion.
TItemHead ItemHead(const TDiagramTextItem& t) {
    TItemHead h;
    for (const TI16Field& f : ItemI16Fields) h.SetI16(f.At, t.*f.Member);
    for (const TU8Field& f : ItemU8Fields) h.SetU8(f.At, t.*f.Member);
    h.SetI32(HDropDown, t.HasDropDown ? 1 : 0);
    h.SetExt(HValue, t.Value);
    h.SetRect(HRect, t.Bounds);
    h.SetI32(HFill, static_cast<int32_t>(t.FillColor));
    h.SetI32(HText, static_cast<int32_t>(t.TextColor));
    // Tells the reader how many of the following records are this item's strings, so it must equal
    // the number of string records written after the item.
    h.SetI16(HStrings, static_cast<int16_t>(t.HasDropDown ? t.DropDownStrings.size() : 0));
    return h;
}

// Reverses ItemHead apart from the string count, which TextItem takes from the head itself. The
// text and the drop-down strings are left for TextItem to fill.
TDiagramTextItem ItemFromHead(const TItemHead& h) {
    TDiagramTextItem t;
    for (const TI16Field& f : ItemI16Fields) t.*f.Member = h.I16(f.At);
    for (const TU8Field& f : ItemU8Fields) t.*f.Member = h.U8(f.At);
    t.HasDropDown = h.I32(HDropDown) != 0;
    t.Value = h.Ext(HValue);
    t.Bounds = h.Rect(HRect);
    t.FillColor = static_cast<uint32_t>(h.I32(HFill));
    t.TextColor = static_cast<uint32_t>(h.I32(HText));
    // Every item read can be moved.
    t.Movable = 1;
    return t;
}

// Two flags are stored inverted: HPending is 0 for a visible button, and HSelected is 0 when
// SecondButtonFlag is set. ApplyCalculate undoes both, so the two methods have to change together.
TItemHead CalculateHead(const TDiagramWindow& w) {
    TItemHead h;
    h.SetU8(HKind, RecordCalculate);
    h.SetI16(HWord1, w.Calculate.Tag);
    h.SetRect(HRect, w.Calculate.Bounds);
    h.SetRect(HFill, w.ToolBar.Bounds);
    h.SetU8(HFramed, w.ToolBar.Visible ? 1 : 0);
    h.SetU8(HMovable, w.Calculate.GlyphEmpty ? 1 : 0);
    h.SetI16(HWindow, static_cast<int16_t>(w.WindowNumber));
    h.SetU8(HPending, w.Calculate.Visible ? 0 : 1);
    h.SetU8(HSelected, w.SecondButtonFlag ? 0 : 1);
    return h;
}

// Starts from a copy of the Calculate head, so the record also carries the main window's toolbar
// rectangle, its visibility and the window number. What belongs to Calculate alone is cleared or
// overwritten before the caption is written.
void WriteSaveOrLoad(ByteWriter& w, TItemHead calc, uint8_t kind, const TFormButton& b) {
    calc.SetU8(HKind, kind);
    calc.Clear(1, 18);
    calc.SetRect(HRect, b.Bounds);
    calc.Clear(35, 38);
    calc.SetU8(HPending, b.Visible ? 0 : 1);
    calc.SetU8(HSelected, 0);
    calc.Clear(69, 72);
    WriteText(w, calc, b.Caption);
}

// Packs the caption and the help file name into one text, joined by LinkSeparator; the reader
// splits at the first separator. Both parts share the 255 characters, so a long caption shortens
// the file name.
void WriteHelp(ByteWriter& w, const TDiagramWindow& win) {
    TItemHead h;
    h.SetU8(HKind, RecordHelp);
    h.SetRect(HRect, win.Help.Bounds);
    h.SetU8(HOpaque, win.Help.GlyphEmpty ? 1 : 0);
    h.SetI16(HWindow, static_cast<int16_t>(win.WindowNumber));
    h.SetU8(HPending, win.Help.Visible ? 0 : 1);
    WriteText(w, h, win.Help.Caption + LinkSeparator + win.Help.HelpFile);
}

}  // namespace

std::string HotAreaPictureName(const std::string& documentPath, int32_t window) {
    // Without a slash, find_last_of gives npos, and adding 1 wraps to 0, so the whole path is
    // taken as the name.
    std::string base = documentPath.substr(documentPath.find_last_of("/\\") + 1);
    for (char& c : base) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // The search relies on the name being in capitals already. A different extension stays in the
    // name: pump.txt with window 1 gives PUMP.TXT_1.WMF.
    if (const std::size_t dot = base.find(".QEL"); dot != std::string::npos) base.resize(dot);
    return base + "_" + std::to_string(window) + ".WMF";
}

void EncodeDiagramSections(ByteWriter& w, const TDiagramModel& d,
                           const std::function<std::string(int32_t)>& pictureName) {
    // A zero flag tells the reader that no picture follows, and the item count comes next.
    if (d.ShowsMessage || !d.Main.Picture) w.I32(0);
    else EncodePicture(w, *d.Main.Picture);

    // Must match the records written below, since the reader stops after this many. The 3 stands
    // for Calculate, Save and Load; a drop-down string takes a record of its own, a hot area takes
    // two, and the windows add their Help records. With 2 plain text items, 1 hot area, 1 button
    // and 2 windows the sum is 3 + 2 + 0 + 2 + 1 + 2 = 10.
    int32_t count = 3 + static_cast<int32_t>(d.TextItems.size()) + d.CountDropDownStrings() +
                    2 * static_cast<int32_t>(d.HotAreas.size()) + static_cast<int32_t>(d.Buttons.size()) +
                    d.WindowCount();
    w.I16(static_cast<int16_t>(count));
    const TItemHead calc = CalculateHead(d.Main);
    // Calculate has to come first: from version 4.81 the reader takes the first record as
    // Calculate without looking at its kind.
    WriteText(w, calc, d.Main.Calculate.Caption);
    WriteSaveOrLoad(w, calc, RecordSave, d.Save);
    WriteSaveOrLoad(w, calc, RecordLoad, d.Load);
    for (const TDiagramTextItem& t : d.TextItems) {
        // A drop-down item's text is a mere placeholder here, as the reader clears it and sets it
        // again from the chosen string.
        WriteText(w, ItemHead(t), t.HasDropDown ? "1" : t.Text);
        if (!t.HasDropDown) continue;
        for (const std::string& s : t.DropDownStrings) {
            // One character less than MaxText leaves room for the closing zero byte, which is
            // counted in the length: 254 + 1 = 255. The reader drops that byte again.
            const std::string cut = s.substr(0, MaxText - 1);
            TItemHead h;
            h.SetI16(HRect, StringRecordLeft);
            h.SetI32(HFill, StringRecordMark);
            h.SetU8(HPending, 1);
            h.SetI16(HLength, static_cast<int16_t>(cut.size() + 1));
            h.Write(w);
            w.U8(static_cast<uint8_t>(cut.size() + 1));
            w.Bytes(cut.data(), cut.size());
            w.U8(0);
        }
    }
    for (std::size_t i = 0; i < d.HotAreas.size(); ++i) {
        const THotArea& a = d.HotAreas[i];
        const TDiagramWindow& child = a.Window;
        TItemHead h;
        h.SetI16(HWord1, static_cast<int16_t>(a.HostWindow));
        h.SetI16(HWord3, -1);
        h.SetRect(HRect, RectToSmallRect(a.Bounds));
        // The child window's place takes up the bytes where Calculate keeps its toolbar rectangle,
        // so just the left and top of the child's toolbar are stored, in the two width fields.
        h.SetRect(HFill, RectToSmallRect(child.Place));
        h.SetU8(HFramed, child.ToolBar.Visible ? 1 : 0);
        h.SetI16(HNameWidth, child.ToolBar.Bounds.Left);
        h.SetI16(HUnitsWidth, child.ToolBar.Bounds.Top);
        h.SetU8(HSelected, a.Enabled ? 1 : 0);
        h.SetI16(HWindow, HotAreaRecordWindow);
        WriteText(w, h, a.Name);
        // The picture record must follow its hot area directly, because it names no window and the
        // reader ties it to the last area read.
        TItemHead p;
        p.SetI16(HFill, child.PictureWord1);
        p.SetI16(HFill + 2, child.PictureWord2);
        std::string file = child.Picture ? pictureName(static_cast<int32_t>(i + 1)) : std::string();
        if (child.Picture) {
            p.SetI16(HText, child.Picture->XExt);
            p.SetI16(HText + 2, child.Picture->YExt);
            p.SetI32(HFont, child.Picture->MapMode);
        }
        p.SetI16(HWindow, PictureRecordWindow);
        // With no picture file, the area's name fills the text instead.
        WriteText(w, p, file.empty() ? a.Name : file);
    }
    for (const TPlotButton& b : d.Buttons) {
        TItemHead h;
        h.SetU8(HKind, b.StoredKind);
        // The first word has two uses: the link kind for a link button, Word1 for the others. The
        // window number goes in HWord3, and the reader looks for it there for these kinds.
        h.SetI16(HWord1, b.StoredKind == RecordLinkButton ? static_cast<int16_t>(b.LinkKind) : b.Word1);
        h.SetI16(HWord3, static_cast<int16_t>(b.WindowNumber));
        h.SetRect(HRect, b.Bounds);
        h.SetI16(HFormat, static_cast<int16_t>(b.GlyphIndex));
        h.SetU8(HFramed, b.Visible ? 1 : 0);
        h.SetU8(HMovable, 1);
        WriteText(w, h, b.StoredKind == RecordLinkButton ? b.Caption + LinkSeparator + b.Target : b.Caption);
    }
    // Help records come after the hot areas because the reader sends a record for a child window
    // it has not met yet to the main window.
    WriteHelp(w, d.Main);
    for (const THotArea& a : d.HotAreas) WriteHelp(w, a.Window);

    // The drop-down strings travel with their items; the old block is empty.
    w.I32(1);
    // This is the single byte announced by the length of 1 before it.
    w.U8(0);

    w.I16(static_cast<int16_t>(d.Objects.size()));
    for (const TDrawObject& o : d.Objects) EncodeDrawObject(w, o);
}

namespace {

// Reads the first block into the model. It holds references to objects of the caller, which must
// outlive it, and its methods return false once damage has been recorded, so that callers can stop
// at once.
class SectionReader {
public:
    SectionReader(ByteReader& r, TDiagramModel& d, const TDiagramReadContext& c, TDiagramReadResult& result)
        : r_(r), d_(d), c_(c), result_(result) {}

    // Keeps the first message and returns false, which lets a caller record the damage and leave
    // in one statement.
    bool Damaged(const std::string& what) {
        if (result_.Damage.empty()) result_.Damage = what;
        return false;
    }
    bool Cut(const std::string& what) {
        result_.Truncated = true;
        return Damaged(what);
    }

    // One record: the head and its text. False when either does not fit.
    bool Record(TItemHead& h, std::string& text, bool calculate = false) {
        if (r_.Remaining() < ItemHeadSize) return Cut("an item record beyond the end of the file");
        h.Read(r_);
        int32_t length = h.I16(HLength);
        // A negative length must be refused before the casts to size_t below, which would turn it
        // into a huge number.
        if (length < 0) return Damaged("an item text of negative length");
        if (c_.Version >= V4_202) {
            // A length byte and the characters.
            const std::size_t bytes = static_cast<std::size_t>(length) + 1;
            if (bytes > r_.Remaining()) return Cut("an item text beyond the end of the file");
            std::string raw(bytes, '\0');
            r_.Bytes(raw.data(), bytes);
            // The characters have been consumed by now, so an overlong Calculate caption can be
            // treated as empty and reading goes on at the next record.
            if (static_cast<std::size_t>(length) > MaxText) {
                // The Calculate caption alone has always been read as empty when too long.
                if (!calculate) return Damaged("an item text longer than 255 characters");
                length = 0;
            }
            // Skips the length byte and relies on the head: for a length of 5, six bytes are read
            // and characters 1 to 5 are kept.
            text = raw.substr(1, static_cast<std::size_t>(length));
        } else {
            if (static_cast<std::size_t>(length) > r_.Remaining()) return Cut("an item text beyond the end of the file");
            std::string raw(static_cast<std::size_t>(length), '\0');
            r_.Bytes(raw.data(), raw.size());
            // Here the text has no length byte and ends at its first zero, or at 255 characters if
            // there is none. Four stored bytes A, b, zero, x give Ab.
            text = raw.substr(0, std::min(raw.find('\0'), MaxText));
        }
        return true;
    }

    bool Section() {
        const int32_t flag = r_.I32();
        if (r_.Failed()) return Cut("the picture flag beyond the end of the file");
        // The model is emptied once the flag has been read, so a block that ends before that
        // leaves the earlier diagram in place.
        d_.Reset();
        d_.TextItems.clear();
        if (flag > 0) {
            // Any positive flag announces a picture, not only the 16 this program writes.
            TMetafilePicture picture;
            const PictureBodyRead read = DecodePictureBody(r_, picture);
            if (read == PictureBodyRead::NegativeSize) return Damaged("a negative picture size");
            if (read != PictureBodyRead::Read) return Cut("a picture larger than the file");
            d_.Main.Picture = std::move(picture);
            d_.ShowsMessage = false;
        }
        if (c_.Version < V4_07) return true;
        const int16_t k = r_.I16();
        if (r_.Failed()) return Cut("the item count beyond the end of the file");
        if (k < 0) return Damaged("a negative item count");
        // A first check on the heads alone; the texts need further bytes, which Record checks one
        // by one.
        if (static_cast<std::size_t>(k) * ItemHeadSize > r_.Remaining())
            return Cut("more item records than the file holds");
        int32_t left = k;
        TItemHead h;
        std::string text;
        if (c_.Version >= V4_81 && left > 0) {
            if (!Record(h, text, true)) return false;
            --left;
            ApplyCalculate(d_.Main, h, text);
        }
        // Points into the HotAreas vector. Adding an area may move the elements, but the pointer
        // is replaced in that same step, so it does not go stale. While it is null, a picture
        // record is ignored.
        THotArea* lastArea = nullptr;
        while (left > 0) {
            if (!Record(h, text)) return false;
            --left;
            const int16_t window = h.I16(HWindow);
            if (window == PictureRecordWindow) {
                if (lastArea) {
                    lastArea->Window.PictureWord1 = h.I16(HFill);
                    lastArea->Window.PictureWord2 = h.I16(HFill + 2);
                    // AddHotArea has already grown PictureFiles to one more than the number of
                    // areas, so the window number is a valid index.
                    result_.PictureFiles[static_cast<std::size_t>(lastArea->Window.WindowNumber)] = text;
                }
                continue;
            }
            if (window == HotAreaRecordWindow) {
                lastArea = &AddHotArea(h, text);
                continue;
            }
            if (window > MaxWindowNumber) continue;
            const uint8_t kind = h.U8(HKind);
            if (kind <= ItemOutput) {
                if (!TextItem(h, text, left)) return false;
                continue;
            }
            Button(kind, h, text);
        }
        return true;
    }

    // Takes the item's string records along with it, which is why the count of remaining records
    // is passed by reference. If one of them is damaged, the item is not added to the model.
    bool TextItem(const TItemHead& h, const std::string& text, int32_t& left) {
        TDiagramTextItem t = ItemFromHead(h);
        t.Text = text;
        if (c_.Version < V5_15) {
            t.FillColor = RGBWhite;
            t.TextColor = RgbToColorRef(ColorIndexToRGB(t.ColorIndex));
        }
        // In versions before 4.815 the text of a drop-down item is a list of line numbers; it is
        // left untouched here for DecodeDropDownStrings to resolve.
        if (t.HasDropDown && c_.Version >= V4_815) {
            t.Text.clear();
            const int16_t n = h.I16(HStrings);
            if (n < 0 || n > left) return Damaged("more drop-down strings than item records");
            for (int16_t i = 0; i < n; ++i) {
                TItemHead sh;
                std::string s;
                if (!Record(sh, s)) return false;
                --left;
                // The stored string ends in one byte without meaning.
                if (!s.empty()) s.pop_back();
                // Converts just the part behind the first //, so for Water//a;b the callback gets
                // a;b and the label stays as it was.
                if (const std::size_t at = s.find("//"); at != std::string::npos && c_.ConvertDirective) {
                    std::string names = s.substr(at + 2);
                    c_.ConvertDirective(names);
                    s = s.substr(0, at + 2) + names;
                }
                t.DropDownStrings.push_back(s);
            }
            // ChoiceIndex counts from 0: with Low and High, 1 selects High. An index outside the
            // list leaves the text empty.
            if (t.ChoiceIndex >= 0 && static_cast<std::size_t>(t.ChoiceIndex) < t.DropDownStrings.size())
                t.Text = t.DropDownStrings[static_cast<std::size_t>(t.ChoiceIndex)];
        }
        d_.TextItems.push_back(std::move(t));
        return true;
    }

    void ApplyCalculate(TDiagramWindow& w, const TItemHead& h, const std::string& text) {
        w.Calculate.Caption = text;
        w.Calculate.Tag = h.I16(HWord1);
        w.Calculate.Bounds = h.Rect(HRect);
        w.Calculate.Visible = h.U8(HPending) == 0;
        w.Calculate.GlyphEmpty = h.U8(HMovable) != 0;
        w.SecondButtonFlag = h.U8(HSelected) ? 0 : 1;
        // A child window's toolbar comes from its hot area record, so its Calculate record must
        // not overwrite it.
        if (c_.Version >= V4_884 && &w == &d_.Main) {
            w.ToolBar.Bounds = h.Rect(HFill);
            w.ToolBar.Visible = h.U8(HFramed) != 0;
        }
    }

    THotArea& AddHotArea(const TItemHead& h, const std::string& text) {
        THotArea a;
        a.Name = text;
        a.Bounds = SmallRectToRect(h.Rect(HRect));
        a.Enabled = h.U8(HSelected) != 0;
        a.HostWindow = c_.Version >= V5_032 ? h.I16(HWord1) : 0;
        // Windows are numbered from 1 in reading order, 0 being the main window. The number is
        // taken before the area is added, so the first one gets 0 + 1 = 1.
        a.Window.WindowNumber = static_cast<int32_t>(d_.HotAreas.size()) + 1;
        a.Window.ParentWindowNumber = a.HostWindow;
        a.Window.Place = SmallRectToRect(h.Rect(HFill));
        // These captions stand until a Calculate or Help record for this window replaces them.
        a.Window.Calculate.Caption = "Calculate";
        a.Window.Help.Caption = "Help";
        if (c_.Version >= V4_884) {
            a.Window.ToolBar.Visible = h.U8(HFramed) != 0;
            a.Window.ToolBar.Bounds.Left = h.I16(HNameWidth);
            a.Window.ToolBar.Bounds.Top = h.I16(HUnitsWidth);
        }
        d_.HotAreas.push_back(std::move(a));
        result_.PictureFiles.resize(d_.HotAreas.size() + 1);
        return d_.HotAreas.back();
    }

    void Button(uint8_t kind, const TItemHead& h, const std::string& text) {
        int32_t window = h.I16(HWindow);
        if (kind == RecordPlotButton || kind == RecordLinkButton || kind == RecordThirdButton) window = h.I16(HWord3);
        // An unknown window falls back to the main one, so the lookup below gets a number from 0
        // to the count of areas. With two areas, 5 becomes 0.
        if (window < 0 || window > static_cast<int32_t>(d_.HotAreas.size())) window = 0;
        TDiagramWindow& w = *d_.Window(window);
        switch (kind) {
            case RecordCalculate: ApplyCalculate(w, h, text); return;
            case RecordSave: case RecordLoad: {
                TFormButton& b = kind == RecordSave ? d_.Save : d_.Load;
                b.Caption = text;
                b.Bounds = h.Rect(HRect);
                b.Visible = h.U8(HPending) == 0;
                return;
            }
            case RecordHelp: {
                const std::size_t sep = text.find(LinkSeparator);
                // Without a separator, sep is npos and substr returns the whole text as the
                // caption.
                w.Help.Caption = text.substr(0, sep);
                w.Help.HelpFile = sep == std::string::npos ? std::string() : text.substr(sep + 1);
                w.Help.Bounds = h.Rect(HRect);
                w.Help.Visible = h.U8(HPending) == 0;
                w.Help.GlyphEmpty = h.U8(HOpaque) != 0;
                return;
            }
            case RecordPlotButton: case RecordLinkButton: case RecordThirdButton: {
                TPlotButton b;
                b.StoredKind = kind;
                b.ButtonKind = kind == RecordPlotButton ? ButtonPlot : kind == RecordLinkButton ? ButtonLink : ButtonPrint;
                b.WindowNumber = window;
                b.Bounds = h.Rect(HRect);
                b.GlyphIndex = h.I16(HFormat);
                b.Visible = h.U8(HFramed) != 0;
                if (kind == RecordLinkButton) {
                    const std::size_t sep = text.find(LinkSeparator);
                    b.Caption = text.substr(0, sep);
                    b.Target = sep == std::string::npos ? std::string() : text.substr(sep + 1);
                    b.LinkKind = h.I16(HWord1);
                } else {
                    b.Caption = text;
                    b.Word1 = h.I16(HWord1);
                    b.Tag = b.Word1;
                    b.LinkKind = kind == RecordPlotButton ? -1 : 0;
                }
                d_.Buttons.push_back(std::move(b));
                return;
            }
            default: return;  // a record kind this program does not know
        }
    }

private:
    ByteReader& r_;
    TDiagramModel& d_;
    const TDiagramReadContext& c_;
    TDiagramReadResult& result_;
};

}  // namespace

TDiagramReadResult DecodeDiagramSection(ByteReader& r, TDiagramModel& diagram, const TDiagramReadContext& context) {
    TDiagramReadResult result;
    // Entry 0 belongs to the main window, which gets no name here; it keeps the window numbers
    // usable as indices.
    result.PictureFiles.resize(1);
    SectionReader(r, diagram, context, result).Section();
    return result;
}

// Reads past the block in any version, but uses its contents just for versions before 4.815. The
// text items must have been decoded already.
bool DecodeDropDownStrings(ByteReader& r, TDiagramModel& diagram, const TDiagramReadContext& context,
                           TDiagramReadResult& result) {
    const int32_t len = r.I32();
    if (r.Failed() || len < 0 || static_cast<std::size_t>(len) > r.Remaining()) {
        result.Damage = "the drop-down strings block";
        // A negative length counts as damage but not as a cut file, unless the length itself could
        // not be read.
        result.Truncated = r.Failed() || len >= 0;
        return false;
    }
    std::string block(static_cast<std::size_t>(len), '\0');
    if (len > 0) r.Bytes(block.data(), block.size());
    if (context.Version >= V4_815) return true;
    // Older documents: the items name their strings by their line in this block.
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < block.size()) {
        std::size_t end = block.find("\r\n", start);
        if (end == std::string::npos) end = block.size();
        lines.push_back(block.substr(start, end - start));
        // Steps over the line end. A last line without one is kept, and a line end that closes the
        // block adds no empty line: both A CRLF B and A CRLF B CRLF give two lines.
        start = end + 2;
    }
    for (TDiagramTextItem& t : diagram.TextItems) {
        if (!t.HasDropDown) continue;
        std::string indices = t.Text;
        t.Text.clear();
        std::size_t pos = 0;
        // A number not followed by a blank is not one of the list.
        while (true) {
            const std::size_t blank = indices.find(' ', pos);
            if (blank == std::string::npos) break;
            const std::string number = indices.substr(pos, blank - pos);
            pos = blank + 1;
            // At most six digits are accepted, so stoi cannot overflow or throw.
            if (number.empty() || number.size() > 6 ||
                !std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; }))
                continue;
            const std::size_t k = static_cast<std::size_t>(std::stoi(number));
            // Line numbers count from 1, and those outside the block are dropped. With three
            // lines, the list "2 5 " yields the second line alone.
            if (k >= 1 && k <= lines.size()) t.DropDownStrings.push_back(lines[k - 1]);
        }
        if (t.ChoiceIndex >= 0 && static_cast<std::size_t>(t.ChoiceIndex) < t.DropDownStrings.size())
            t.Text = t.DropDownStrings[static_cast<std::size_t>(t.ChoiceIndex)];
    }
    return true;
}

bool DecodeDiagramObjects(ByteReader& r, TDiagramModel& diagram, const TDiagramReadContext& context,
                          TDiagramReadResult& result) {
    const int16_t m = r.I16();
    // The whole list must fit before the existing objects are cleared, so a damaged block leaves
    // them unchanged.
    if (r.Failed() || m < 0 || static_cast<std::size_t>(m) * DrawObjectStoredSize > r.Remaining()) {
        result.Damage = "the drawing objects";
        result.Truncated = r.Failed() || m >= 0;
        return false;
    }
    diagram.Objects.clear();
    for (int16_t i = 0; i < m; ++i) {
        TDrawObject o;
        DecodeDrawObject(r, o);
        o.Selected = 0;
        // Lines from versions before 5.014 get fixed arrow settings in place of whatever was
        // decoded.
        if (context.Version < V5_014 && o.Kind == DrawLine) {
            o.ArrowSize = DefaultArrowSize;
            o.SingleArrow = 1;
        }
        diagram.Objects.push_back(o);
    }
    return true;
}

}  // namespace qel::diagram
