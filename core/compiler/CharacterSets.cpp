#include "core/compiler/CharacterSets.h"

namespace qel {

namespace {
const std::string kDefaultOperators = std::string("\xC1") + ")(,+-=*/" + "\xC0" + "^:";
// Blank = + - * / ^ ( ) { } , : ; [ ] unary minus, carriage return, double quote.
const std::string kDefaultDelimiters = std::string(" =+-*/^(){},:;[]") + "\xC0" + "\r\"";
const std::string kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";

TCharacterClasses ClassesOf(const std::string& operators, const std::string& delimiters) {
    TCharacterClasses classes;
    // The first occurrence of an operator character counts.
    for (std::size_t k = operators.size(); k-- > 0;)
        classes.OperatorCode[static_cast<unsigned char>(operators[k])] = static_cast<uint8_t>(k + 1);
    for (char c : delimiters) classes.Delimiter[static_cast<unsigned char>(c)] = true;
    return classes;
}
}

std::string OperatorString = kDefaultOperators;
char ListSeparator = ',';
std::string DelimiterString = kDefaultDelimiters;
std::string NumberChars = "0123456789.E+-";
std::string DigitChars = "0123456789.";
char RangeSeparator = ';';
std::string NameLetters = kLetters;
TCharacterClasses CharacterClasses = ClassesOf(OperatorString, DelimiterString);

void BuildCharacterSets(char decimalSeparator) {
    const bool comma = decimalSeparator != '.';
    OperatorString = kDefaultOperators;
    DelimiterString = kDefaultDelimiters;
    NumberChars = "0123456789.E+-";
    NameLetters = kLetters;
    ListSeparator = ',';
    RangeSeparator = ';';
    if (comma) {
        ListSeparator = ';';
        RangeSeparator = ':';
        OperatorString[3] = ';';
        // The ";" goes first, so the "," that becomes ";" is not turned into ":".
        DelimiterString[DelimiterString.find(';')] = ':';
        DelimiterString[DelimiterString.find(',')] = ';';
        NumberChars[NumberChars.find('.')] = ',';
    }
    DigitChars = std::string("0123456789") + (comma ? ',' : '.');
    CharacterClasses = ClassesOf(OperatorString, DelimiterString);
}

}  // namespace qel
