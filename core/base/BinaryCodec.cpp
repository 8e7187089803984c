/*
 * Writes and reads fixed-layout binary data, lowest byte first, by shifting rather than copying
 * integers, so their layout does not depend on the machine. The reader checks the remaining length
 * before each read; once a check fails it stays failed and later reads yield zero or empty values.
 * A caller can thus read a whole record and test for failure once at the end.
 */
#include "core/base/BinaryCodec.h"

#include <cstring>

namespace qel {

void ByteWriter::U16(uint16_t v) {
    U8(static_cast<uint8_t>(v));
    U8(static_cast<uint8_t>(v >> 8));
}

void ByteWriter::U32(uint32_t v) {
    for (int i = 0; i < 4; ++i) U8(static_cast<uint8_t>(v >> (8 * i)));
}

void ByteWriter::I64(int64_t v) {
    auto u = static_cast<uint64_t>(v);
    for (int i = 0; i < 8; ++i) U8(static_cast<uint8_t>(u >> (8 * i)));
}

void ByteWriter::F64(double v) {
    uint64_t u;
    // Copies the bit pattern unchanged; a cast would convert the number to an integer.
    std::memcpy(&u, &v, 8);
    I64(static_cast<int64_t>(u));
}

void ByteWriter::Ext(Extended v) {
    uint8_t raw[10];
    EncodeExtended(v, raw);
    Bytes(raw, 10);
}

// Always writes fieldChars + 1 bytes, cutting longer text and padding shorter: "AB" in a field of
// 4 becomes 02 41 42 00 00. The length has one byte, so fieldChars must not exceed 255.
void ByteWriter::ShortString(const std::string& text, std::size_t fieldChars) {
    std::size_t n = text.size() < fieldChars ? text.size() : fieldChars;
    U8(static_cast<uint8_t>(n));
    Bytes(text.data(), n);
    Zeros(fieldChars - n);
}

void ByteWriter::Bytes(const void* data, std::size_t n) {
    auto p = static_cast<const uint8_t*>(data);
    bytes_.insert(bytes_.end(), p, p + n);
}

bool ByteReader::Need(std::size_t n) {
    // Compares with what is left instead of adding n to pos_, which could overflow. This relies on
    // pos_ never passing size_.
    if (failed_ || n > size_ - pos_) {
        failed_ = true;
        return false;
    }
    return true;
}

uint8_t ByteReader::U8() {
    if (!Need(1)) return 0;
    return data_[pos_++];
}

uint16_t ByteReader::U16() {
    if (!Need(2)) return 0;
    uint16_t v = static_cast<uint16_t>(data_[pos_] | (data_[pos_ + 1] << 8));
    pos_ += 2;
    return v;
}

uint32_t ByteReader::U32() {
    if (!Need(4)) return 0;
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(data_[pos_ + i]) << (8 * i);
    pos_ += 4;
    return v;
}

int64_t ByteReader::I64() {
    if (!Need(8)) return 0;
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v |= static_cast<uint64_t>(data_[pos_ + i]) << (8 * i);
    pos_ += 8;
    return static_cast<int64_t>(v);
}

double ByteReader::F64() {
    auto u = static_cast<uint64_t>(I64());
    double d;
    std::memcpy(&d, &u, 8);
    return d;
}

Extended ByteReader::Ext() {
    if (!Need(10)) return 0;
    Extended v = DecodeExtended(data_ + pos_);
    pos_ += 10;
    return v;
}

std::string ByteReader::ShortString(std::size_t fieldChars) {
    if (!Need(1 + fieldChars)) return {};
    std::size_t n = data_[pos_];
    // A stored length beyond the field is limited to it: 200 in a field of 4 yields 4 characters.
    // The position still moves over the whole field, keeping the next one aligned.
    if (n > fieldChars) n = fieldChars;
    std::string s(reinterpret_cast<const char*>(data_ + pos_ + 1), n);
    pos_ += 1 + fieldChars;
    return s;
}

bool ByteReader::Bytes(void* out, std::size_t n) {
    if (!Need(n)) return false;
    // An empty field may come with no buffer at all: memcpy must not see a null pointer.
    if (n > 0) std::memcpy(out, data_ + pos_, n);
    pos_ += n;
    return true;
}

bool ByteReader::Skip(std::size_t n) {
    if (!Need(n)) return false;
    pos_ += n;
    return true;
}

bool ByteReader::Seek(std::size_t pos) {
    // The end itself is a valid position. A successful seek does not clear an earlier failure.
    if (pos > size_) {
        failed_ = true;
        return false;
    }
    pos_ = pos;
    return true;
}

void EncodeExtended(Extended v, uint8_t out[10]) {
    // On x86 the first 10 bytes of a long double are the 80-bit value itself.
    uint8_t raw[sizeof(long double)] = {};
    std::memcpy(raw, &v, sizeof(long double));
    std::memcpy(out, raw, 10);
}

Extended DecodeExtended(const uint8_t in[10]) {
    // Bytes past the tenth are padding in a long double and stay zero.
    uint8_t raw[sizeof(long double)] = {};
    std::memcpy(raw, in, 10);
    long double v;
    std::memcpy(&v, raw, sizeof(long double));
    return v;
}

}  // namespace qel
