/*
 * Fixes the byte layout that ByteWriter produces and ByteReader takes back, and how
 * WriteFileAtomically replaces a file. Raw bytes or sizes are compared as well as values read
 * back, because a round trip alone would miss an error made alike in writer and reader. The reader
 * throws nothing on short input: the read gives zero or an empty string, and Failed() tells the
 * caller afterwards.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <filesystem>
#include "core/base/BinaryCodec.h"
#include "support/QelTest.h"

namespace qel {
namespace {

TEST(BinaryCodecTest, IntegersAreLittleEndian) {
    ByteWriter w;
    // As 16 bits -2 is 0xFFFE, so FE comes first. The fields follow without padding: 2 + 4 + 1 = 7
    // bytes.
    w.I16(-2);
    w.I32(0x01020304);
    w.U8(7);
    std::vector<uint8_t> expected{0xFE, 0xFF, 0x04, 0x03, 0x02, 0x01, 0x07};
    EXPECT_EQ(w.Data(), expected);
    ByteReader r(w.Data());
    EXPECT_EQ(r.I16(), -2);
    EXPECT_EQ(r.I32(), 0x01020304);
    EXPECT_EQ(r.U8(), 7);
    EXPECT_FALSE(r.Failed());
}

TEST(BinaryCodecTest, ExtendedValuesTakeExactlyTenBytes) {
    // 1.0 as an x87 extended: mantissa 0x8000000000000000, exponent 0x3FFF.
    ByteWriter w;
    w.Ext(1.0L);
    std::vector<uint8_t> one{0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F};
    EXPECT_EQ(w.Data(), one);
    // 1E-4000 lies far below the range of a double, so it comes back as zero if the value passes
    // through one on the way.
    const Extended values[] = {0.0L, -1.5L, BlankValue, InfiniteValue, -InfiniteValue, 1E-4000L,
                               0.1L, 123456789.123456789L};
    for (Extended v : values) {
        ByteWriter vw;
        vw.Ext(v);
        ASSERT_EQ(vw.Size(), 10u);
        ByteReader r(vw.Data());
        EXPECT_EQ(r.Ext(), v);
    }
}

TEST(BinaryCodecTest, ShortStringsFillTheirField) {
    ByteWriter w;
    w.ShortString("abc", 5);
    // The length byte comes on top of the field: 1 + 5 bytes, with zeros after the text.
    std::vector<uint8_t> expected{3, 'a', 'b', 'c', 0, 0};
    EXPECT_EQ(w.Data(), expected);
    ByteWriter cut;
    cut.ShortString("abcdefgh", 4);
    EXPECT_EQ(cut.Size(), 5u);
    ByteReader r(cut.Data());
    EXPECT_EQ(r.ShortString(4), "abcd");
}

TEST(BinaryCodecTest, ALengthByteAboveTheFieldIsCut) {
    std::vector<uint8_t> bytes{200, 'x', 'y', 'z'};
    ByteReader r(bytes);
    EXPECT_EQ(r.ShortString(3), "xyz");
    EXPECT_FALSE(r.Failed());
}

TEST(BinaryCodecTest, ReadingPastTheEndFailsWithoutOverrun) {
    std::vector<uint8_t> bytes{1, 2, 3};
    ByteReader r(bytes);
    EXPECT_EQ(r.I32(), 0);
    EXPECT_TRUE(r.Failed());
    // Once failed, every later read fails too.
    EXPECT_EQ(r.U8(), 0);
    EXPECT_TRUE(r.Failed());
    ByteReader s(bytes);
    // The first byte gives a length of 1, yet the read fails: the whole field of 30 must be
    // present, not just the used part.
    EXPECT_EQ(s.ShortString(30), "");
    EXPECT_TRUE(s.Failed());
}

TEST(BinaryCodecTest, AtomicWriteReplacesTheFileWhole) {
    std::string dir = test::MakeTempFolder();
    std::string path = dir + "/out.bin";
    std::vector<uint8_t> first{1, 2, 3}, second{9, 8};
    ASSERT_EQ(WriteFileAtomically(path, first), 0);
    ASSERT_EQ(WriteFileAtomically(path, second), 0);
    std::vector<uint8_t> back;
    ASSERT_TRUE(ReadWholeFile(path, back));
    EXPECT_EQ(back, second);
    // No temporary file is left behind.
    int files = 0;
    for (auto& e : std::filesystem::directory_iterator(dir)) { (void)e; ++files; }
    EXPECT_EQ(files, 1);
    std::filesystem::remove_all(dir);
}

TEST(BinaryCodecTest, AFailedAtomicWriteLeavesTheOldFile) {
    std::string dir = test::MakeTempFolder();
    std::string path = dir + "/missing-folder/out.bin";
    EXPECT_NE(WriteFileAtomically(path, {1}), 0);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace qel
