// The plot section of documents: windows written and read back identically, the
// error-bar records found by their markers, the reader's conversions for older
// documents, extra windows, and hostile sections refused without harm.
#include <gtest/gtest.h>
#include <cmath>
#include "core/base/BinaryCodec.h"
#include "core/errors/MessageIds.h"
#include "core/settings/Settings.h"
#include "plots/model/PlotSectionCodec.h"
#include "plots/model/Real48.h"
#include "support/QelTest.h"

namespace qel {
namespace {

// The version Decode assumes when a test names none. It lies above each version in the table of
// older documents, so sections read with it need none of those conversions.
constexpr double Current = 5.2131;

// Builds a line from the Parametric table whose rows are 1 to the number of points. The count
// comes from x alone, so y must have the same length. The number serves as both curve number and
// symbol.
TPlotCurve Line(int32_t number, std::vector<Extended> x, std::vector<Extended> y) {
    TPlotCurve c;
    // Has to come before the next line, which moves x away and would leave a size that can't be
    // relied on.
    c.PointCount = static_cast<int32_t>(x.size());
    c.XData = std::move(x);
    c.YData = std::move(y);
    c.CurveNumber = static_cast<int16_t>(number);
    c.TableKind = PlotTableParametric;
    c.FirstRow = 1;
    c.LastRow = c.PointCount;
    c.AxisName = {"P", "eta"};
    c.Symbol = static_cast<int16_t>(number);
    return c;
}

// A window with something in every part of the section: lines with and without error bars, a text,
// a title, a drawn object and settings. Apart from Window nothing depends on the argument, so
// tests may compare the contents of one sample window with those of another.
TPlotWindowImage SampleWindow(int32_t window) {
    TPlotWindowImage image;
    image.Window = window;
    TPlotCurve a = Line(1, {100, 200, 300}, {0.31L, 0.35L, 0.37L});
    // Index 0 stands for X and index 1 for Y. Only Y has uncertainties here, so the stored record
    // must fill the X half with zeros.
    a.ErrorBars = {0, 1};
    a.HasErrorData = {false, true};
    a.ErrorData[1] = {0.01L, 0.02L, 0.03L};
    TPlotCurve b = Line(2, {100, 200, 300}, {0.28L, 0.30L, 0.33L});
    b.AxisSide = 2;
    b.IntegralRun = 3;
    image.Curves = {a, b};
    TPlotTextItem t;
    t.Text = "eta  [-]";
    t.Extent = {10, 100, 60, 114};
    t.Orientation = 1;
    image.Texts = {t};
    // The title is stored as one more text record, so a window with one text and a title counts
    // two.
    image.HasTitle = true;
    image.Caption = "Efficiency against pressure";
    TDrawObject o;
    o.Kind = DrawRectangle;
    o.FillStyle = 0x5A00;
    image.Objects = {o};
    image.Settings.PlotArea = {50, 20, 450, 320};
    image.Settings.ToolBarLeft = 470;
    image.Settings.ToolBarTop = 25;
    image.Settings.ToolBarVisible = 1;
    image.Settings.AutoScale = {0, 1, 1, 0};
    return image;
}

std::vector<uint8_t> Encoded(const TPlotSectionImage& section) {
    ByteWriter w;
    EncodePlotSection(w, section);
    return w.Data();
}

// Reads a section and, when that succeeds, also checks that no byte is left over. A refused
// section may stop anywhere, so the rest is not checked then.
bool Decode(const std::vector<uint8_t>& bytes, TPlotSectionImage& out, double version = Current, bool letter = true) {
    ByteReader r(bytes);
    TPlotSectionVersion v;
    v.Number = version;
    v.LetterKnown = letter;
    // Only index 7 has a name. OldBlock stores 7 as the first source of its line, so T_evap in a
    // result shows that the name came from this lookup and not from the stored axis name P.
    v.VariableName = [](int32_t index) { return index == 7 ? std::string("T_evap") : std::string(); };
    const bool ok = DecodePlotSection(r, v, out);
    if (ok) {
        EXPECT_EQ(r.Remaining(), 0u) << "the section was not read to its end";
    }
    return ok;
}

TEST(PlotSectionCodecTest, WindowsReadBackWholeAndWriteAgainIdentically) {
    TPlotSectionImage section;
    section.Windows = {SampleWindow(1), SampleWindow(2)};
    // The second window keeps only the line with error bars, so the two windows hold different
    // record counts and a reader that reused the first count would fail.
    section.Windows[1].Curves.pop_back();
    const auto bytes = Encoded(section);
    TPlotSectionImage back;
    ASSERT_TRUE(Decode(bytes, back));
    ASSERT_EQ(back.Windows.size(), 2u);
    EXPECT_TRUE(back.Notices.empty());
    for (std::size_t i = 0; i < 2; ++i) {
        const TPlotWindowImage& want = section.Windows[i];
        const TPlotWindowImage& got = back.Windows[i];
        EXPECT_EQ(got.Window, static_cast<int32_t>(i + 1));
        EXPECT_EQ(got.Curves, want.Curves);
        EXPECT_EQ(got.Texts, want.Texts);
        EXPECT_TRUE(got.HasTitle);
        EXPECT_EQ(got.Caption, want.Caption);
        EXPECT_EQ(got.Objects, want.Objects);
        EXPECT_EQ(got.Settings, want.Settings);
    }
    // Writing the decoded section again must give the same bytes. This also catches a stored field
    // that the comparisons above leave out.
    EXPECT_EQ(Encoded(back), bytes);
}

TEST(PlotSectionCodecTest, TheCountsCoverErrorBarRecordsAndTheTitleRecord) {
    TPlotSectionImage section;
    section.Windows = {SampleWindow(1)};
    const auto b = Encoded(section);
    ByteReader r(b);
    EXPECT_EQ(r.I16(), 1);  // windows
    EXPECT_EQ(r.I16(), 3);  // two lines and one error-bar record
    // Line 1: head, 3 X and 3 Y values; its error-bar record: head and 2 x 3 values.
    r.Skip(180 + 60);
    std::vector<uint8_t> bar(180);
    r.Bytes(bar.data(), bar.size());
    // The marker of an error-bar record is -1 in a little-endian 16-bit field at offset 153 of its
    // head. The two bytes are put together by hand because the offset is odd and the field lies
    // inside a block already read.
    EXPECT_EQ(static_cast<int16_t>(bar[153] | (bar[154] << 8)), -1);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(r.Ext(), 0);  // no X uncertainties: zeros
    EXPECT_EQ(r.Ext(), 0.01L);
    // Passes the two Y uncertainties still unread, 2 * 10 bytes, and then the whole second line
    // with its head of 180 and values of 60 bytes. The next word is the text count.
    r.Skip(20 + 180 + 60);
    EXPECT_EQ(r.I16(), 2);  // one text and the title record
}

// The flags and not the arrays decide whether a line has error bars. If writer and reader
// disagreed about that, the second line and the texts would be read from the wrong offset, so both
// are compared.
TEST(PlotSectionCodecTest, ArraysLeftAfterTheFlagsWereClearedDoNotMisalignTheReader) {
    TPlotSectionImage section;
    section.Windows = {SampleWindow(1)};
    TPlotCurve& a = section.Windows[0].Curves[0];
    a.ErrorBars = {0, 0};  // the arrays stay, as after Modify Plot turned error bars off
    TPlotSectionImage back;
    ASSERT_TRUE(Decode(Encoded(section), back));
    ASSERT_EQ(back.Windows[0].Curves.size(), 2u);
    EXPECT_FALSE(back.Windows[0].Curves[0].HasErrorData[1]);
    EXPECT_EQ(back.Windows[0].Curves[1].YData, section.Windows[0].Curves[1].YData);
    EXPECT_EQ(back.Windows[0].Texts, section.Windows[0].Texts);
}

// Flags without arrays must survive a round trip. The stored record holds only zeros, and the
// reader turns it back into a line without error data, so line and bytes both stay the same.
TEST(PlotSectionCodecTest, ErrorBarsWithoutArraysGetARecordOfZerosAndNoArrays) {
    TPlotSectionImage section;
    section.Windows = {SampleWindow(1)};
    TPlotCurve& a = section.Windows[0].Curves[0];
    a.ErrorBars = {1, 0};
    a.HasErrorData = {false, false};
    a.ErrorData = {};
    const auto bytes = Encoded(section);
    TPlotSectionImage back;
    ASSERT_TRUE(Decode(bytes, back));
    EXPECT_EQ(back.Windows[0].Curves[0], a);
    EXPECT_EQ(Encoded(back), bytes);
}

TEST(PlotSectionCodecTest, AWindowBeyondTenIsReadIntoWindowTenWithItsMessage) {
    ByteWriter w;
    // The section claims eleven windows. Each of the first ten is just a zero line count, two
    // bytes with no texts or settings after it.
    w.I16(11);
    for (int k = 1; k <= 10; ++k) w.I16(0);  // ten windows without lines
    TPlotSectionImage one;
    one.Windows = {SampleWindow(1)};
    const auto block = Encoded(one);
    // Leaves out the first two bytes, the window count of the borrowed section, so that the rest
    // becomes the eleventh window.
    w.Bytes(block.data() + 2, block.size() - 2);
    TPlotSectionImage back;
    ASSERT_TRUE(Decode(w.Data(), back));
    // The ten windows without lines produce no image, so only the extra one appears.
    ASSERT_EQ(back.Windows.size(), 1u);
    EXPECT_EQ(back.Windows[0].Window, 10);
    ASSERT_EQ(back.Notices.size(), 1u);
    EXPECT_EQ(back.Notices[0].Message, ErrPlotWindowNotRead);
    // The parameters are the window that received the plot and then the number the plot had in the
    // document.
    EXPECT_EQ(back.Notices[0].Params[0], "10");
    EXPECT_EQ(back.Notices[0].Params[1], "11");
}

// One plot window as a document of an older version stored it: one line of two
// points (with the fields that version had), one text, one line object, settings.
std::vector<uint8_t> OldBlock(double version, bool letter) {
    ByteWriter w;
    // From 3.9 on, with a known letter, a section starts with its window count. Without that word
    // the block is a single window.
    if (version >= 3.9 && letter) w.I16(1);
    w.I16(1);
    TPlotCurve c = Line(1, {}, {});
    c.PointCount = 2;
    // Line was given empty vectors and set the count to 0. The two points are counted here, and
    // their values are written separately below in the format of the version.
    c.Source = {7, 8};
    c.AxisSide = 2;
    c.TableKind = 3;
    c.ErrorBars = {1, 1};
    c.SymbolSize = 9;
    c.SymbolStep = 3;
    ByteWriter head;
    EncodePlotCurveHead(head, c);
    // Documents before 3.0 had a head of 169 bytes. Cutting the current head there leaves out the
    // fields in its last 11 bytes.
    w.Bytes(head.Data().data(), version >= 3.0 ? 180 : 169);
    // X then Y; older documents: each array's 6-byte reals, then 4 unused bytes a point.
    const bool extended = version >= 3.91 && letter;
    // The values 1, 3, -999 and 0.5 are exact in a 6-byte real, so the test can compare them
    // without a tolerance after the conversion.
    for (const auto& values : {std::vector<Extended>{1, 3}, std::vector<Extended>{-999, 0.5L}}) {
        for (Extended v : values) {
            if (extended) {
                w.Ext(v);
            } else {
                uint8_t real[6];
                ExtendedToReal48(v, real);
                w.Bytes(real, 6);
            }
        }
        // With the filler an array still takes 10 bytes a point, 2 * 6 + 2 * 4 = 20 for two
        // points. Only the layout within the array differs from the newer one.
        if (!extended) w.Zeros(values.size() * 4);
    }
    if (version >= 3.0) {
        w.I16(1);
        TPlotTextItem t;
        t.Text = "old";
        t.Angle = 30;
        t.Opaque = 1;
        EncodePlotTextItem(w, t);
    }
    if (version >= 4.015) {
        w.I16(1);
        // All fields not set below stay zero, the arrow head size among them, which the test
        // expects back as 3.
        std::array<uint8_t, DrawObjectStoredSize> o{};
        o[3] = 2;   // colour index: red
        o[59] = 0;  // line width out of range
        w.Bytes(o.data(), o.size());
    }
    TPlotSettings s;
    s.PlotArea = {40, 10, 340, 210};
    s.PropertySubstance = 4;
    s.AutoScale = {1, 1, 1, 1};
    s.ToolBarLeft = 5;
    ByteWriter settings;
    EncodePlotSettings(settings, s, true);
    // The older settings lack the last two of the 79 bytes.
    w.Bytes(settings.Data().data(), version >= 3.9 && letter ? 79 : 77);
    return w.Data();
}

// One row per version: the block to build and what the reader must make of it. A flag ending in
// Stored is true where the value in the block is used, and false where the reader puts in its
// default.
struct OldVersionCase {
    const char* name;
    double version;
    bool letter;
    bool disposed;       // message 398
    int16_t axisSide;
    int16_t tableKind;
    const char* xName;
    bool runStored;      // else -999.9
    bool errorBars;
    int16_t symbolSize;
    bool substanceStored;
    bool toolBarStored;
    bool autoScaleStored;
    bool objects;
    bool textDefaults;
};

class OldPlotSectionTest : public ::testing::TestWithParam<OldVersionCase> {};

TEST_P(OldPlotSectionTest, EachVersionReadsWithItsConversions) {
    const OldVersionCase& c = GetParam();
    TPlotSectionImage back;
    ASSERT_TRUE(Decode(OldBlock(c.version, c.letter), back, c.version, c.letter));
    ASSERT_EQ(back.Windows.size(), 1u);
    const TPlotWindowImage& w = back.Windows[0];
    EXPECT_EQ(w.Dispose, c.disposed);
    // The check for an empty list comes first, since a version without a notice has no element 0
    // to look at.
    EXPECT_EQ(!back.Notices.empty() && back.Notices[0].Message == ErrOldVersionPlot, c.disposed);
    ASSERT_EQ(w.Curves.size(), 1u);
    const TPlotCurve& line = w.Curves[0];
    EXPECT_EQ(line.XData, (std::vector<Extended>{1, 3}));
    EXPECT_EQ(line.YData, (std::vector<Extended>{-999, 0.5L}));
    EXPECT_EQ(line.AxisSide, c.axisSide);
    EXPECT_EQ(line.TableKind, c.tableKind);
    EXPECT_EQ(line.AxisName[0], c.xName);
    if (c.runStored) {
        EXPECT_EQ(line.IntegralRun, NoIntegralRun);
    } else {
        // Needs a tolerance because -999.9 has no exact binary form and its rounding depends on
        // the precision.
        EXPECT_NEAR(static_cast<double>(line.IntegralRun), -999.9, 1E-9);
    }
    EXPECT_EQ(line.ErrorBars[0] != 0, c.errorBars);
    EXPECT_EQ(line.SymbolSize, c.symbolSize);
    // Symbol size and step go together: either both stored values, 9 and 3, or both defaults, 6
    // and 1.
    EXPECT_EQ(line.SymbolStep, c.symbolSize == 6 ? 1 : 3);
    EXPECT_EQ(w.Settings.PropertySubstance, c.substanceStored ? 4 : -1);
    if (c.toolBarStored) {
        EXPECT_EQ(w.Settings.ToolBarLeft, 5);
    } else {
        EXPECT_EQ(w.Settings.ToolBarVisible, 1);
        // Without a stored position the tool bar stands 50 pixels right of the plot area and level
        // with its top: 340 + 50 = 390 and 10.
        EXPECT_EQ(w.Settings.ToolBarLeft, 340 + 50);
        EXPECT_EQ(w.Settings.ToolBarTop, 10);
    }
    // The block stores 1, so a 0 shows that the reader has ignored the stored flags.
    EXPECT_EQ(w.Settings.AutoScale[1], c.autoScaleStored ? 1 : 0);
    EXPECT_EQ(w.Objects.size(), c.objects ? 1u : 0u);
    if (c.objects) {
        const TDrawObject& o = w.Objects[0];
        EXPECT_EQ(o.ArrowSize, 3);  // a head size outside 1 to 10, or none stored: 3
        if (c.version < 5.042) {
            EXPECT_EQ(o.OldLineColorIndex, 0);  // the colour index is converted ...
            EXPECT_EQ(o.LineColor, 0xFF);       // ... into a colour value with red in the low byte
        }
    }
    if (c.version >= 3.0) {
        ASSERT_EQ(w.Texts.size(), 1u);
        const TPlotTextItem& t = w.Texts[0];
        EXPECT_EQ(t.Text, "old");
        if (c.textDefaults) {
            EXPECT_EQ(t.Extent, (TSmallRectArray{240, 280, 999, 999}));
            EXPECT_EQ(t.Size, 12);
            EXPECT_EQ(t.Angle, 0);
            EXPECT_EQ(t.Opaque, 0);
        } else {
            EXPECT_EQ(t.Angle, 30);
            EXPECT_EQ(t.Opaque, 1);
        }
    }
}

// The small excess keeps a number clearly on one side of a limit. 3.9001 has the window count of
// 3.9 but still the 6-byte reals, since those end at 3.91; 4.0201 is the first row past 4.015 and
// so the first with a drawn object. A new limit in the reader needs a row on each side of it here.
INSTANTIATE_TEST_SUITE_P(Versions, OldPlotSectionTest, ::testing::Values(
    OldVersionCase{"V2_9", 2.9001, true, true, 1, 1, "T_evap", false, false, 6, false, false, false, false, false},
    OldVersionCase{"V3_1NoLetter", 3.1001, false, false, 1, 1, "T_evap", false, false, 6, false, false, false, false, true},
    OldVersionCase{"V3_3", 3.3001, true, false, 1, 3, "P", false, false, 6, false, false, false, false, false},
    OldVersionCase{"V3_9", 3.9001, true, false, 2, 3, "P", false, false, 6, false, false, false, false, false},
    OldVersionCase{"V4_02", 4.0201, true, false, 2, 3, "P", false, false, 6, false, false, false, true, false},
    OldVersionCase{"V4_5", 4.5001, true, false, 2, 3, "P", true, false, 6, true, false, false, true, false},
    OldVersionCase{"V4_7", 4.7001, true, false, 2, 3, "P", true, true, 6, true, false, false, true, false},
    OldVersionCase{"V4_89", 4.8901, true, false, 2, 3, "P", true, true, 6, true, true, false, true, false},
    OldVersionCase{"V5_1", 5.1001, true, false, 2, 3, "P", true, true, 9, true, true, false, true, false},
    OldVersionCase{"V5_2", 5.2001, true, false, 2, 3, "P", true, true, 9, true, true, true, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PlotSectionCodecTest, EveryTruncationIsRefusedWithoutHarm) {
    TPlotSectionImage section;
    section.Windows = {SampleWindow(1), SampleWindow(2)};
    const auto whole = Encoded(section);
    // Tries each shorter length, from no bytes to one byte missing. The full length is not tried
    // because that section is valid.
    for (std::size_t n = 0; n < whole.size(); ++n) {
        const std::vector<uint8_t> part(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n));
        ByteReader r(part);
        TPlotSectionImage back;
        TPlotSectionVersion v;
        v.Number = Current;
        EXPECT_FALSE(DecodePlotSection(r, v, back)) << "cut at " << n;
    }
}

TEST(PlotSectionCodecTest, HostileCountsAreRefused) {
    struct Case {
        const char* name;
        std::vector<int16_t> words;
    };
    // The words are the start of a section: the window count and then the line count of the first
    // window. Nothing follows them, so a count that is believed runs straight out of bytes.
    const Case cases[] = {
        {"NegativeWindowCount", {-1}},
        {"NegativeLineCount", {1, -5}},
        {"ManyWindowsAndNoBytes", {32767}},
        {"LinesBeyondTheFile", {1, 30000}},
    };
    for (const Case& c : cases) {
        ByteWriter w;
        for (int16_t v : c.words) w.I16(v);
        TPlotSectionImage back;
        EXPECT_FALSE(Decode(w.Data(), back)) << c.name;
    }
    // A line whose point count runs beyond the file.
    TPlotSectionImage section;
    section.Windows = {SampleWindow(1)};
    auto bytes = Encoded(section);
    // Bytes 0 to 3 hold the window and line counts, so the point count of the first line is at 4
    // and 5, low byte first. 0xFF and 0x7F make 32767.
    bytes[4] = 0xFF;
    bytes[5] = 0x7F;
    TPlotSectionImage back;
    EXPECT_FALSE(Decode(bytes, back));
    // A negative point count.
    bytes[5] = 0xFF;
    // With 0xFF in both bytes the 16-bit count is -1.
    EXPECT_FALSE(Decode(bytes, back));
}

// A line count that stops before the error-bar record its last line announces is
// damage: the record must not be read as the texts.
TEST(PlotSectionCodecTest, ACountEndingBeforeAnErrorBarRecordIsRefused) {
    TPlotSectionImage section;
    section.Windows = {SampleWindow(1)};
    section.Windows[0].Curves.pop_back();  // one line with its error-bar record: count 2
    auto bytes = Encoded(section);
    TPlotSectionImage back;
    // Shows that the section is sound before the count is changed, so the refusal below can only
    // come from that change.
    ASSERT_TRUE(Decode(bytes, back));
    // Lowers the record count from 2 to 1. The line still has its error-bar flag, but its record
    // now lies outside the count.
    bytes[2] = 1;
    bytes[3] = 0;
    EXPECT_FALSE(Decode(bytes, back));
}

class PlotSectionWindowsTest : public test::QelTest {
protected:
    void SetUp() override {
        QelTest::SetUp();
        CreatePlotWindows(TPreferences{});
    }
};

TEST_F(PlotSectionWindowsTest, PlotsInWindowsTwoAndFiveAreReadIntoWindowsOneAndTwo) {
    // Leaves gaps at windows 1, 3 and 4, so that position in the section and window number differ.
    for (int32_t n : {2, 5}) {
        TPlotWindow& w = *PlotWindow(n);
        const TPlotWindowImage image = SampleWindow(n);
        w.Curves = image.Curves;
        w.Texts = image.Texts;
        TPlotTextItem title;
        title.Text = "Window " + std::to_string(n) + " renamed";
        // The title is set on the window itself and replaces the caption of the sample image,
        // which is not copied here.
        w.SetCaption(title);
        w.Show();
    }
    const TPlotSectionImage section = CapturePlotSection();
    // Only windows with a plot are captured, so the empty ones take no place in the section.
    ASSERT_EQ(section.Windows.size(), 2u);
    const auto bytes = Encoded(section);
    // Empties the sources, so that whatever is found afterwards has come from the decoded section.
    DisposeAllPlotWindows();
    // Window 1 had something of its own: the reader empties it first.
    PlotWindow(1)->NewText("stale", 0, 0, 0, 10, 0, 0, 0);
    TPlotSectionImage back;
    ASSERT_TRUE(Decode(bytes, back));
    ApplyPlotSection(back);
    EXPECT_EQ(PlotWindow(1)->Caption(), "Window 2 renamed");
    EXPECT_EQ(PlotWindow(2)->Caption(), "Window 5 renamed");
    EXPECT_EQ(PlotWindow(1)->Texts, SampleWindow(1).Texts);
    EXPECT_EQ(PlotWindow(2)->Curves, SampleWindow(5).Curves);
    // Plots go into windows by their position in the section and not by their old number, so the
    // second one lands in window 2 and window 5 stays empty.
    EXPECT_FALSE(PlotWindow(5)->HasPlot());
    EXPECT_EQ(CurrentPlotWindow, 2);
}

TEST_F(PlotSectionWindowsTest, AnOldPlotIsReadButItsWindowStaysEmpty) {
    PlotWindow(1)->NewText("stale", 0, 0, 0, 10, 0, 0, 0);
    TPlotSectionImage back;
    // Version 2.9 marks the window to be disposed of, although its line is still decoded.
    ASSERT_TRUE(Decode(OldBlock(2.9001, true), back, 2.9001));
    ApplyPlotSection(back);
    EXPECT_FALSE(PlotWindow(1)->HasPlot());
    // The window is emptied even though nothing replaces its contents, so the stale text must be
    // gone too.
    EXPECT_TRUE(PlotWindow(1)->Texts.empty());
    EXPECT_EQ(PlotWindow(1)->Caption(), "Plot Window 1");
}

}  // namespace
}  // namespace qel
