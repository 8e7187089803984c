// The table section: written field by field and read back byte for byte.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "core/model/TableSection.h"
#include "core/settings/Settings.h"
#include "core/text/StringPool.h"
#include "support/QelTest.h"

namespace qel {
namespace {

// The tests state the byte layout by hand where it matters and otherwise compare whole images, so
// a change to the writer and the reader together still fails at the fixed offsets.
class TableSectionTest : public test::QelTest {
protected:
    std::vector<uint8_t> Bytes(const TTableSection& s) {
        ByteWriter out;
        WriteTableSection(out, s);
        return out.Data();
    }
    // Written, read and written again: the two images must be the same bytes.
    TTableSection RoundTrip(const TTableSection& s, int32_t kind) {
        // Comparing images rather than members covers each stored field without needing an
        // equality operator on the section. The kind is passed separately because the reader takes
        // it from its caller, so it has to agree with the WindowKind of the section written.
        const std::vector<uint8_t> first = Bytes(s);
        ByteReader in(first);
        TTableSection back;
        EXPECT_TRUE(ReadTableSection(in, kind, 9.0, back));
        // A reader that stops short would still fill the section correctly, so the whole image
        // must have been consumed. These are EXPECT checks because the ASSERT macros cannot be
        // used in a function that returns a value.
        EXPECT_EQ(in.Remaining(), 0u);
        EXPECT_EQ(Bytes(back), first);
        return back;
    }
    static TSectionColumn Column(const std::string& name, std::vector<Extended> values) {
        TSectionColumn c;
        c.Name = name;
        c.Values = std::move(values);
        // One flag per value, sized from c.Values because the parameter has already been moved
        // from.
        c.Entered.assign(c.Values.size(), 1);
        return c;
    }
};

TEST_F(TableSectionTest, TitleCarriesNameUnitsWidthAndColour) {
    TTableSection s;
    s.Rows = 2;
    TSectionColumn c = Column("T\rC", {1, 2});
    c.Width = 120;
    c.ColorIndex = 3;
    s.Columns.push_back(c);
    // The counts are two bytes each, low byte first, so the title begins at offset 4. Its length
    // byte and six characters take offsets 4 to 10, which is why eleven bytes are required before
    // the slice is taken.
    const std::vector<uint8_t> bytes = Bytes(s);
    // count 1, rows 2, then the title: length 6, T CR C LF 120 3.
    ASSERT_GE(bytes.size(), 11u);
    EXPECT_EQ(bytes[0], 1);
    EXPECT_EQ(bytes[2], 2);
    const std::vector<uint8_t> title(bytes.begin() + 4, bytes.begin() + 11);
    EXPECT_EQ(title, (std::vector<uint8_t>{6, 'T', '\r', 'C', '\n', 120, 3}));
    // The CR inside the name must survive, since only the LF ends the name and starts the width
    // and colour codes.
    const TTableSection back = RoundTrip(s, LookupWindowKind);
    EXPECT_EQ(back.Columns[0].Name, "T\rC");
    EXPECT_EQ(back.Columns[0].Width, 120);
    EXPECT_EQ(back.Columns[0].ColorIndex, 3);
}

TEST_F(TableSectionTest, EdgeCasesOfTitlesRoundTrip) {
    TTableSection s;
    s.Rows = 1;
    TSectionColumn longName = Column(std::string(29, 'N'), {1});
    longName.ColorIndex = 5;          // no width code; the colour still follows, cut at 30
    TSectionColumn wide = Column("W", {2});
    wide.Width = 300;                 // stored as 90
    TSectionColumn empty = Column("", {3});
    s.Columns = {longName, wide, empty};
    // A title holds at most 30 characters. With 29 taken by the name only one is left, so the
    // colour sits in the 30th character, at offset 4 + 30 = 34, with no LF or width before it.
    const std::vector<uint8_t> bytes = Bytes(s);
    EXPECT_EQ(bytes[4], 30);  // 29 characters and the colour
    EXPECT_EQ(bytes[4 + 30], 5);
    const TTableSection back = RoundTrip(s, LookupWindowKind);
    EXPECT_EQ(back.Columns[0].Name, std::string(29, 'N'));
    EXPECT_EQ(back.Columns[0].ColorIndex, 5);
    EXPECT_EQ(back.Columns[1].Width, 90);
    EXPECT_EQ(back.Columns[2].Name, "");
}

TEST_F(TableSectionTest, AStoredWidthBelowTwentyReadsAsNinety) {
    TTableSection s;
    // With no rows there are no values to store, and the title is still written and read in full.
    s.Rows = 0;
    s.Columns.push_back(Column("A", {}));
    std::vector<uint8_t> bytes = Bytes(s);
    // The length is at offset 4, "A" at 5, LF at 6 and the width at 7. Changing the image itself
    // puts the small width before the reader without depending on what the writer does with one.
    bytes[4 + 3] = 15;  // the width character after "A" LF
    ByteReader in(bytes);
    TTableSection back;
    ASSERT_TRUE(ReadTableSection(in, LookupWindowKind, 9.0, back));
    EXPECT_EQ(back.Columns[0].Width, 90);
    EXPECT_EQ(back.Columns[0].Name, "A");
}

TEST_F(TableSectionTest, RowSettingsAreStoredOnlyWhenARowHasOne) {
    TTableSection s;
    s.Rows = 2;
    s.Columns.push_back(Column("A", {1, 2}));
    // The pair of 0xFF bytes with two zeros counts as a row without settings, so two such rows
    // leave the section in its plain form.
    s.RowSettings = {{0, 0, 0xFF, 0xFF}, {0, 0, 0xFF, 0xFF}};
    std::vector<uint8_t> plain = Bytes(s);
    EXPECT_EQ(static_cast<int16_t>(plain[2] | plain[3] << 8), 2);
    s.RowSettings[1] = {1, 0, 2, 0};
    std::vector<uint8_t> marked = Bytes(s);
    // The sign of the row count tells the reader that settings are present: two rows are stored as
    // FE FF, which is 65534 unsigned and -2 once cast to int16_t. The cast is needed because the
    // shifted bytes are combined as an int.
    EXPECT_EQ(static_cast<int16_t>(marked[2] | marked[3] << 8), -2);
    // Both rows are stored as soon as one has a setting: 2 rows of 4 bytes make the 8 extra bytes.
    EXPECT_EQ(marked.size(), plain.size() + 8);
    const TTableSection back = RoundTrip(s, LookupWindowKind);
    ASSERT_EQ(back.RowSettings.size(), 2u);
    EXPECT_EQ(back.RowSettings[1][0], 1);
}

TEST_F(TableSectionTest, StringColumnsStoreTheirTextsAndABadIndexAsEmpty) {
    // This must be set before the section is written, because the tag checked below is "T"
    // followed by this text.
    VersionString = "5.213";
    const int32_t water = PoolString("Water");
    TTableSection s;
    s.Rows = 3;
    // The cells of a string column are pool indices held as numbers. Here -1 and 1E6 name no
    // pooled text, and the writer has to notice that before it looks them up.
    TSectionColumn c = Column("Fluid", {static_cast<Extended>(water), -1, 1E6L});
    c.Format = {FormatString, 0};
    c.IsString = true;
    s.Columns.push_back(c);
    const std::vector<uint8_t> bytes = Bytes(s);
    // One column with strings gives a count field of -1, where the plain section of the first test
    // gives 1. The tag then comes directly after the count, so offset 2 holds its length and not
    // the row count.
    EXPECT_EQ(static_cast<int16_t>(bytes[0] | bytes[1] << 8), -1);
    EXPECT_EQ(bytes[2], 6);  // the tag "T5.213"
    EXPECT_EQ(bytes[3], 'T');
    ByteReader in(bytes);
    TTableSection back;
    ASSERT_TRUE(ReadTableSection(in, LookupWindowKind, 9.0, back));
    // The file holds the text, not the index, so this equality also needs the pool to give "Water"
    // the same index when it is read.
    EXPECT_EQ(back.Columns[0].Values[0], water);
    EXPECT_EQ(GetPooledString(static_cast<int32_t>(back.Columns[0].Values[1])), "");
    RoundTrip(back, LookupWindowKind);
}

TEST_F(TableSectionTest, ParametricAndArraysSectionsKeepTheirExtraFields) {
    TTableSection p;
    p.WindowKind = ParametricWindowKind;
    p.Rows = 1;
    p.Columns = {Column("X", {1}), Column("Y", {BlankValue})};
    // One entry per column: 4 goes with X and 7 with Y.
    p.ParametricVars = {4, 7};
    const TTableSection pb = RoundTrip(p, ParametricWindowKind);
    EXPECT_EQ(pb.ParametricVars, (std::vector<int16_t>{4, 7}));
    // An empty cell comes back as exactly BlankValue when the file is a recent one.
    EXPECT_EQ(pb.Columns[1].Values[0], BlankValue);
    TTableSection a;
    a.WindowKind = ArraysWindowKind;
    a.Rows = 1;
    a.Columns = {Column("A\r[m]", {2.5L})};
    a.ArraysFirstRow = 3;
    EXPECT_EQ(RoundTrip(a, ArraysWindowKind).ArraysFirstRow, 3);
}

TEST_F(TableSectionTest, OldFilesStoredEmptyCellsAsAValue) {
    TTableSection s;
    s.Rows = 2;
    s.Columns.push_back(Column("A", {OldBlankValue, 1}));
    const std::vector<uint8_t> bytes = Bytes(s);
    ByteReader in(bytes);
    TTableSection back;
    // The version argument alone selects the conversion: the image comes from the current writer,
    // and 1.0 makes the reader turn OldBlankValue into BlankValue. The ordinary value 1 beside it
    // must stay as it is.
    ASSERT_TRUE(ReadTableSection(in, LookupWindowKind, 1.0, back));
    EXPECT_EQ(back.Columns[0].Values[0], BlankValue);
    EXPECT_EQ(back.Columns[0].Values[1], 1);
}

TEST_F(TableSectionTest, TruncatedAndHostileSectionsFailWithoutReadingPastTheEnd) {
    TTableSection s;
    s.Rows = 3;
    s.Columns = {Column("A", {1, 2, 3}), Column("B", {4, 5, 6})};
    const std::vector<uint8_t> bytes = Bytes(s);
    // Steps of 7 bytes let the cuts fall in the counts, the titles and the values. Each cut is
    // shorter than the image, so none of them may be accepted.
    for (std::size_t cut = 1; cut < bytes.size(); cut += 7) {
        std::vector<uint8_t> part(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut));
        ByteReader in(part);
        TTableSection back;
        EXPECT_FALSE(ReadTableSection(in, LookupWindowKind, 9.0, back)) << cut;
    }
    // Huge counts in a short file allocate nothing.
    std::vector<uint8_t> hostile = {0xFF, 0x7F, 0xFF, 0x7F, 0, 0};
    // FF 7F is 32767 with the low byte first, for both columns and rows, while only two bytes
    // follow. Sizes have to be checked against what remains before anything is reserved.
    ByteReader in(hostile);
    TTableSection back;
    EXPECT_FALSE(ReadTableSection(in, LookupWindowKind, 9.0, back));
    EXPECT_TRUE(back.Columns.empty());
    // An empty section.
    std::vector<uint8_t> empty = {0, 0};
    // A column count of zero ends the section at once, so two bytes are enough and no row count is
    // expected.
    ByteReader e(empty);
    EXPECT_TRUE(ReadTableSection(e, LookupWindowKind, 9.0, back));
    EXPECT_TRUE(back.Columns.empty());
}

TEST_F(TableSectionTest, AStringLengthBeyondAShortStringEndsTheSection) {
    TTableSection s;
    s.Rows = 1;
    TSectionColumn c = Column("S", {static_cast<Extended>(PoolString("x"))});
    c.Format = {FormatString, 0};
    c.IsString = true;
    s.Columns.push_back(c);
    std::vector<uint8_t> bytes = Bytes(s);
    // The int32 length of the only string: make it 5000.
    const std::size_t at = bytes.size() - 6;
    // The image ends with the int32 length, the single character "x" and one more byte, so the
    // length starts six bytes from the end. 5000 is 0x1388, stored as 88 13, and the two upper
    // bytes are already zero because the length was 1.
    bytes[at] = 0x88;
    bytes[at + 1] = 0x13;
    ByteReader in(bytes);
    TTableSection back;
    EXPECT_FALSE(ReadTableSection(in, LookupWindowKind, 9.0, back));
}

}  // namespace
}  // namespace qel
