/*
 * Checks the byte layout of module headers and variable records, and that decoding restores what
 * was encoded. Two builders fill sample records, the encoders write them through a ByteWriter, and
 * small readers pick single fields out of the raw bytes at fixed offsets. Other tests decode the
 * bytes again, also after over-long texts, damaged length bytes and cut-off input. The offset
 * tests are needed beside the round trips, because an encoder and a decoder that swapped the same
 * two fields would still agree with each other.
 */
#include <gtest/gtest.h>

#include <cstring>
#include "core/base/BinaryCodec.h"
#include "core/model/ModelRecordCodec.h"
#include "support/QelTest.h"

namespace qel {
namespace {
using test::QelTest;
class ModelRecordCodecTest : public QelTest {};

// Joins two bytes, low byte first: 0x34, 0x12 gives 0x1234, and 0xFE, 0xFF gives -2 through the
// cast. The index is not checked here, so the tests assert the buffer size before they call it.
int16_t I16At(const std::vector<uint8_t>& b, std::size_t at) {
    return static_cast<int16_t>(b[at] | (b[at + 1] << 8));
}
// The top byte is made unsigned before the shift, since a byte such as 0xFF moved up 24 bits does
// not fit a signed int.
int32_t I32At(const std::vector<uint8_t>& b, std::size_t at) {
    return static_cast<int32_t>(b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24));
}
Extended ExtAt(const std::vector<uint8_t>& b, std::size_t at) { return DecodeExtended(&b[at]); }
// The byte at the offset holds the text length and the characters follow it, so the text needs no
// terminator.
std::string ShortAt(const std::vector<uint8_t>& b, std::size_t at) {
    return std::string(reinterpret_cast<const char*>(&b[at + 1]), b[at]);
}

// Neighbouring fields get different values, so two fields written in swapped order show up. The
// negative numbers check that the sign survives the narrow fields.
TModuleRecord SampleModule() {
    TModuleRecord m;
    m.Name = "Compressor";
    m.IsLibrary = 1;
    m.IsUsed = 2;
    m.HeaderHasColon = 3;
    m.IsInstanced = 4;
    m.Index = 0x1234;
    m.CallerIndex = -2;
    m.NumInputs = 5;
    m.NumOutputs = 6;
    m.NumEquations = 700;
    m.NumVariables = 9999;
    m.FirstLine = 123456;
    m.LastLine = -7;
    m.Flags = {11, 12, 13, 14, 15, 16};
    m.Numbers = {-1, 2, -3, 4, -5, 6};
    // Besides ordinary numbers, the blank and infinite markers and a very small value must survive
    // the ten-byte form unchanged.
    m.Values = {1.5L, -2.25L, BlankValue, 1E-300L, InfiniteValue, 0};
    return m;
}

TVariableRecord SampleVariable() {
    TVariableRecord v;
    v.Name = "T_evap[3]";
    // 273.15 has no exact binary form, so where long double is wider than double, a detour through
    // double would break the equality checks.
    v.Value = 273.15L;
    v.Guess = 250;
    v.Lower = -InfiniteValue;
    v.Upper = 1E3L;
    v.InRow = 1;
    v.SolvePos = -2;
    v.Format = {1, 3};
    v.Units = "K";
    v.GuessVar = 4;
    v.LowerVar = 5;
    v.UpperVar = 6;
    v.BlockNumber = 7;
    v.ArrayIndex = 3;
    v.Word118 = -9;
    v.Listed = 0;
    return v;
}

TEST_F(ModelRecordCodecTest, ModuleHeaderFieldsStandAtTheirOffsets) {
    const TModuleRecord m = SampleModule();
    ByteWriter w;
    EncodeModuleHeader(w, m);
    const auto& b = w.Data();
    ASSERT_EQ(b.size(), ModuleHeaderSize);
    EXPECT_EQ(ShortAt(b, 0), "Compressor");
    EXPECT_EQ(b[31], 1);
    EXPECT_EQ(b[32], 2);
    EXPECT_EQ(b[33], 3);
    EXPECT_EQ(b[34], 4);
    // Two different bytes in Index pin the byte order: the low byte 0x34 must come first.
    EXPECT_EQ(b[35], 0x34);
    EXPECT_EQ(b[36], 0x12);
    EXPECT_EQ(I16At(b, 37), -2);
    EXPECT_EQ(I16At(b, 39), 5);
    EXPECT_EQ(I16At(b, 41), 6);
    EXPECT_EQ(I16At(b, 43), 700);
    EXPECT_EQ(I16At(b, 45), 9999);
    EXPECT_EQ(I32At(b, 47), 123456);
    EXPECT_EQ(I32At(b, 51), -7);
    // The three arrays follow each other without padding: six flags fill 55 to 60, six 16-bit
    // numbers fill 61 to 72, and six ten-byte values start at 73, the last one at 123.
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(b[55 + i], m.Flags[i]);
        EXPECT_EQ(I16At(b, 61 + 2 * i), m.Numbers[i]);
        EXPECT_EQ(ExtAt(b, 73 + 10 * i), m.Values[i]);
    }
}

TEST_F(ModelRecordCodecTest, ModuleHeaderRoundTripLeavesMemoryFieldsAlone) {
    ByteWriter w;
    EncodeModuleHeader(w, SampleModule());
    TModuleRecord back;
    // The decoder has no stored value for these two fields. They are set beforehand to show that
    // it fills the record in place rather than replacing it.
    back.UpperName = "KEEP";
    back.NumIntegrals = 3;
    ByteReader r(w.Data());
    ASSERT_TRUE(DecodeModuleHeader(r, back));
    EXPECT_EQ(r.Position(), ModuleHeaderSize);
    const TModuleRecord m = SampleModule();
    EXPECT_EQ(back.Name, m.Name);
    EXPECT_EQ(back.IsLibrary, m.IsLibrary);
    EXPECT_EQ(back.IsUsed, m.IsUsed);
    EXPECT_EQ(back.HeaderHasColon, m.HeaderHasColon);
    EXPECT_EQ(back.IsInstanced, m.IsInstanced);
    EXPECT_EQ(back.Index, m.Index);
    EXPECT_EQ(back.CallerIndex, m.CallerIndex);
    EXPECT_EQ(back.NumInputs, m.NumInputs);
    EXPECT_EQ(back.NumOutputs, m.NumOutputs);
    EXPECT_EQ(back.NumEquations, m.NumEquations);
    EXPECT_EQ(back.NumVariables, m.NumVariables);
    EXPECT_EQ(back.FirstLine, m.FirstLine);
    EXPECT_EQ(back.LastLine, m.LastLine);
    EXPECT_EQ(back.Flags, m.Flags);
    EXPECT_EQ(back.Numbers, m.Numbers);
    EXPECT_EQ(back.Values, m.Values);
    EXPECT_EQ(back.UpperName, "KEEP");
    EXPECT_EQ(back.NumIntegrals, 3);
}

TEST_F(ModelRecordCodecTest, VariableRecordFieldsStandAtTheirOffsets) {
    const TVariableRecord v = SampleVariable();
    ByteWriter w;
    EncodeVariableRecord(w, v);
    const auto& b = w.Data();
    ASSERT_EQ(b.size(), VariableRecordSize);
    EXPECT_EQ(ShortAt(b, 0), "T_evap[3]");
    EXPECT_EQ(ExtAt(b, 31), 273.15L);
    EXPECT_EQ(ExtAt(b, 41), 250);
    EXPECT_EQ(ExtAt(b, 51), -InfiniteValue);
    EXPECT_EQ(ExtAt(b, 61), 1E3L);
    EXPECT_EQ(b[71], 1);
    EXPECT_EQ(I16At(b, 72), -2);
    // Format takes three bytes: its first member one byte at 74, its second a 16-bit number at 75.
    EXPECT_EQ(b[74], 1);
    EXPECT_EQ(I16At(b, 75), 3);
    EXPECT_EQ(ShortAt(b, 77), "K");
    EXPECT_EQ(I16At(b, 108), 4);
    EXPECT_EQ(I16At(b, 110), 5);
    EXPECT_EQ(I16At(b, 112), 6);
    EXPECT_EQ(I16At(b, 114), 7);
    EXPECT_EQ(I16At(b, 116), 3);
    EXPECT_EQ(I16At(b, 118), -9);
    EXPECT_EQ(I16At(b, 120), 0);
}

TEST_F(ModelRecordCodecTest, VariableRecordRoundTripLeavesMemoryFieldsAlone) {
    ByteWriter w;
    EncodeVariableRecord(w, SampleVariable());
    TVariableRecord back;
    back.UpperName = "KEEP";
    back.MeasuredOrder = 2;
    ByteReader r(w.Data());
    ASSERT_TRUE(DecodeVariableRecord(r, back));
    const TVariableRecord v = SampleVariable();
    EXPECT_EQ(back.Name, v.Name);
    EXPECT_EQ(back.Value, v.Value);
    EXPECT_EQ(back.Guess, v.Guess);
    EXPECT_EQ(back.Lower, v.Lower);
    EXPECT_EQ(back.Upper, v.Upper);
    EXPECT_EQ(back.InRow, v.InRow);
    EXPECT_EQ(back.SolvePos, v.SolvePos);
    EXPECT_EQ(back.Format, v.Format);
    EXPECT_EQ(back.Units, v.Units);
    EXPECT_EQ(back.GuessVar, v.GuessVar);
    EXPECT_EQ(back.LowerVar, v.LowerVar);
    EXPECT_EQ(back.UpperVar, v.UpperVar);
    EXPECT_EQ(back.BlockNumber, v.BlockNumber);
    EXPECT_EQ(back.ArrayIndex, v.ArrayIndex);
    EXPECT_EQ(back.Word118, v.Word118);
    EXPECT_EQ(back.Listed, v.Listed);
    EXPECT_EQ(back.UpperName, "KEEP");
    EXPECT_EQ(back.MeasuredOrder, 2);
}

// A text field is 31 bytes wide, one for the length and 30 for characters, so longer texts lose
// their tail while the record size stays the same.
TEST_F(ModelRecordCodecTest, LongTextsAreCutToThirtyCharacters) {
    TVariableRecord v;
    v.Name = std::string(40, 'n');
    v.Units = std::string(35, 'u');
    ByteWriter w;
    EncodeVariableRecord(w, v);
    ASSERT_EQ(w.Size(), VariableRecordSize);
    TVariableRecord back;
    ByteReader r(w.Data());
    ASSERT_TRUE(DecodeVariableRecord(r, back));
    EXPECT_EQ(back.Name, std::string(30, 'n'));
    EXPECT_EQ(back.Units, std::string(30, 'u'));

    // A damaged length byte never reads past the field.
    auto bytes = w.Data();
    // Offsets 0 and 77 are the length bytes of Name and Units. Both claim more than the 30
    // characters that the field can hold.
    bytes[0] = 255;
    bytes[77] = 200;
    ByteReader damaged(bytes);
    ASSERT_TRUE(DecodeVariableRecord(damaged, back));
    EXPECT_EQ(back.Name.size(), 30u);
    EXPECT_EQ(back.Units.size(), 30u);
    // GuessVar comes right after Units. Reading 0 here shows that the decoder still moved on by
    // the fixed field width, not by the damaged length.
    EXPECT_EQ(back.GuessVar, 0);
}

TEST_F(ModelRecordCodecTest, ShortInputFailsAndLeavesTheRecordUnchanged) {
    ByteWriter mw;
    EncodeModuleHeader(mw, SampleModule());
    ByteWriter vw;
    EncodeVariableRecord(vw, SampleVariable());
    for (std::size_t cut : {std::size_t{0}, std::size_t{1}, std::size_t{60}}) {
        SCOPED_TRACE(cut);
        // Drops 1, 2 or 61 bytes from the end. Even the shortest input still holds the whole Name
        // and Index, so a decoder that stored fields as it read them would change the record
        // before it failed.
        std::vector<uint8_t> m(mw.Data().begin(), mw.Data().end() - 1 - cut);
        TModuleRecord module;
        module.Name = "Untouched";
        ByteReader mr(m);
        EXPECT_FALSE(DecodeModuleHeader(mr, module));
        EXPECT_EQ(module.Name, "Untouched");
        EXPECT_EQ(module.Index, 0);

        std::vector<uint8_t> v(vw.Data().begin(), vw.Data().end() - 1 - cut);
        TVariableRecord variable;
        ByteReader vr(v);
        EXPECT_FALSE(DecodeVariableRecord(vr, variable));
        EXPECT_EQ(variable.Name, "");
        EXPECT_EQ(variable.Value, BlankValue);
    }
}

}  // namespace
}  // namespace qel
