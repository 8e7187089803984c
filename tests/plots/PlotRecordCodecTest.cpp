// The stored plot records: a plot line's 180 bytes and its error-bar record, a text's
// 122 bytes, the title record and the 79-byte settings block, each field at its
// offset, and back.
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "core/base/BinaryCodec.h"
#include "plots/model/PlotCurve.h"
#include "plots/model/PlotSettings.h"
#include "plots/model/PlotTextItem.h"

namespace qel {
namespace {

// Joins two bytes low byte first. The cast to int16_t restores the sign, so the bytes FE FF read
// as -2. There is no bounds check here or in U32At, so the offset must lie inside the vector.
int16_t I16At(const std::vector<uint8_t>& b, std::size_t at) { return static_cast<int16_t>(b[at] | (b[at + 1] << 8)); }
// The top byte is widened to unsigned before its shift, because shifting a byte of 0x80 or more by
// 24 as an int would run into the sign bit.
uint32_t U32At(const std::vector<uint8_t>& b, std::size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}
Extended ExtAt(const std::vector<uint8_t>& b, std::size_t at) { return DecodeExtended(b.data() + at); }

// A Parametric line of three points with a Y uncertainty and every field distinct.
TPlotCurve SampleCurve() {
    TPlotCurve c;
    c.PointCount = 3;
    c.XData = {1, 2, 3};
    c.YData = {10, 20, 30};
    c.Kind = 1;
    c.Spline = 1;
    c.LogAxis = {0, 1};
    c.GridLines = {1, 0};
    c.AxisMin = {0.5L, 1};
    c.AxisMax = {3.5L, 100};
    c.FirstRow = 4;
    c.LastRow = 6;
    c.Source = {7, 8};
    c.Intervals = {5, 4};
    c.AxisName = {"T", "P_sat"};
    // Stored as a 6-byte real: the exponent byte 0x82 less the bias 129 gives 2^1, and 0x40 in the
    // last byte gives the mantissa 1.5, so 1.5 * 2 = 3.
    c.IntegralRun = 3;
    c.SplineAllowed = 1;
    c.LogTicks = {0, 1};
    // Flag, presence mark and array agree here for Y only. The marker tests below break this
    // agreement on purpose by clearing the flags while the array stays.
    c.ErrorBars = {0, 1};
    c.HasErrorData = {false, true};
    c.ErrorData[1] = {0.1L, 0.2L, 0.3L};
    c.TableKind = PlotTableParametric;
    c.AxisSide = 2;
    c.CurveNumber = 5;
    c.LabelDigits = {2, 3};
    c.LabelFormat = {1, 3};
    // The negative count shows that the field keeps its sign in the record.
    c.MinorTicks = {4, -2};
    c.SymbolSize = 8;
    c.SymbolStep = 2;
    c.LineStyle = 4;
    c.Symbol = 21;
    c.Color = 15;
    c.AutoUpdate = 1;
    c.ZeroLine = {1, 0};
    return c;
}

// Runs the same curve through either encoder, so that a line's head and its error-bar head can be
// compared byte by byte.
std::vector<uint8_t> HeadBytes(const TPlotCurve& c, bool errorRecord = false) {
    ByteWriter w;
    if (errorRecord) EncodeErrorBarHead(w, c);
    else EncodePlotCurveHead(w, c);
    return w.Data();
}

TEST(PlotCurveRecordTest, EveryFieldStandsAtItsOffset) {
    const auto b = HeadBytes(SampleCurve());
    // Has to stop the test on failure, since the checks below index the vector up to its last
    // byte.
    ASSERT_EQ(b.size(), PlotCurveStoredSize);
    EXPECT_EQ(I16At(b, 0), 3);
    EXPECT_EQ(b[10], 1);
    EXPECT_EQ(b[11], 1);
    EXPECT_EQ(b[13], 1);
    EXPECT_EQ(b[14], 1);
    EXPECT_EQ(ExtAt(b, 16), 0.5L);
    EXPECT_EQ(ExtAt(b, 26), 1);
    EXPECT_EQ(ExtAt(b, 36), 3.5L);
    EXPECT_EQ(ExtAt(b, 46), 100);
    EXPECT_EQ(I16At(b, 56), 4);
    EXPECT_EQ(I16At(b, 58), 6);
    EXPECT_EQ(I16At(b, 60), 7);
    EXPECT_EQ(I16At(b, 62), 8);
    EXPECT_EQ(I16At(b, 64), 5);
    EXPECT_EQ(I16At(b, 66), 4);
    // A name is a length byte followed by its characters. The slots start at 68 and 99, 31 bytes
    // apart, which leaves room for 30 characters.
    EXPECT_EQ(b[68], 1);
    EXPECT_EQ(b[69], 'T');
    EXPECT_EQ(b[99], 5);
    EXPECT_EQ(std::string(b.begin() + 100, b.begin() + 105), "P_sat");
    // 3.0 as a 6-byte real.
    EXPECT_EQ(std::vector<uint8_t>(b.begin() + 130, b.begin() + 136), (std::vector<uint8_t>{0x82, 0, 0, 0, 0, 0x40}));
    EXPECT_EQ(b[136], 1);
    EXPECT_EQ(b[138], 1);
    EXPECT_EQ(b[140], 1);
    // The step from 140 to 149 passes over the two four-byte error-bar markers at 141 and 145,
    // which have a test of their own.
    EXPECT_EQ(I16At(b, 149), 1);
    EXPECT_EQ(I16At(b, 151), 2);
    EXPECT_EQ(I16At(b, 153), 5);
    EXPECT_EQ(I16At(b, 155), 2);
    EXPECT_EQ(I16At(b, 157), 3);
    EXPECT_EQ(b[159], 1);
    EXPECT_EQ(b[160], 3);
    EXPECT_EQ(I16At(b, 161), 4);
    EXPECT_EQ(I16At(b, 163), -2);
    EXPECT_EQ(I16At(b, 165), 8);
    EXPECT_EQ(I16At(b, 167), 2);
    EXPECT_EQ(I16At(b, 169), 4);
    EXPECT_EQ(I16At(b, 171), 21);
    EXPECT_EQ(I16At(b, 173), 15);
    EXPECT_EQ(b[175], 1);
    // The last pair of 16-bit fields, at 176 and 178, ends exactly at byte 180, the size of the
    // record.
    EXPECT_EQ(I16At(b, 176), 1);
    EXPECT_EQ(I16At(b, 178), 0);
}

TEST(PlotCurveRecordTest, ReferenceFieldsAreMarkersThatTellWhatFollows) {
    TPlotCurve c = SampleCurve();
    auto b = HeadBytes(c);
    EXPECT_EQ(U32At(b, 2), 1u);
    EXPECT_EQ(U32At(b, 6), 1u);
    // The error-bar record follows: both uncertainty fields say so, also the X one
    // whose array does not exist.
    EXPECT_EQ(U32At(b, 141), 1u);
    EXPECT_EQ(U32At(b, 145), 1u);

    // Arrays kept after the flags were cleared: no record follows, so no marker.
    c.ErrorBars = {0, 0};
    b = HeadBytes(c);
    EXPECT_EQ(U32At(b, 141), 0u);
    EXPECT_EQ(U32At(b, 145), 0u);

    // Only Parametric lines have error-bar records.
    c = SampleCurve();
    // The flags and the Y error array are still set, so the table kind alone must turn the markers
    // off.
    c.TableKind = PlotTableLookup;
    b = HeadBytes(c);
    EXPECT_EQ(U32At(b, 141) | U32At(b, 145), 0u);

    // A default curve has no points, so the markers for the X and Y arrays are zero as well.
    c = TPlotCurve{};
    b = HeadBytes(c);
    EXPECT_EQ(U32At(b, 2) | U32At(b, 6), 0u);
}

TEST(PlotCurveRecordTest, TheErrorBarRecordIsACopyWithoutLineOrSymbolAndANegatedNumber) {
    const TPlotCurve c = SampleCurve();
    const auto line = HeadBytes(c);
    const auto bar = HeadBytes(c, true);
    ASSERT_EQ(bar.size(), PlotCurveStoredSize);
    EXPECT_EQ(I16At(bar, 169), 0);
    EXPECT_EQ(I16At(bar, 171), 0);
    // Curve number 5 becomes -5, which tells the error-bar record from the line it belongs to.
    EXPECT_EQ(I16At(bar, 153), -5);
    // Each uncertainty field marks its own array.
    EXPECT_EQ(U32At(bar, 141), 0u);
    EXPECT_EQ(U32At(bar, 145), 1u);
    for (std::size_t i = 0; i < PlotCurveStoredSize; ++i) {
        // The bytes allowed to differ are the two markers (141 to 148), the curve number (153 and
        // 154), and line style with symbol (169 to 172). If the encoder is to change another
        // field, its range must be added here.
        const bool changed = (i >= 141 && i < 149) || (i >= 153 && i < 155) || (i >= 169 && i < 173);
        if (!changed) {
            EXPECT_EQ(bar[i], line[i]) << "byte " << i;
        }
    }
}

TEST(PlotCurveRecordTest, AHeadReadsBackIntoTheSameFields) {
    TPlotCurve c = SampleCurve();
    const auto b = HeadBytes(c);
    TPlotCurve back;
    DecodePlotCurveHead(b.data(), back);
    // The arrays are the reader's to fill.
    c.XData.clear();
    c.YData.clear();
    // ErrorBars is not reset, because those flags are part of the head and must come back. The
    // arrays and their presence marks are not restored by decoding a head.
    c.ErrorData = {};
    c.HasErrorData = {};
    EXPECT_EQ(back, c);
}

TEST(PlotCurveRecordTest, LongAxisNamesAreCutToThirtyCharacters) {
    TPlotCurve c;
    // Uncut, 40 characters would run ten bytes past the slot and into the second name.
    c.AxisName[0] = std::string(40, 'x');
    const auto b = HeadBytes(c);
    TPlotCurve back;
    DecodePlotCurveHead(b.data(), back);
    EXPECT_EQ(back.AxisName[0], std::string(30, 'x'));
}

TEST(PlotCurveRecordTest, SixteenBitCountsAreCheckedBeforeALineIsMade) {
    struct Case {
        int32_t points, first, last;
        bool fits;
    };
    // 32767 is the largest signed 16-bit value. The third case has only 10 points but is refused
    // for its row numbers; an empty line fits, a negative count does not.
    for (const Case& k : {Case{32767, 1, 32767, true}, Case{32768, 1, 32768, false}, Case{10, 40000, 40009, false},
                          Case{0, 0, 0, true}, Case{-1, 1, 1, false}})
        EXPECT_EQ(CurveFitsStoredRecord(k.points, k.first, k.last), k.fits) << k.points << " " << k.first;
}

TEST(PlotTextItemRecordTest, EveryFieldStandsAtItsOffsetAndReadsBack) {
    TPlotTextItem t;
    t.Text = "x_i = 5";
    t.Extent = {225, 35, 999, 999};
    t.SavedExtent = {1, 2, 3, 4};
    t.LegendCurve = 2;
    t.Color = 3;
    t.Size = 12;
    t.Font = 2;
    t.Pending = -1.0f;
    t.Style = 5;
    t.Opaque = 1;
    t.Framed = 1;
    t.Orientation = 2;
    t.Angle = -45;
    t.Selected = 1;
    t.Aligned = 1;
    ByteWriter w;
    EncodePlotTextItem(w, t);
    const auto& b = w.Data();
    ASSERT_EQ(b.size(), PlotTextItemSize);
    // The length of "x_i = 5". The extent starts at 81, so the text has at most 80 bytes after its
    // length byte.
    EXPECT_EQ(b[0], 7);
    EXPECT_EQ(I16At(b, 81), 225);
    EXPECT_EQ(I16At(b, 83), 35);
    EXPECT_EQ(I16At(b, 85), 999);
    EXPECT_EQ(U32At(b, 89), 0u);  // the font handle is never stored
    EXPECT_EQ(I16At(b, 93), 1);
    EXPECT_EQ(I16At(b, 99), 4);
    EXPECT_EQ(I16At(b, 101), 2);
    EXPECT_EQ(I16At(b, 103), 3);
    EXPECT_EQ(I16At(b, 105), 12);
    EXPECT_EQ(I16At(b, 107), 2);
    float pending = 0;
    // Copied rather than read through a float pointer, since offset 109 is not aligned for a
    // float.
    std::memcpy(&pending, b.data() + 109, 4);
    EXPECT_EQ(pending, -1.0f);
    EXPECT_EQ(I16At(b, 113), 5);
    EXPECT_EQ(b[115], 1);
    EXPECT_EQ(b[116], 1);
    EXPECT_EQ(b[117], 2);
    EXPECT_EQ(I16At(b, 118), -45);
    EXPECT_EQ(b[120], 1);
    EXPECT_EQ(b[121], 1);
    ByteReader r(b);
    TPlotTextItem back;
    ASSERT_TRUE(DecodePlotTextItem(r, back));
    EXPECT_EQ(back, t);
}

TEST(PlotTextItemRecordTest, TheTitleRecordHoldsOnlyTheCaptionAndItsMark) {
    ByteWriter w;
    EncodePlotTextItem(w, MakeTitleRecord("Efficiency against pressure"));
    const auto& b = w.Data();
    EXPECT_EQ(b[0], 27);
    EXPECT_EQ(std::string(b.begin() + 1, b.begin() + 28), "Efficiency against pressure");
    // The mark stands in the slot that holds LegendCurve in an ordinary text record, so -99 cannot
    // be used as a curve number there.
    EXPECT_EQ(I16At(b, 101), -99);
    // Starts after the length byte and the 27 characters. The two bytes of the mark are skipped;
    // all others must be zero.
    for (std::size_t i = 28; i < PlotTextItemSize; ++i)
        if (i != 101 && i != 102) {
            EXPECT_EQ(b[i], 0) << "byte " << i;
        }
}

TEST(PlotTextItemRecordTest, AShortRecordIsRefused) {
    // One byte less than a full record, the closest case that must fail.
    std::vector<uint8_t> b(121, 0);
    ByteReader r(b);
    TPlotTextItem t;
    EXPECT_FALSE(DecodePlotTextItem(r, t));
}

TEST(PlotSettingsRecordTest, EveryFieldStandsAtItsOffsetAndReadsBack) {
    TPlotSettings s;
    s.PlotArea = {50, 20, 450, 320};
    s.ResolutionX = 96;
    s.ResolutionY = 97;
    s.PropertySubstance = 12;
    s.AutoScale = {0, 1, 0, 1};
    s.AxisTextColor = {1, 2, 3, 4};
    s.AxisTextStyle = {0, 1, 2, 4};
    s.AxisTextFont = {0, 5, 6, 7};
    s.AxisTextSize = {0, 8, 10, 12};
    s.BorderColor = 9;
    s.ThickBorder = 1;
    s.InitFlag = 1;
    s.MajorTickSize = 6;
    s.MinorTickSize = 4;
    s.GridLineStyle = 1;
    s.GridColor = 14;
    s.ToolBarLeft = 460;
    s.ToolBarTop = 12;
    s.ShowBandKey = 0;
    s.ToolBarVisible = 1;
    ByteWriter w;
    EncodePlotSettings(w, s, true);
    const auto& b = w.Data();
    ASSERT_EQ(b.size(), PlotSettingsSize);
    EXPECT_EQ(I16At(b, 0), 50);
    EXPECT_EQ(I16At(b, 6), 320);
    EXPECT_EQ(I16At(b, 10), 97);
    EXPECT_EQ(I16At(b, 12), 12);
    EXPECT_EQ(b[15], 1);
    EXPECT_EQ(b[17], 1);
    // The four-axis arrays take 8 bytes each: colors from 20, styles from 28, fonts from 36, sizes
    // from 44. Offset 38 is therefore the second font, 5.
    EXPECT_EQ(I16At(b, 20), 1);
    EXPECT_EQ(I16At(b, 26), 4);
    EXPECT_EQ(I16At(b, 34), 4);
    EXPECT_EQ(I16At(b, 38), 5);
    EXPECT_EQ(I16At(b, 50), 12);
    EXPECT_EQ(I16At(b, 52), 9);
    EXPECT_EQ(b[54], 1);
    // The single byte at 54 puts the following 16-bit fields on odd offsets; the record has no
    // alignment padding here.
    EXPECT_EQ(I16At(b, 55), 1);
    EXPECT_EQ(I16At(b, 57), 6);
    EXPECT_EQ(I16At(b, 59), 4);
    EXPECT_EQ(I16At(b, 61), 1);
    EXPECT_EQ(I16At(b, 63), 14);
    EXPECT_EQ(I16At(b, 65), 460);
    EXPECT_EQ(I16At(b, 67), 12);
    // Comes from the encoder's third argument, not from a field of the settings.
    EXPECT_EQ(U32At(b, 73), 1u);
    EXPECT_EQ(b[77], 0);
    EXPECT_EQ(b[78], 1);
    ByteReader r(b);
    TPlotSettings back;
    ASSERT_TRUE(DecodePlotSettings(r, back));
    EXPECT_EQ(back, s);
}

TEST(PlotSettingsRecordTest, TheStoredListHeadIsIgnoredWhenRead) {
    TPlotSettings s;
    ByteWriter w;
    EncodePlotSettings(w, s, false);
    // A copy, so that the stored bytes can be altered before they are read.
    auto b = w.Data();
    // Fills the four bytes of the list head with a value the encoder did not write. The settings
    // must still compare equal, so nothing read from these bytes may reach them.
    for (std::size_t i = 73; i < 77; ++i) b[i] = 0xCD;
    ByteReader r(b);
    TPlotSettings back;
    ASSERT_TRUE(DecodePlotSettings(r, back));
    EXPECT_EQ(back, s);
}

}  // namespace
}  // namespace qel
