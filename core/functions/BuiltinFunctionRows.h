// The table of the equation language's built-in functions and property functions:
// one row per function, the only place that says what a function is called, what
// its call compiles to, how many arguments it takes, what the unit check makes of
// it and where its help is. The compiler's lookup, the counts, the first-letter
// index, the unit check, Function Information and the solver's names of family
// members are all read from these rows.
#pragma once
#include <cstdint>
#include <iterator>
#include "core/functions/CodeLayout.h"

namespace qel {

// What the unit check demands of a call's arguments and what units it gives the
// result (core/units/FunctionUnitRules.cpp). A family member's rule takes the
// member's arguments off first, so that its result lands in the sub-opcode's place.
enum class TUnitRule : uint8_t {
    None,            // nothing is checked and the stack is left alone
    PureNumber,      // the argument has no units (464) and no factor (474); the result neither
    AngleArgument,   // the argument is an angle in the unit system's angle unit; the result a pure number
    AngleResult,     // as PureNumber, but the result is an angle in the unit system's angle unit
    Bessel,          // as PureNumber, for a member of the Bessel family
    NoDimensions,    // the argument has no dimensions (a factor is allowed); the result no units
    SquareRoot,      // the result has half the argument's dimensions (463 for an odd one)
    Magnitude,       // the result has the argument's units
    Number,          // the result is the member's own number: nothing to check
    Text,            // a text or a count: a pure-number constant without a text
    TextPart,        // a pure number without a text
    Dimensionless,   // a pure number
    Convert,         // CONVERT: the factor between its two units
    ConvertTemp,     // CONVERTTEMP: the units of the scale converted to
    If,              // IF: the units of the argument that the values choose
    List,            // MIN, MAX, AVERAGE, SUM of a list: the units of the last argument
    Interpolate,     // the units of the result column of a table
    Lookup,          // the units of the column read
    LookupPosition,  // a row or column number
    TableValue,      // the units of a Parametric table column
    Integral,        // the integrand's units times those of the variable
    Property,        // a property function (core/units/PropertyUnitRules.cpp)
};

struct TBuiltinFunctionRow {
    const char* Name;       // as shown to the user, at most 15 characters
    int32_t ArgCount;       // > 0 exact count; 0 used without arguments; -2 indexed SUM/PRODUCT
    TTokenCode Opcode;      // what the call compiles to (CodeLayout.h)
    int32_t SubOpcode;      // the member of the opcode's family, 0 for none (CodeLayout.h)
    TUnitRule UnitRule;     // what the unit check demands and gives
    const char* UnitName;   // the function's name in the unit check's messages
    const char* HelpPage;   // the function's help: a page of the help folder and its #anchor
    const char* Template;   // at most 55 characters: the example call; of a property
                            // function its result code ("-1": the substance alone)
};

// Grouped by first letter in alphabetical order of the letters; within a letter the
// order is the lookup order (LOOKUPROW before LOOKUP$ROW, STRINGVAL before STRING$).
// A function is numbered by its place here, from 1.
inline constexpr TBuiltinFunctionRow BuiltinFunctionRows[] = {
    {"ABS", 1, OpcodeAbs, 0, TUnitRule::Magnitude, "", "builtin-functions.html#abs", "abs(Value)"},
    {"ANGLE", 1, OpcodeComplexPart, SubAngle, TUnitRule::None, "", "builtin-functions.html#angle", "angle(X)"},
    {"ANGLEDEG", 1, OpcodeComplexPart, SubAngleDeg, TUnitRule::None, "", "builtin-functions.html#angle", "angleDeg(X)"},
    {"ANGLERAD", 1, OpcodeComplexPart, SubAngleRad, TUnitRule::None, "", "builtin-functions.html#angle", "angleRad(X)"},
    {"ARCCOS", 1, OpcodeArcCos, 0, TUnitRule::AngleResult, "arccos", "builtin-functions.html#arccos", "arccos(Value)"},
    {"ARCCOSH", 1, OpcodeOneArgument, SubArcCosh, TUnitRule::NoDimensions, "ArcCosh", "builtin-functions.html#arccosh", "arccosh(Value)"},
    {"ARCSIN", 1, OpcodeArcSin, 0, TUnitRule::AngleResult, "arcsin", "builtin-functions.html#arcsin", "arcsin(Value)"},
    {"ARCSINH", 1, OpcodeOneArgument, SubArcSinh, TUnitRule::NoDimensions, "ArcSinh", "builtin-functions.html#arcsinh", "arcsinh(Value)"},
    {"ARCTAN", 1, OpcodeArcTan, 0, TUnitRule::AngleResult, "arctan", "builtin-functions.html#arctan", "arctan(Value)"},
    {"ARCTANH", 1, OpcodeOneArgument, SubArcTanh, TUnitRule::NoDimensions, "ArcTanh", "builtin-functions.html#arctanh", "arctanh(Value)"},
    {"ARRAYELMT", 2, OpcodeArrayElement, SubArrayElement, TUnitRule::None, "", "builtin-functions.html#arrayelmt", "ArrayElmt('X',I)"},
    {"AVERAGE", 2, OpcodeList, SubAverage, TUnitRule::List, "", "builtin-functions.html#average", "Average(Value1,Value2,Value3)"},
    {"BESSEL_I0", 1, OpcodeBessel, SubBesselI0, TUnitRule::Bessel, "I0", "builtin-functions.html#bessel-i0", "Bessel_I0(Value)"},
    {"BESSEL_I1", 1, OpcodeBessel, SubBesselI1, TUnitRule::Bessel, "I1", "builtin-functions.html#bessel-i1", "Bessel_I1(Value)"},
    {"BESSEL_J0", 1, OpcodeBessel, SubBesselJ0, TUnitRule::Bessel, "J0", "builtin-functions.html#bessel-j", "Bessel_J0(Value)"},
    {"BESSEL_J1", 1, OpcodeBessel, SubBesselJ1, TUnitRule::Bessel, "J1", "builtin-functions.html#bessel-j", "Bessel_J1(Value)"},
    {"BESSEL_K0", 1, OpcodeBessel, SubBesselK0, TUnitRule::Bessel, "K0", "builtin-functions.html#bessel-k0", "Bessel_K0(Value)"},
    {"BESSEL_K1", 1, OpcodeBessel, SubBesselK1, TUnitRule::Bessel, "K1", "builtin-functions.html#bessel-k1", "Bessel_K1(Value)"},
    {"BESSEL_Y0", 1, OpcodeBessel, SubBesselY0, TUnitRule::Bessel, "Y0", "builtin-functions.html#bessel-y0", "Bessel_Y0(Value)"},
    {"BESSEL_Y1", 1, OpcodeBessel, SubBesselY1, TUnitRule::Bessel, "Y1", "builtin-functions.html#bessel-y1", "Bessel_Y1(Value)"},
    {"CIS", 1, OpcodeComplexPart, SubCis, TUnitRule::None, "", "builtin-functions.html#cis", "cis(Angle) {cos(Angle)+i*sin(Angle)}"},
    {"CONCAT$", 2, OpcodeTwoArguments, SubConcat, TUnitRule::Text, "", "builtin-functions.html#concat", "CONCAT$(A$,B$)"},
    {"CONJ", 1, OpcodeComplexPart, SubConj, TUnitRule::None, "", "builtin-functions.html#conj", "Conj(X)"},
    {"CONVERT", 2, OpcodeConvert, 0, TUnitRule::Convert, "", "builtin-functions.html#convert", "Convert(Btu/hr-ft^2-R,W/m^2-K)"},
    {"CONVERTTEMP", 3, OpcodeThreeArguments, SubConvertTemp, TUnitRule::ConvertTemp, "", "builtin-functions.html#converttemp", "ConvertTEMP(C,F,Temp)"},
    {"COPY$", 3, OpcodeThreeArguments, SubCopy, TUnitRule::TextPart, "", "builtin-functions.html#copy", "COPY$(R$,1,2)"},
    {"COS", 1, OpcodeCos, 0, TUnitRule::AngleArgument, "cos", "builtin-functions.html#cos", "cos(Value)"},
    {"COSH", 1, OpcodeCosh, 0, TUnitRule::PureNumber, "cosh", "builtin-functions.html#cosh", "cosh(Value)"},
    {"DIFFERENTIATE", 3, OpcodeInterpolate, SubDifferentiate, TUnitRule::Interpolate, "", "builtin-functions.html#differentiate", "Differentiate('myFile.lkt','y','x',x=2.34)"},
    {"Duplicate", 0, OpcodeNotCompiled, 0, TUnitRule::None, "", "language.html#routines", "Duplicate j=1,5"},
    {"ERF", 1, OpcodeOneArgument, SubErf, TUnitRule::NoDimensions, "Erf", "builtin-functions.html#erf", "erf(Value)"},
    {"ERFC", 1, OpcodeOneArgument, SubErfc, TUnitRule::NoDimensions, "Erfc", "builtin-functions.html#erfc", "erfc(Value)"},
    {"ERROR", 1, OpcodeError, 0, TUnitRule::None, "", "builtin-functions.html#error", "ERROR('x = XXXA3 is out of range',x)"},
    {"EXP", 1, OpcodeExp, 0, TUnitRule::PureNumber, "Exp", "builtin-functions.html#exp", "exp(Value)"},
    {"IF", 5, OpcodeIf, 0, TUnitRule::If, "", "builtin-functions.html#if", "if(A,B,X,Y,Z)"},
    {"IMAG", 1, OpcodeComplexPart, SubImag, TUnitRule::None, "", "builtin-functions.html#imag", "imag(X)"},
    {"INTEGRAL", 2, OpcodeIntegral, SubIntegral, TUnitRule::Integral, "", "builtin-functions.html#integral", "Integral(f,t,0,10,0.5)"},
    {"INTEGRALVALUE", 2, OpcodeTwoArguments, SubIntegralValue, TUnitRule::Dimensionless, "", "builtin-functions.html#integralvalue", "IntegralValue(t,'y')"},
    {"INTERPOLATE", 2, OpcodeInterpolate, SubInterpolate3, TUnitRule::Interpolate, "", "builtin-functions.html#interpolate", "Interpolate('myFile.lkt','y','x',x=2.34)"},
    {"INTERPOLATE1", 2, OpcodeInterpolate, SubInterpolate1, TUnitRule::Interpolate, "", "builtin-functions.html#interpolate1", "Interpolate1('myFile.lkt','y','x',x=2.34)"},
    {"INTERPOLATE2", 2, OpcodeInterpolate, SubInterpolate2, TUnitRule::Interpolate, "", "builtin-functions.html#interpolate2", "Interpolate2('myFile.lkt','y','x',x=2.34)"},
    {"INTERPOLATE3", 2, OpcodeInterpolate, SubInterpolate3, TUnitRule::Interpolate, "", "builtin-functions.html#interpolate", "Interpolate3('myFile.lkt','y','x',x=2.34)"},
    {"LN", 1, OpcodeLn, 0, TUnitRule::PureNumber, "Ln", "builtin-functions.html#ln", "ln(Value)"},
    {"LOG10", 1, OpcodeLog10, 0, TUnitRule::PureNumber, "Log10", "builtin-functions.html#log10", "log10(Value)"},
    {"LOOKUP", 2, OpcodeLookup, SubLookupNumber, TUnitRule::Lookup, "", "builtin-functions.html#lookup", "lookup(Row,Column)"},
    {"LOOKUP$", 2, OpcodeLookup, SubLookupText, TUnitRule::Lookup, "", "builtin-functions.html#lookup-text", "lookup$(Row,Column)"},
    {"LOOKUPCOL", 2, OpcodeLookupCol, SubLookupNumber, TUnitRule::LookupPosition, "", "builtin-functions.html#lookupcol", "lookupCol(Row,Value)"},
    {"LOOKUPROW", 2, OpcodeLookupRow, SubLookupNumber, TUnitRule::LookupPosition, "", "builtin-functions.html#lookuprow", "lookupRow(Column,Value)"},
    {"LOOKUP$ROW", 2, OpcodeLookupRow, SubLookupText, TUnitRule::LookupPosition, "", "builtin-functions.html#lookuprow", "lookup$Row(Column,'Text')"},
    {"LOWERCASE$", 1, OpcodeOneArgument, SubLowerCase, TUnitRule::Text, "", "builtin-functions.html#lowercase", "Lowercase$(R$)"},
    {"MAGNITUDE", 1, OpcodeComplexPart, SubMagnitude, TUnitRule::None, "", "builtin-functions.html#magnitude", "magnitude(X)"},
    {"MAX", 2, OpcodeList, SubMax, TUnitRule::List, "", "builtin-functions.html#max", "max(Value1,Value2)"},
    {"MIN", 2, OpcodeList, SubMin, TUnitRule::List, "", "builtin-functions.html#min", "min(Value1,Value2)"},
    {"NTableRows", 1, OpcodeOneArgument, SubTableRowCount, TUnitRule::Number, "", "builtin-functions.html#ntablerows", "NTableRows('Lookup')"},
    {"PI", 0, OpcodeNotCompiled, 0, TUnitRule::None, "", "builtin-functions.html#pi", "pi"},
    {"POLARTORECT", 2, OpcodePolarToRect, SubPolarToRect, TUnitRule::None, "", "builtin-functions.html#polartorect", "PolarToRect(M,A)"},
    {"PRODUCT", -2, tkProductBegin, 0, TUnitRule::None, "", "builtin-functions.html#product", "product(X[I],I=1,5)"},
    {"RANDOM", 2, OpcodeTwoArguments, SubRandom, TUnitRule::Number, "", "builtin-functions.html#random", "Random(0,5)"},
    {"REAL", 1, OpcodeComplexPart, SubReal, TUnitRule::None, "", "builtin-functions.html#real", "real(X)"},
    {"ROUND", 1, OpcodeOneArgument, SubRound, TUnitRule::Number, "", "builtin-functions.html#round", "round(Value)"},
    {"SIN", 1, OpcodeSin, 0, TUnitRule::AngleArgument, "sin", "builtin-functions.html#sin", "sin(Value)"},
    {"SINH", 1, OpcodeSinh, 0, TUnitRule::PureNumber, "sinh", "builtin-functions.html#sinh", "Sinh(Value)"},
    {"SQRT", 1, OpcodeSqrt, 0, TUnitRule::SquareRoot, "", "builtin-functions.html#sqrt", "sqrt(Value)"},
    {"STEP", 1, OpcodeOneArgument, SubStep, TUnitRule::Text, "", "builtin-functions.html#step", "step(Value)"},
    {"STRINGPOS", 2, OpcodeTwoArguments, SubStringPos, TUnitRule::Text, "", "builtin-functions.html#stringpos", "StringPos('B',ALPHA$)"},
    {"STRINGVAL", 1, OpcodeOneArgument, SubStringVal, TUnitRule::Text, "", "builtin-functions.html#stringval", "stringVal(R$)"},
    {"STRING$", 1, OpcodeOneArgument, SubStringOf, TUnitRule::Text, "", "builtin-functions.html#string", "String$(31)"},
    {"SUM", -2, tkSumBegin, 0, TUnitRule::None, "", "builtin-functions.html#sum", "sum(X[I],I=1,5)"},
    {"TABLERUN#", 0, OpcodeTableRunListed, 0, TUnitRule::None, "", "builtin-functions.html#tablerun", "TableRUN#"},
    {"TABLEVALUE", 2, OpcodeTableValue, 0, TUnitRule::TableValue, "", "builtin-functions.html#tablevalue", "TableValue(Row,Column)"},
    {"TAN", 1, OpcodeTan, 0, TUnitRule::AngleArgument, "tan", "builtin-functions.html#tan", "tan(Value)"},
    {"TANH", 1, OpcodeTanh, 0, TUnitRule::PureNumber, "tanh", "builtin-functions.html#tanh", "tanh(Value)"},
    {"TRUNC", 1, OpcodeOneArgument, SubTrunc, TUnitRule::Number, "", "builtin-functions.html#trunc", "Trunc(Value)"},
    {"UNITSYSTEM", 1, OpcodeUnitSystem, 0, TUnitRule::Text, "", "builtin-functions.html#unitsystem", "UnitSystem('SI')"},
    {"UPPERCASE$", 1, OpcodeOneArgument, SubUpperCase, TUnitRule::Text, "", "builtin-functions.html#uppercase", "Uppercase$(R$)"},
};

// The functions of a substance's properties; numbered from 1 in this order.
inline constexpr TBuiltinFunctionRow PropertyFunctionRows[] = {
    {"MOLARMASS", 0, OpcodeSubstanceOnly, SubMolarMass, TUnitRule::Property, "", "fluids.html#molarmass", "-1"},
    {"TEMPERATURE", 0, OpcodeTemperature, 0, TUnitRule::Property, "", "fluids.html#temperature", "1"},
    {"PRESSURE", 0, OpcodePressure, 0, TUnitRule::Property, "", "fluids.html#pressure", "2"},
    {"DENSITY", 0, OpcodeDensity, 0, TUnitRule::Property, "", "fluids.html#density", "15"},
    {"VOLUME", 0, OpcodeVolume, 0, TUnitRule::Property, "", "fluids.html#volume", "6"},
    {"ENTHALPY", 0, OpcodeEnthalpy, 0, TUnitRule::Property, "", "fluids.html#enthalpy", "3"},
    {"INTENERGY", 0, OpcodeIntEnergy, 0, TUnitRule::Property, "", "fluids.html#intenergy", "4"},
    {"ENTROPY", 0, OpcodeEntropy, 0, TUnitRule::Property, "", "fluids.html#entropy", "5"},
    {"QUALITY", 0, OpcodeQuality, 0, TUnitRule::Property, "", "fluids.html#quality", "7"},
    {"CONDUCTIVITY", 0, OpcodeTransport, SubConductivity, TUnitRule::Property, "", "fluids.html#conductivity", "10"},
    {"SPECHEAT", 0, OpcodeTransport, SubSpecHeat, TUnitRule::Property, "", "fluids.html#specheat", "8"},
    {"VISCOSITY", 0, OpcodeTransport, SubViscosity, TUnitRule::Property, "", "fluids.html#viscosity", "9"},
    {"WETBULB", 0, OpcodeWetBulb, 0, TUnitRule::Property, "", "fluids.html#wetbulb", "11"},
    {"DEWPOINT", 0, OpcodeDewPoint, 0, TUnitRule::Property, "", "fluids.html#dewpoint", "12"},
    {"HUMRAT", 0, OpcodeHumRat, 0, TUnitRule::Property, "", "fluids.html#humrat", "13"},
    {"RELHUM", 0, OpcodeRelHum, 0, TUnitRule::Property, "", "fluids.html#relhum", "14"},
    {"T_CRIT", 0, OpcodeSubstanceOnly, SubTCrit, TUnitRule::Property, "", "fluids.html#t-crit", "-1"},
    {"P_CRIT", 0, OpcodeSubstanceOnly, SubPCrit, TUnitRule::Property, "", "fluids.html#p-crit", "-1"},
    {"V_CRIT", 0, OpcodeSubstanceOnly, SubVCrit, TUnitRule::Property, "", "fluids.html#v-crit", "-1"},
    {"ISIDEALGAS", 0, OpcodeSubstanceOnly, SubIsIdealGas, TUnitRule::Property, "", "fluids.html#isidealgas", "-1"},
    {"PRANDTL", 0, OpcodeTransport, SubPrandtl, TUnitRule::Property, "", "fluids.html#prandtl", "8"},
    {"ISENTROPICINDEX", 0, OpcodeTransport, SubIsentropicIndex, TUnitRule::Property, "", "fluids.html#isentropicindex", "8"},
    {"SURFACETENSION", 0, OpcodeTransport, SubSurfaceTension, TUnitRule::Property, "", "fluids.html#surfacetension", "16"},
    {"VOLEXPCOEF", 0, OpcodeTransport, SubVolExpCoef, TUnitRule::Property, "", "fluids.html#volexpcoef", "8"},
};

inline constexpr int BuiltinFunctionCount = static_cast<int>(std::size(BuiltinFunctionRows));
inline constexpr int PropertyFunctionCount = static_cast<int>(std::size(PropertyFunctionRows));

}  // namespace qel
