// Little-endian field-by-field encoding used by every binary file format.
// Records are never written by copying a struct: each field goes at its offset.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "core/base/Types.h"
// The file readers and writers of every binary format.
#include "core/base/WholeFiles.h"

namespace qel {

// Appends fields to a byte buffer.
class ByteWriter {
public:
    void U8(uint8_t v) { bytes_.push_back(v); }
    void I16(int16_t v) { U16(static_cast<uint16_t>(v)); }
    void U16(uint16_t v);
    void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
    void U32(uint32_t v);
    void I64(int64_t v);
    void F64(double v);
    // Exactly 10 bytes: the x87 80-bit extended value.
    void Ext(Extended v);
    // A length byte followed by fieldChars characters (unused ones zero), cut to fieldChars.
    void ShortString(const std::string& text, std::size_t fieldChars);
    void Bytes(const void* data, std::size_t n);
    void Zeros(std::size_t n) { bytes_.insert(bytes_.end(), n, 0); }
    std::size_t Size() const { return bytes_.size(); }
    const std::vector<uint8_t>& Data() const { return bytes_; }
    std::vector<uint8_t>& Data() { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
};

// Reads fields from a byte range; every read past the end fails and sets Failed().
class ByteReader {
public:
    ByteReader(const uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    explicit ByteReader(const std::vector<uint8_t>& v) : ByteReader(v.data(), v.size()) {}
    uint8_t U8();
    int16_t I16() { return static_cast<int16_t>(U16()); }
    uint16_t U16();
    int32_t I32() { return static_cast<int32_t>(U32()); }
    uint32_t U32();
    int64_t I64();
    double F64();
    Extended Ext();
    // Reads a length byte and fieldChars characters; a length above fieldChars is cut.
    std::string ShortString(std::size_t fieldChars);
    bool Bytes(void* out, std::size_t n);
    bool Skip(std::size_t n);
    std::size_t Position() const { return pos_; }
    bool Seek(std::size_t pos);
    std::size_t Remaining() const { return size_ - pos_; }
    bool Failed() const { return failed_; }

private:
    bool Need(std::size_t n);
    const uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
    bool failed_ = false;
};

// Raw 10-byte encoding of one extended value.
void EncodeExtended(Extended v, uint8_t out[10]);
Extended DecodeExtended(const uint8_t in[10]);

}  // namespace qel
