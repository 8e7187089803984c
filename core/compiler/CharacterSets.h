// The character sets the compiler reads names, numbers and operators by. They
// follow the decimal separator of the settings and are the same for every compile.
#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace qel {

// The operator characters: a token's operator code is its 1-based position here.
// Position 4 is the list separator ("," or ";" with a decimal comma).
extern std::string OperatorString;
extern char ListSeparator;
// The characters that end a name (DelimiterString), that a number is made of
// (NumberChars) and that start one (DigitChars); the separator of the bounds of an
// array range; the characters a name may begin with (module instancing adds "@").
extern std::string DelimiterString;
extern std::string NumberChars;
extern std::string DigitChars;
extern char RangeSeparator;
extern std::string NameLetters;
// Builds OperatorString, DelimiterString, NumberChars, DigitChars, ListSeparator,
// RangeSeparator and NameLetters for the decimal separator: "." keeps the list
// separator ","; anything else is taken as the decimal comma, which moves the list
// separator to ";" and the range separator to ":".
void BuildCharacterSets(char decimalSeparator);
// True for an ASCII letter or digit: the sets hold none but as fixed members (the
// digits of a number), so a search of a set can be skipped for them.
inline bool IsAsciiLetterOrDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
// The sets by character code, which BuildCharacterSets keeps in step with the
// strings: every character of a statement is looked up in them.
struct TCharacterClasses {
    std::array<uint8_t, 256> OperatorCode{};  // 1-based position in OperatorString, 0 none
    std::array<bool, 256> Delimiter{};        // a member of DelimiterString
};
extern TCharacterClasses CharacterClasses;
// The 1-based position of the character in OperatorString; 0 when it is not there.
inline int32_t OperatorPosition(char c) { return CharacterClasses.OperatorCode[static_cast<unsigned char>(c)]; }
// True for a character that ends a name (a member of DelimiterString).
inline bool IsDelimiter(char c) { return CharacterClasses.Delimiter[static_cast<unsigned char>(c)]; }

}  // namespace qel
