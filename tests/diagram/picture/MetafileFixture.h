// Metafiles built word by word for the player's tests, independent of the program's
// own writer: a header, records of raw words, and the end record.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace qel::diagram::test {

class RawMetafile {
public:
    explicit RawMetafile(uint16_t objects = 4) : objects_(objects) {}
    // A record whose size field says words + 3.
    RawMetafile& Add(uint16_t function, std::initializer_list<uint16_t> words) {
        return AddSized(function, static_cast<uint32_t>(words.size() + 3), std::vector<uint16_t>(words));
    }
    RawMetafile& Add(uint16_t function, const std::vector<uint16_t>& words) {
        return AddSized(function, static_cast<uint32_t>(words.size() + 3), words);
    }
    // A record with any size field, to build damaged pictures.
    RawMetafile& AddSized(uint16_t function, uint32_t sizeWords, const std::vector<uint16_t>& words) {
        Word32(body_, sizeWords);
        Word(body_, function);
        for (uint16_t w : words) Word(body_, w);
        return *this;
    }
    std::vector<uint8_t> Bytes(bool withEnd = true) const {
        std::vector<uint8_t> out;
        Word(out, 1);
        Word(out, 9);
        Word(out, 0x0300);
        Word32(out, static_cast<uint32_t>(9 + body_.size() / 2 + 3));
        Word(out, objects_);
        Word32(out, 0);
        Word(out, 0);
        out.insert(out.end(), body_.begin(), body_.end());
        if (withEnd) {
            Word32(out, 3);
            Word(out, 0);
        }
        return out;
    }

    static uint16_t Lo(uint32_t v) { return static_cast<uint16_t>(v); }
    static uint16_t Hi(uint32_t v) { return static_cast<uint16_t>(v >> 16); }
    static uint16_t W(int v) { return static_cast<uint16_t>(static_cast<int16_t>(v)); }

private:
    static void Word(std::vector<uint8_t>& out, uint16_t v) {
        out.push_back(static_cast<uint8_t>(v));
        out.push_back(static_cast<uint8_t>(v >> 8));
    }
    static void Word32(std::vector<uint8_t>& out, uint32_t v) {
        Word(out, static_cast<uint16_t>(v));
        Word(out, static_cast<uint16_t>(v >> 16));
    }
    uint16_t objects_;
    std::vector<uint8_t> body_;
};

}  // namespace qel::diagram::test
