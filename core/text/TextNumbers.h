// Conversions between numbers and text that honour the program's decimal separator,
// the strict number formatter and small numeric helpers. Texts are Windows-1252.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include "core/base/Types.h"

namespace qel {

// Reads a number: optional sign, digits with an optional decimal point, optional
// exponent (E or e, optional sign, digits); nothing else, blanks included. The first
// occurrence of DecimalSeparator counts as the point. errorPos is 0 on success, else
// the 1-based position of the first character that could not be read (one past the
// end when the text stops too early). A number beyond the extended range is an error.
void ParseExtended(const std::string& text, Extended& value, int32_t& errorPos);
// ParseExtended; value changes only on success.
bool TryParseExtended(const std::string& text, Extended& value);
// The reader for numbers typed by the user: blanks are ignored, a trailing decimal
// separator is allowed and INF / INFINITY (optionally negative) give InfiniteValue.
// On failure ok is false and the result is BlankValue.
Extended ParseValueText(const std::string& text, bool& ok);
// The quick reader for the constants of equations: digits with at most one decimal
// separator (not the last character) and an optional exponent (E or e, optional
// sign, digits), nothing else. True with the very value ParseValueText gives; false
// when the text is not of this form or its value needs the general conversion.
bool ParsePlainNumber(std::string_view text, Extended& value);
// True when value, read from text, lost the number written: the text has a digit
// other than 0 before its exponent and value is 0 or a denormal (below the smallest
// normal extended value, with fewer significant bits than any other number).
bool ReadBelowExtendedRange(std::string_view text, Extended value);
// The number truncated toward zero; ok false (value 0) when the text is not a number
// or the number lies outside the int32 range.
void ParseIntegerText(const std::string& text, int32_t& value, bool& ok);

void IntToText(int32_t n, std::string& text, int32_t maxLen);

// The value in the format chosen by the user (kinds 0 exponential, 1 fixed, 4 string;
// any other kind exponential), with the program's decimal separator.
void FormatNumberStrict(std::string& text, Extended value, TNumberFormat format);
std::string FormatNumberStrict(Extended value, TNumberFormat format);

// The raw forms behind the formatters, always with ".": fixed with exactly decimals
// decimals, exponential with decimals decimals and a two- to four-digit exponent.
// Both round half away from zero on the decimal digits of the value. Not meant for
// InfiniteValue or non-finite values (those are the formatters' business).
std::string WriteFixed(Extended value, int32_t decimals);
std::string WriteExponential(Extended value, int32_t decimals);

// Removes control characters and blanks at both ends; the result has at most maxLen
// characters.
void TrimText(std::string& text, int32_t maxLen);
// Deletes every blank (character 32).
void RemoveSpaces(std::string& text);

// False (and value 0.999) for a NAN or an IEEE infinity.
bool CheckFiniteNumber(Extended& value);
// 0 when a < b, 1 when a > b, 2 when a = b.
uint8_t CompareExtended(Extended a, Extended b);

}  // namespace qel
