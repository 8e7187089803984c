/*
 * Pins the byte layout of two fixed-size settings records. Each test fills or defaults a struct
 * and encodes it through a Bytes overload; most then check fields at literal offsets, and the
 * blocks are decoded again through a ByteReader. I32At and I16At assemble integers without the
 * reader, so a mistake shared by encoder and decoder still shows. The offsets are the contract:
 * moving a field breaks the reading of blocks written earlier.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "core/base/BinaryCodec.h"
#include "solver/MinMaxSettings.h"
#include "solver/UncertaintySettings.h"

namespace qel {
namespace {

std::vector<uint8_t> Bytes(const TMinMaxSettings& s) {
    ByteWriter w;
    EncodeMinMaxSettings(w, s);
    return w.Data();
}

std::vector<uint8_t> Bytes(const TUncertaintySettings& s) {
    ByteWriter w;
    EncodeUncertaintySettings(w, s);
    return w.Data();
}

// Little-endian. The top byte is made unsigned before the shift because 0x80 or more, shifted by
// 24, does not fit a signed int. Four bytes must exist from the offset on; nothing checks the
// bounds.
int32_t I32At(const std::vector<uint8_t>& b, std::size_t at) {
    return static_cast<int32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24);
}
int16_t I16At(const std::vector<uint8_t>& b, std::size_t at) { return static_cast<int16_t>(b[at] | b[at + 1] << 8); }
Extended ExtAt(const std::vector<uint8_t>& b, std::size_t at) { return DecodeExtended(&b[at]); }

TEST(MinMaxSettingsRecord, FieldsStandAtTheirOffsetsAndRoundTrip) {
    TMinMaxSettings s;
    s.Maximize = 1;
    s.ObjectiveVar = 17;
    s.MaxIterations = 800;
    s.Tolerance = 2.5E-6L;
    s.NumIndependent = 3;
    // Ten 16-bit slots start at byte 17, so the last stands at 17 + 9 * 2 = 35. Its -2 shows that
    // the sign survives.
    s.Independent = {4, 5, 6, 0, 0, 0, 0, 0, 0, -2};
    s.Method = 1;
    s.Reserved = {9, 8, 7, 6};
    const std::vector<uint8_t> b = Bytes(s);
    ASSERT_EQ(b.size(), MinMaxSettingsSize);
    EXPECT_EQ(b[0], 1);
    EXPECT_EQ(I16At(b, 1), 17);
    EXPECT_EQ(I16At(b, 3), 800);
    // Compared exactly, not within a tolerance: the ten stored bytes must carry the value without
    // loss.
    EXPECT_EQ(ExtAt(b, 5), 2.5E-6L);
    EXPECT_EQ(I16At(b, 15), 3);
    EXPECT_EQ(I16At(b, 17), 4);
    EXPECT_EQ(I16At(b, 35), -2);
    EXPECT_EQ(I16At(b, 37), 1);
    EXPECT_EQ(std::vector<uint8_t>(b.begin() + 39, b.end()), (std::vector<uint8_t>{9, 8, 7, 6}));
    ByteReader r(b);
    EXPECT_EQ(DecodeMinMaxSettings(r), s);
    EXPECT_FALSE(r.Failed());
    EXPECT_EQ(r.Remaining(), 0u);
}

TEST(MinMaxSettingsRecord, ACallLimitBeyondSixteenBitsIsWrittenAsTheLargestItHolds) {
    TMinMaxSettings s;
    // Cut to its low sixteen bits, 51200 would read back as -14336, hence the clamp to 32767.
    s.MaxIterations = 51200;
    const std::vector<uint8_t> b = Bytes(s);
    EXPECT_EQ(I16At(b, 3), 32767);
    // A block whose limit an older writer wrapped to a negative number reads back as
    // the limit it was.
    std::vector<uint8_t> wrapped = b;
    // 40000 is 0x9C40, stored as 40 9C. As a signed 16-bit number that is -25536, and the decoder
    // has to return -25536 + 65536 = 40000.
    wrapped[3] = static_cast<uint8_t>(40000 & 0xFF);
    wrapped[4] = static_cast<uint8_t>(40000 >> 8);
    ByteReader r(wrapped);
    EXPECT_EQ(DecodeMinMaxSettings(r).MaxIterations, 40000);
}

TEST(MinMaxSettingsRecord, AShortBlockFailsToRead) {
    std::vector<uint8_t> b = Bytes(TMinMaxSettings{});
    // The byte removed is the last reserved one, so even a block with all its named settings
    // intact counts as short. The reader holds the failure, which is why the decoded value is
    // ignored.
    b.pop_back();
    ByteReader r(b);
    DecodeMinMaxSettings(r);
    EXPECT_TRUE(r.Failed());
}

TEST(UncertaintySettingsRecord, FieldsStandAtTheirOffsetsAndRoundTrip) {
    TUncertaintySettings s;
    s.Reserved0 = {1, 2};
    s.CalculatedVar = 12;
    s.NumMeasured = 2;
    s.Reserved10 = {3, 4};
    // Entry 0 is left alone and must be written as its default, -1, as must the unused entry 30.
    s.MeasuredVars[1] = 7;
    s.MeasuredVars[2] = 8;
    s.Partials[1] = 2;
    s.Partials[30] = -3.5L;
    s.Words[0] = 11;
    s.Words[30] = 5;
    s.Flags[30] = 0xAB;
    const std::vector<uint8_t> b = Bytes(s);
    ASSERT_EQ(b.size(), UncertaintySettingsSize);
    EXPECT_EQ(b[0], 1);
    EXPECT_EQ(I32At(b, 2), 12);
    EXPECT_EQ(I32At(b, 6), 2);
    EXPECT_EQ(I32At(b, 10), 3);
    EXPECT_EQ(I32At(b, 18), -1);  // entry 0 of the measured list
    EXPECT_EQ(I32At(b, 22), 7);
    EXPECT_EQ(I32At(b, 26), 8);
    EXPECT_EQ(I32At(b, 138), -1);
    EXPECT_EQ(ExtAt(b, 142), 0);
    EXPECT_EQ(ExtAt(b, 152), 2);
    // Each list has 31 entries: partials of ten bytes from 142 (142 + 30 * 10 = 442), words of
    // four from 452 (452 + 30 * 4 = 572), flags of one from 576 (576 + 30 = 606).
    EXPECT_EQ(ExtAt(b, 442), -3.5L);
    EXPECT_EQ(I32At(b, 452), 11);
    EXPECT_EQ(I32At(b, 572), 5);
    EXPECT_EQ(b[606], 0xAB);
    ByteReader r(b);
    EXPECT_EQ(DecodeUncertaintySettings(r), s);
    EXPECT_EQ(r.Remaining(), 0u);
    // The bytes written again from what was read are the same bytes.
    ByteReader again(b);
    EXPECT_EQ(Bytes(DecodeUncertaintySettings(again)), b);
}

TEST(UncertaintySettingsRecord, DocumentsCarryTheIntegrationStepsInTheLastPartials) {
    TIntegrationSettings integration;
    integration.FixedStep = 0.25L;
    integration.SmallestStep = 1E-4L;
    integration.LargestStep = 0.5L;
    integration.HalveAbove = 2E-3L;
    integration.DoubleBelow = 3E-6L;
    integration.CheckInterval = 9;
    TUncertaintySettings s;
    s.Partials[25] = 4;
    // Word 27 lies at 452 + 27 * 4 = 560, inside the range that must end up zero, so this 6 must
    // not survive. Partial 25 ends at byte 401, just before the steps, and must.
    s.Words[27] = 6;
    const std::vector<uint8_t> b = Bytes(WithIntegrationSettings(s, integration));
    EXPECT_EQ(ExtAt(b, 402), 0.25L);
    EXPECT_EQ(ExtAt(b, 412), 1E-4L);
    EXPECT_EQ(ExtAt(b, 422), 0.5L);
    EXPECT_EQ(ExtAt(b, 432), 2E-3L);
    EXPECT_EQ(ExtAt(b, 442), 3E-6L);
    EXPECT_EQ(I32At(b, 572), 9);
    ByteReader r(b);
    TUncertaintySettings read = DecodeUncertaintySettings(r);
    TIntegrationSettings taken;
    // Changes both arguments: the steps go to the second, and their places in the first are
    // zeroed.
    TakeIntegrationSettings(read, taken);
    EXPECT_EQ(taken, integration);
    // Bytes 402-451 and 556-575 are zero again; the rest is untouched.
    const std::vector<uint8_t> cleared = Bytes(read);
    for (std::size_t i = 402; i < 452; ++i) EXPECT_EQ(cleared[i], 0) << i;
    for (std::size_t i = 556; i < 576; ++i) EXPECT_EQ(cleared[i], 0) << i;
    EXPECT_EQ(read.Partials[25], 4);
}

}  // namespace
}  // namespace qel
