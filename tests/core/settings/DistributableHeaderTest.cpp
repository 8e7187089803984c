/*
 * Checks the byte layout of a fixed-size header record through its encoder and decoder. One test
 * fills fields, encodes them, looks at chosen offsets and decodes the bytes again; the others
 * cover text too long for its field and input too short for the record. The offsets are plain
 * numbers, so a shifted field fails here even when encoder and decoder still agree with each
 * other.
 */
#include <gtest/gtest.h>
#include <cstring>
#include "core/settings/DistributableHeader.h"
#include "support/QelTest.h"

namespace qel {
namespace {

class DistributableHeaderTest : public test::QelTest {};

// Copies the four bytes because offsets such as 1027 are not aligned for an int32_t; the result is
// read in the host's byte order.
int32_t I32At(const std::vector<uint8_t>& b, std::size_t at) {
    int32_t v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

TEST_F(DistributableHeaderTest, FieldsSitAtTheirOffsets) {
    TDistributableHeader h;
    h.ShowMessageAtStart = 1;
    h.StartupText = "Welcome";
    h.ProgramSize = 0x01020304;
    h.UnitListOffset = 111111;
    h.DefaultsOffset = 222222;
    h.ModelCount = 2;
    h.ModelName[0] = "PUMP.QEL";
    h.MenuText[1] = "Second model";
    h.ModelOffset[1] = 333333;
    h.HelpFile[0] = "..\\PUMP.HLP";
    h.ShowEquations[0] = 1;
    h.FitDiagram[1] = 1;
    h.SplashLines[2] = "Line 3";
    ByteWriter w;
    EncodeDistributableHeader(w, h);
    const auto& b = w.Data();
    ASSERT_EQ(b.size(), DistributableHeaderSize);
    EXPECT_EQ(b[0], 2);
    EXPECT_EQ(b[2], 1);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[3])), "Welcome");
    EXPECT_EQ(I32At(b, 1027), 0x01020304);
    EXPECT_EQ(I32At(b, 1031), 111111);
    EXPECT_EQ(I32At(b, 1035), 222222);
    EXPECT_EQ(b[1039], 2);
    EXPECT_EQ(b[1041], 8);
    // Entry 1 of MenuText starts 129 bytes after 1527, and its first byte is the length, 12 for
    // "Second model".
    EXPECT_EQ(b[1527 + 129], 12);
    EXPECT_EQ(I32At(b, 2301 + 4), 333333);
    EXPECT_EQ(b[2325], 11);
    EXPECT_EQ(b[2811], 1);
    EXPECT_EQ(b[2859 + 1], 1);
    EXPECT_EQ(b[2943 + 2 * 81], 6);
    ByteReader r(b);
    EXPECT_EQ(DecodeDistributableHeader(r), h);
    EXPECT_FALSE(r.Failed());
}

TEST_F(DistributableHeaderTest, StartupTextEndsAtItsZeroAndIsCut) {
    TDistributableHeader h;
    h.StartupText = std::string(1500, 'a');
    ByteWriter w;
    EncodeDistributableHeader(w, h);
    EXPECT_EQ(w.Size(), DistributableHeaderSize);
    EXPECT_EQ(w.Data()[3 + 1023], 0);  // always terminated
    ByteReader r(w.Data());
    EXPECT_EQ(DecodeDistributableHeader(r).StartupText, std::string(1023, 'a'));

    // A field with no zero at all still gives at most 1023 characters.
    std::vector<uint8_t> raw = w.Data();
    // Replaces the terminator at byte 1026, the last of the 1024-byte field, so only the length
    // limit can end the text.
    raw[3 + 1023] = 'b';
    ByteReader r2(raw);
    EXPECT_EQ(DecodeDistributableHeader(r2).StartupText.size(), 1023u);
}

TEST_F(DistributableHeaderTest, AShortHeaderIsReportedByTheReader) {
    std::vector<uint8_t> cut(DistributableHeaderSize - 1, 0);
    ByteReader r(cut);
    DecodeDistributableHeader(r);
    EXPECT_TRUE(r.Failed());
}

}  // namespace
}  // namespace qel
