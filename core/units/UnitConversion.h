// Unit expressions and conversion factors, built on the unit table: the parser of
// unit texts such as kJ/kg-K, (ft/s)/(ft3/lbm) or m-s-2, the factor between two unit
// texts (behind CONVERT, constant folding, the constants file and the unit check) and
// the texts that show dimensions and factors.
#pragma once
#include <cstdint>
#include <string>
#include "core/base/Types.h"
#include "core/units/UnitTable.h"
#include "core/errors/MessageIds.h"

namespace qel {

// 0: FindUnit takes the first unit of a name; 1: the last one. Set to 1 only inside
// GetConversionFactor, for its second try, and always 0 again when that call ends.
extern uint8_t UnitSearchBackwards;

// Deletes every "'" of the text; a count other than 0 or 2 sets ErrUnmatchedQuotes with an
// empty MessageParams[1].
void StripQuotes(std::string& text);
// Every "*" at the second to the last-but-one position becomes "-", except one that
// stands between ")" and "(". Texts shorter than 3 characters stay.
void ReplaceUnitStars(std::string& text);
// Factor and exponents of the unit of that name (blanks trimmed; compared with the unit
// names in capitals, so callers pass capitals). Unknown: ErrUnknownUnit
// (ErrUnknownUnitWithStar when the name holds "*"), MessageParams[1] = the name, result
// 1, exponents unchanged.
Extended FindUnit(const std::string& name, TDimensionVector& exponents);
// Factor (to base units) and exponent vector of a unit expression. Errors go to
// ErrorCode and MessageParams (ErrUnmatchedQuotes to ErrBadParentheses); a later
// unknown unit of the same text is still looked up, so the message names the last
// one met.
Extended ParseUnitString(const std::string& text, TDimensionVector& exponents);
// The factor that converts a value in fromText units into toText units, at full
// extended precision. resultText receives its display text (FactorText). Returns at
// once, leaving resultText as it is, when ErrorCode is already set or a text does not
// parse; when the dimensions differ even after trying the last definitions of the
// names, ErrorCode is ErrInconsistentUnits, resultText "1" and the result 1.
Extended GetConversionFactor(const std::string& fromText, const std::string& toText, std::string& resultText);
// True when the vectors agree in every position.
bool SameDimensions(const TDimensionVector& a, const TDimensionVector& b);
// The dimension formula of a vector: (L-M/T^2), (/T), () for no dimension.
void DimensionText(const TDimensionVector& exponents, std::string& text);
std::string DimensionText(const TDimensionVector& exponents);
// The display form of a factor: a fixed text of at most 6 decimals when it reads back
// exactly, otherwise exponential with 6 decimals (3.280840E+00).
void FactorText(std::string& text, Extended value);
std::string FactorText(Extended value);

}  // namespace qel
