// The character sets the compiler reads names, numbers and operators by. They
// follow the decimal separator of the settings and are the same for every compile.
#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace qel {

// The list separator ("," or ";" with a decimal comma), also operator 4.
extern char ListSeparator;
// The sets by character code, kept in step with the strings: every character of a
// statement is looked up in them.
struct TCharacterClasses {
    std::array<uint8_t, 256> OperatorCode{};  // 1-based position in Operators, 0 none
    std::array<bool, 256> Delimiter{};        // a member of Delimiters
};
struct TCharacterSets {
    // The operator characters: a token's operator code is its 1-based position here.
    // Position 4 is the list separator.
    std::string Operators;
    // The characters that end a name (Delimiters), that a number is made of
    // (NumberChars) and that start one (DigitChars); the separator of the bounds of an
    // array range; the characters a name may begin with (a MODULE's instance adds "@",
    // see TCompileContext::InstanceNames).
    std::string Delimiters;
    std::string NumberChars;
    std::string DigitChars;
    char RangeSeparator = ';';
    std::string NameLetters;
    TCharacterClasses Classes;
};
namespace detail {
extern TCharacterSets characterSets;
}
// The sets in use; only BuildCharacterSets changes them.
inline const TCharacterSets& CharacterSets() { return detail::characterSets; }
// Builds the sets and ListSeparator for the decimal separator: "." keeps the list
// separator ","; anything else is taken as the decimal comma, which moves the list
// separator to ";" and the range separator to ":".
void BuildCharacterSets(char decimalSeparator);
// True for an ASCII letter or digit: the sets hold none but as fixed members (the
// digits of a number), so a search of a set can be skipped for them.
inline bool IsAsciiLetterOrDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
// The 1-based position of the character in Operators; 0 when it is not there.
inline int32_t OperatorPosition(char c) {
    return detail::characterSets.Classes.OperatorCode[static_cast<unsigned char>(c)];
}
// True for a character that ends a name (a member of Delimiters).
inline bool IsDelimiter(char c) { return detail::characterSets.Classes.Delimiter[static_cast<unsigned char>(c)]; }

}  // namespace qel
