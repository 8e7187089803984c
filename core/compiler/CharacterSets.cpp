#include "core/compiler/CharacterSets.h"

namespace qel {

namespace {
const std::string kDefaultOperators = std::string("\xC1") + ")(,+-=*/" + "\xC0" + "^:";
// Blank = + - * / ^ ( ) { } , : ; [ ] unary minus, carriage return, double quote.
const std::string kDefaultDelimiters = std::string(" =+-*/^(){},:;[]") + "\xC0" + "\r\"";
const std::string kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
}

std::string OperatorString = kDefaultOperators;
char ListSeparator = ',';
std::string DelimiterString = kDefaultDelimiters;
std::string NumberChars = "0123456789.E+-";
std::string DigitChars = "0123456789.";
char RangeSeparator = ';';
std::string NameLetters = kLetters;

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
}

}  // namespace qel
