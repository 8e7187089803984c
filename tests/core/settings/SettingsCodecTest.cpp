/*
 * Pins the stored byte layout of the settings records: their sizes, the offsets of their fields
 * and the little-endian order of their integers. Records are encoded through a ByteWriter,
 * compared with bytes worked out by hand, and in most tests decoded again through a ByteReader and
 * compared with the original. Cut input must leave the reader in its failed state. A last test
 * moves integration settings into the preferences and back without any encoding.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <functional>
#include "core/base/BinaryCodec.h"
#include "core/settings/Settings.h"
#include "support/QelTest.h"

namespace qel {
namespace {

class SettingsCodecTest : public test::QelTest {};

// Gives the stored form of a whole preferences record, so tests can compare or cut it as a plain
// byte vector.
std::vector<uint8_t> Encoded(const TPreferences& p) {
    ByteWriter w;
    EncodePreferences(w, p);
    return w.Data();
}

// Gives the ten stored bytes of an extended number. Expected values are built with the same
// EncodeExtended, so these tests check where a number sits, not how its bits are formed.
std::vector<uint8_t> ExtBytes(Extended v) {
    uint8_t raw[10];
    EncodeExtended(v, raw);
    return {raw, raw + 10};
}

// The records are packed, with no padding for alignment: unit settings are 5 single bytes and a
// 10-byte number, 15 in all, and stop criteria are 10 + 10 + 4 + 4 = 28. The defaults table is 26
// records of 64 bytes, 1664 in all.
TEST_F(SettingsCodecTest, RecordsHaveTheirStoredSizes) {
    ByteWriter units, stop, one, table, prefs, startup;
    EncodeUnitSettings(units, TUnitSettings{});
    EncodeStopCriteria(stop, TStopCriteria{});
    EncodeVarDefaults(one, TVarDefaults{});
    EncodeVarDefaultsTable(table, TVarDefaultsTable{});
    EncodePreferences(prefs, TPreferences{});
    EncodeStartupMessageList(startup, TStartupMessageList{});
    EXPECT_EQ(units.Size(), UnitSettingsSize);
    EXPECT_EQ(units.Size(), 15u);
    EXPECT_EQ(stop.Size(), 28u);
    EXPECT_EQ(one.Size(), 64u);
    EXPECT_EQ(table.Size(), 1664u);
    EXPECT_EQ(prefs.Size(), 254u);
    EXPECT_EQ(startup.Size(), 24u);
}

// Each preference field is written at its offset, and only there.
TEST_F(SettingsCodecTest, PreferenceFieldsSitAtTheirOffsets) {
    // One field to change: how to set it, where its bytes start, and what those bytes must be.
    struct Case {
        const char* field;
        std::size_t offset;
        std::function<void(TPreferences&)> set;
        std::vector<uint8_t> bytes;
    };
    // Two-byte values mostly have different halves, so a swapped byte order shows: 0x1234 must be
    // stored as 0x34, 0x12. Array entries also pin the start of their array: TextStyles[7] at 142
    // puts entry 0 at 142 - 7 x 2 = 128. Reserved184 starts at byte 184, so its entry 69 is byte
    // 253, the last of the 254.
    const Case cases[] = {
        {"ColoredText", 1, [](TPreferences& p) { p.ColoredText = 0xC1; }, {0xC1}},
        {"HideSolutionAfterChange", 7, [](TPreferences& p) { p.HideSolutionAfterChange = 0xC7; }, {0xC7}},
        {"PrintFontSize", 10, [](TPreferences& p) { p.PrintFontSize = 0x1234; }, {0x34, 0x12}},
        {"UseArraysWindow", 14, [](TPreferences& p) { p.UseArraysWindow = 0xEE; }, {0xEE}},
        {"ShowWarnings", 19, [](TPreferences& p) { p.ShowWarnings = 0xAB; }, {0xAB}},
        {"ShowLineBreaks", 21, [](TPreferences& p) { p.ShowLineBreaks = 0xAC; }, {0xAC}},
        {"ScreenFont", 25, [](TPreferences& p) { p.ScreenFont = 0x0607; }, {0x07, 0x06}},
        {"ScreenFontSize", 27, [](TPreferences& p) { p.ScreenFontSize = 0x0809; }, {0x09, 0x08}},
        {"RecentFileCount", 31, [](TPreferences& p) { p.RecentFileCount = -2; }, {0xFE, 0xFF}},
        {"PlotSize height", 35, [](TPreferences& p) { p.PlotSize[1] = 0x0102; }, {0x02, 0x01}},
        {"PlotTextSizes[3]", 71, [](TPreferences& p) { p.PlotTextSizes[3] = 0x0A0B; }, {0x0B, 0x0A}},
        {"PlotBorderThick", 75, [](TPreferences& p) { p.PlotBorderThick = 0x4B; }, {0x4B}},
        {"PlotGridlines", 76, [](TPreferences& p) { p.PlotGridlines = 0x0C0D; }, {0x0D, 0x0C}},
        {"TickSizes minor", 82, [](TPreferences& p) { p.TickSizes[1] = 0x5152; }, {0x52, 0x51}},
        {"IntegrationSmallestStep", 84, [](TPreferences& p) { p.IntegrationSmallestStep = 0.125L; }, ExtBytes(0.125L)},
        {"IntegrationDoubleBelow", 114, [](TPreferences& p) { p.IntegrationDoubleBelow = 3.5L; }, ExtBytes(3.5L)},
        {"CommentColors[1]", 126, [](TPreferences& p) { p.CommentColors[1] = 0x0E0F; }, {0x0F, 0x0E}},
        {"TextStyles[7]", 142, [](TPreferences& p) { p.TextStyles[7] = 0x2122; }, {0x22, 0x21}},
        {"HideSpeedbar", 145, [](TPreferences& p) { p.HideSpeedbar = 0x91; }, {0x91}},
        {"ImaginaryJ", 147, [](TPreferences& p) { p.ImaginaryJ = 0x93; }, {0x93}},
        {"CopyPlotsInColor", 149, [](TPreferences& p) { p.CopyPlotsInColor = 0x95; }, {0x95}},
        {"PrintTableStyles calculated", 156, [](TPreferences& p) { p.PrintTableStyles[1] = 0x3132; }, {0x32, 0x31}},
        {"BitmapResolution", 158, [](TPreferences& p) { p.BitmapResolution = 0x4142; }, {0x42, 0x41}},
        {"IntegrationCheckInterval", 160, [](TPreferences& p) { p.IntegrationCheckInterval = 0x6162; }, {0x62, 0x61}},
        {"AutosaveMinutes", 162, [](TPreferences& p) { p.AutosaveMinutes = 0x7172; }, {0x72, 0x71}},
        {"IntegrationFixedStep", 174, [](TPreferences& p) { p.IntegrationFixedStep = -0.25L; }, ExtBytes(-0.25L)},
        {"last reserved byte", 253, [](TPreferences& p) { p.Reserved184[69] = 0xFD; }, {0xFD}},
    };
    // The encoded defaults are the background for every case; only the bytes of the changed field
    // may differ from them.
    const std::vector<uint8_t> base = Encoded(TPreferences{});
    for (const auto& c : cases) {
        TPreferences p;
        c.set(p);
        std::vector<uint8_t> expected = base;
        // The patch must stay inside the vector, as memcpy does not check: the last case writes
        // one byte at 253 of 254.
        std::memcpy(expected.data() + c.offset, c.bytes.data(), c.bytes.size());
        // Comparing the whole record, not just the patched bytes, also catches a field that spills
        // into its neighbours.
        EXPECT_EQ(Encoded(p), expected) << c.field;
        ByteReader r(expected);
        // Decodes the patched bytes, not the encoder's output, so the decoder is checked against
        // the expected layout on its own.
        EXPECT_EQ(DecodePreferences(r), p) << c.field;
    }
}

TEST_F(SettingsCodecTest, VariableDefaultsLayout) {
    TVarDefaults d;
    d.Guess = 300;
    // The infinite bound is stored as an ordinary ten-byte number in its own slot; there is no
    // separate flag for it.
    d.Lower = -InfiniteValue;
    d.Upper = 1E3L;
    d.Format = {FormatFixed, 2};
    d.Units = "kJ/kg";
    ByteWriter w;
    EncodeVarDefaults(w, d);
    const auto& b = w.Data();
    ASSERT_EQ(b.size(), 64u);
    EXPECT_EQ(std::vector<uint8_t>(b.begin(), b.begin() + 10), ExtBytes(300));
    EXPECT_EQ(std::vector<uint8_t>(b.begin() + 10, b.begin() + 20), ExtBytes(-InfiniteValue));
    EXPECT_EQ(std::vector<uint8_t>(b.begin() + 20, b.begin() + 30), ExtBytes(1E3L));
    EXPECT_EQ(b[30], FormatFixed);
    EXPECT_EQ(b[31], 2);
    EXPECT_EQ(b[32], 0);
    // The units are a length byte followed by the characters without a terminator: 5 at byte 33,
    // then "kJ/kg" in bytes 34 to 38.
    EXPECT_EQ(b[33], 5);
    EXPECT_EQ(std::string(b.begin() + 34, b.begin() + 39), "kJ/kg");
    ByteReader r(b);
    EXPECT_EQ(DecodeVarDefaults(r), d);
}

TEST_F(SettingsCodecTest, UnitSettingsAndStopCriteriaLayout) {
    TUnitSettings u{1, 1, 1, 1, 1, 1.0L};
    ByteWriter wu;
    EncodeUnitSettings(wu, u);
    // Five single bytes come first and the extended number follows directly at byte 5.
    std::vector<uint8_t> expected = {1, 1, 1, 1, 1};
    auto one = ExtBytes(1.0L);
    expected.insert(expected.end(), one.begin(), one.end());
    EXPECT_EQ(wu.Data(), expected);

    TStopCriteria s{1E-8L, 1E-12L, 0x01020304, 60};
    ByteWriter ws;
    EncodeStopCriteria(ws, s);
    const auto& b = ws.Data();
    EXPECT_EQ(std::vector<uint8_t>(b.begin(), b.begin() + 10), ExtBytes(1E-8L));
    EXPECT_EQ(std::vector<uint8_t>(b.begin() + 10, b.begin() + 20), ExtBytes(1E-12L));
    // The two 32-bit counts fill the last eight bytes, low byte first, so 60 becomes 60, 0, 0, 0.
    EXPECT_EQ(std::vector<uint8_t>(b.begin() + 20, b.end()), (std::vector<uint8_t>{4, 3, 2, 1, 60, 0, 0, 0}));
    ByteReader r(b);
    EXPECT_EQ(DecodeStopCriteria(r), s);
}

TEST_F(SettingsCodecTest, StartupListLayout) {
    TStartupMessageList s;
    s.Count = 2;
    s.Ids[0] = 508;
    // Entry 10 lies beyond Count, yet it must be stored and read back: all slots are written,
    // whatever Count says.
    s.Ids[10] = -1;
    ByteWriter w;
    EncodeStartupMessageList(w, s);
    const auto& b = w.Data();
    EXPECT_EQ(b[0], 2);
    // 508 is 0x01FC, stored as 0xFC and 0x01: 252 + 1 x 256. Ids start at byte 2 with two bytes
    // each, so entry 10 is at 2 + 10 x 2 = 22.
    EXPECT_EQ(b[2] | (b[3] << 8), 508);
    EXPECT_EQ(b[22], 0xFF);
    EXPECT_EQ(b[23], 0xFF);
    ByteReader r(b);
    EXPECT_EQ(DecodeStartupMessageList(r), s);
}

// A record cut short is reported by the reader instead of being read past its end.
TEST_F(SettingsCodecTest, ShortInputFailsWithoutOverrun) {
    const std::vector<uint8_t> full = Encoded(TPreferences{});
    // Every length is short of both records, 254 and 1664 bytes. 25 ends just before ScreenFont,
    // 173 one byte before IntegrationFixedStep, and 253 lacks only the last reserved byte. For the
    // defaults table, 253 = 3 x 64 + 61 ends inside the fourth record.
    for (std::size_t n : {std::size_t{0}, std::size_t{1}, std::size_t{25}, std::size_t{173}, std::size_t{253}}) {
        std::vector<uint8_t> cut(full.begin(), full.begin() + n);
        ByteReader r(cut);
        DecodePreferences(r);
        EXPECT_TRUE(r.Failed()) << n;
        ByteReader rv(cut);
        DecodeVarDefaultsTable(rv);
        EXPECT_TRUE(rv.Failed()) << n;
    }
}

TEST_F(SettingsCodecTest, IntegrationDefaultsTravelThroughThePreferences) {
    // Six different values, so two fields swapped on the way in or out would be noticed.
    TIntegrationSettings s{12, 0.001L, 0.05L, 1E-4L, 1E-7L, 0.02L};
    TPreferences p;
    StoreIntegrationDefaults(p, s);
    EXPECT_EQ(IntegrationDefaultsOf(p), s);
    // The shipped preferences carry the shipped integration settings.
    EXPECT_EQ(IntegrationDefaultsOf(TPreferences{}), TIntegrationSettings{});
}

}  // namespace
}  // namespace qel
