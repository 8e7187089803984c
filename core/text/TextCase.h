// Case conversion of Windows-1252 text, the encoding of all model text. The 1252
// forms serve where texts count as equal ignoring case (string values, searches);
// names, keywords and unit names are keyed by their ASCII capitals.
#pragma once
#include <string>
#include <string_view>

namespace qel {

// Upper case of one Windows-1252 character; characters without a capital stay.
inline unsigned char UpperChar1252(unsigned char c) {
    if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 32);
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<unsigned char>(c - 32);
    switch (c) {
        case 0x9A: return 0x8A;  // s caron
        case 0x9C: return 0x8C;  // oe
        case 0x9E: return 0x8E;  // z caron
        case 0xFF: return 0x9F;  // y diaeresis
        default: return c;
    }
}

inline char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// True when text in ASCII capitals is upper: a name compared with an upper-case key
// where it stands, without a copy in capitals.
inline bool SameAsciiCapitals(std::string_view upper, std::string_view text) {
    if (upper.size() != text.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (upper[i] != AsciiUpper(text[i])) return false;
    }
    return true;
}

inline std::string UpperCaseAscii(std::string text) {
    for (char& c : text) c = AsciiUpper(c);
    return text;
}

inline std::string LowerCaseAscii(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

inline std::string UpperCaseText(const std::string& text) {
    std::string out = text;
    for (char& c : out) c = static_cast<char>(UpperChar1252(static_cast<unsigned char>(c)));
    return out;
}

inline bool SameTextIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (UpperChar1252(static_cast<unsigned char>(a[i])) != UpperChar1252(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

}  // namespace qel
