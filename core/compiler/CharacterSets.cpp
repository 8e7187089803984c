/*
 * Builds the strings of operators, delimiters and number characters for one decimal separator,
 * together with lookup tables indexed by character code. BuildCharacterSets replaces the whole set
 * and then takes ListSeparator from it, so that the two agree.
 */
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

TCharacterSets SetsFor(char decimalSeparator) {
    const bool comma = decimalSeparator != '.';
    TCharacterSets sets;
    sets.Operators = kDefaultOperators;
    sets.Delimiters = kDefaultDelimiters;
    sets.NumberChars = "0123456789.E+-";
    sets.NameLetters = kLetters;
    sets.RangeSeparator = ';';
    if (comma) {
        sets.RangeSeparator = ':';
        // Index 3 is position 4, so the list separator keeps operator code 4 under either setting.
        sets.Operators[3] = ';';
        // The ";" goes first, so the "," that becomes ";" is not turned into ":".
        sets.Delimiters[sets.Delimiters.find(';')] = ':';
        // This leaves no comma among the delimiters, since it now belongs to numbers.
        sets.Delimiters[sets.Delimiters.find(',')] = ';';
        sets.NumberChars[sets.NumberChars.find('.')] = ',';
    }
    sets.DigitChars = std::string("0123456789") + (comma ? ',' : '.');
    // Comes after the replacements above, because the tables must reflect the final strings.
    sets.Classes = ClassesOf(sets.Operators, sets.Delimiters);
    return sets;
}
}

char ListSeparator = ',';
// Initialised from the constants above, which must stay defined before it in this file.
TCharacterSets detail::characterSets = SetsFor('.');

void BuildCharacterSets(char decimalSeparator) {
    detail::characterSets = SetsFor(decimalSeparator);
    ListSeparator = detail::characterSets.Operators[3];
}

}  // namespace qel
