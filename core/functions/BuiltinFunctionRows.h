// The table of the equation language's built-in functions and property functions:
// one row per function, the only place that says what a function is called, what
// its call compiles to, how many arguments it takes and where its help is. The
// compiler's lookup, the counts, the first-letter index, Function Information and
// the solver's names of family members are all read from these rows.
#pragma once
#include <cstdint>
#include <iterator>
#include "core/functions/CodeLayout.h"

namespace qel {

struct TBuiltinFunctionRow {
    const char* Name;       // as shown to the user, at most 15 characters
    int32_t ArgCount;       // > 0 exact count; 0 used without arguments; -2 indexed SUM/PRODUCT
    TTokenCode Opcode;      // what the call compiles to (CodeLayout.h)
    int32_t SubOpcode;      // the member of the opcode's family, 0 for none (CodeLayout.h)
    const char* HelpPage;   // the function's help: a page of the help folder and its #anchor
    const char* Template;   // at most 55 characters: the example call; of a property
                            // function its result code ("-1": the substance alone)
};

// Grouped by first letter in alphabetical order of the letters; within a letter the
// order is the lookup order (LOOKUPROW before LOOKUP$ROW, STRINGVAL before STRING$).
// A function is numbered by its place here, from 1.
inline constexpr TBuiltinFunctionRow BuiltinFunctionRows[] = {
    {"ABS", 1, OpcodeAbs, 0, "builtin-functions.html#abs", "abs(Value)"},
    {"ANGLE", 1, OpcodeComplexPart, SubAngle, "builtin-functions.html#angle", "angle(X)"},
    {"ANGLEDEG", 1, OpcodeComplexPart, SubAngleDeg, "builtin-functions.html#angle", "angleDeg(X)"},
    {"ANGLERAD", 1, OpcodeComplexPart, SubAngleRad, "builtin-functions.html#angle", "angleRad(X)"},
    {"ARCCOS", 1, OpcodeArcCos, 0, "builtin-functions.html#arccos", "arccos(Value)"},
    {"ARCCOSH", 1, OpcodeOneArgument, SubArcCosh, "builtin-functions.html#arccosh", "arccosh(Value)"},
    {"ARCSIN", 1, OpcodeArcSin, 0, "builtin-functions.html#arcsin", "arcsin(Value)"},
    {"ARCSINH", 1, OpcodeOneArgument, SubArcSinh, "builtin-functions.html#arcsinh", "arcsinh(Value)"},
    {"ARCTAN", 1, OpcodeArcTan, 0, "builtin-functions.html#arctan", "arctan(Value)"},
    {"ARCTANH", 1, OpcodeOneArgument, SubArcTanh, "builtin-functions.html#arctanh", "arctanh(Value)"},
    {"ARRAYELMT", 2, OpcodeArrayElement, SubArrayElement, "builtin-functions.html#arrayelmt", ""},
    {"AVERAGE", 2, OpcodeList, SubAverage, "builtin-functions.html#average", "Average(Value1,Value2,Value3,...)"},
    {"BESSEL_I0", 1, OpcodeBessel, SubBesselI0, "builtin-functions.html#bessel-i0", "Bessel_I0(Value)"},
    {"BESSEL_I1", 1, OpcodeBessel, SubBesselI1, "builtin-functions.html#bessel-i1", "Bessel_I1(Value)"},
    {"BESSEL_J0", 1, OpcodeBessel, SubBesselJ0, "builtin-functions.html#bessel-j", "Bessel_J0(Value)"},
    {"BESSEL_J1", 1, OpcodeBessel, SubBesselJ1, "builtin-functions.html#bessel-j", "Bessel_J1(Value)"},
    {"BESSEL_K0", 1, OpcodeBessel, SubBesselK0, "builtin-functions.html#bessel-k0", "Bessel_K0(Value)"},
    {"BESSEL_K1", 1, OpcodeBessel, SubBesselK1, "builtin-functions.html#bessel-k1", "Bessel_K1(Value)"},
    {"BESSEL_Y0", 1, OpcodeBessel, SubBesselY0, "builtin-functions.html#bessel-y0", "Bessel_Y0(Value)"},
    {"BESSEL_Y1", 1, OpcodeBessel, SubBesselY1, "builtin-functions.html#bessel-y1", "Bessel_Y1(Value)"},
    {"CIS", 1, OpcodeComplexPart, SubCis, "builtin-functions.html#cis", "cis(Angle) {cos(angle)+i*sin(angle}"},
    {"CONCAT$", 2, OpcodeTwoArguments, SubConcat, "builtin-functions.html#concat", "CONCAT$(A$,B$)"},
    {"CONJ", 1, OpcodeComplexPart, SubConj, "builtin-functions.html#conj", "Conj(X)"},
    {"CONVERT", 2, OpcodeConvert, 0, "builtin-functions.html#convert", "Convert(Btu/hr-ft^2-R,W/m^2-K)"},
    {"CONVERTTEMP", 3, OpcodeThreeArguments, SubConvertTemp, "builtin-functions.html#converttemp", "ConvertTEMP(C,F,Temp)"},
    {"COPY$", 3, OpcodeThreeArguments, SubCopy, "builtin-functions.html#copy", "COPY$(R$,1,2)"},
    {"COS", 1, OpcodeCos, 0, "builtin-functions.html#cos", "cos(Value)"},
    {"COSH", 1, OpcodeCosh, 0, "builtin-functions.html#cosh", "cosh(Value)"},
    {"DIFFERENTIATE", 3, OpcodeInterpolate, SubDifferentiate, "builtin-functions.html#differentiate", "Differentiate('C:myFile.lkt','y','x',x=2.34)"},
    {"Duplicate", 0, OpcodeNotCompiled, 0, "language.html#routines", "Duplicate j=1,5"},
    {"ERF", 1, OpcodeOneArgument, SubErf, "builtin-functions.html#erf", "erf(Value)"},
    {"ERFC", 1, OpcodeOneArgument, SubErfc, "builtin-functions.html#erfc", "erfc(Value)"},
    {"ERROR", 1, OpcodeError, 0, "builtin-functions.html#error", "ERROR(X)"},
    {"EXP", 1, OpcodeExp, 0, "builtin-functions.html#exp", "exp(Value)"},
    {"IF", 5, OpcodeIf, 0, "builtin-functions.html#if", "if(A,B,X,Y,Z)"},
    {"IMAG", 1, OpcodeComplexPart, SubImag, "builtin-functions.html#imag", "imag(X)"},
    {"INTEGRAL", 2, OpcodeIntegral, SubIntegral, "builtin-functions.html#integral", "integral(Integrand,VarName)"},
    {"INTEGRALVALUE", 2, OpcodeTwoArguments, SubIntegralValue, "builtin-functions.html#integralvalue", "integral(Integrand,VarName)"},
    {"INTERPOLATE", 2, OpcodeInterpolate, SubInterpolate3, "builtin-functions.html#interpolate", "Interpolate('C:myFile.lkt','y','x',x=2.34)"},
    {"INTERPOLATE1", 2, OpcodeInterpolate, SubInterpolate1, "builtin-functions.html#interpolate1", "Interpolate1('C:myFile.lkt','y','x',x=2.34)"},
    {"INTERPOLATE2", 2, OpcodeInterpolate, SubInterpolate2, "builtin-functions.html#interpolate2", "Interpolate2('C:myFile.lkt','y','x',x=2.34)"},
    {"INTERPOLATE3", 2, OpcodeInterpolate, SubInterpolate3, "builtin-functions.html#interpolate", "Interpolate3('C:myFile.lkt','y','x',x=2.34)"},
    {"LN", 1, OpcodeLn, 0, "builtin-functions.html#ln", "ln(Value)"},
    {"LOG10", 1, OpcodeLog10, 0, "builtin-functions.html#log10", "log10(Value)"},
    {"LOOKUP", 2, OpcodeLookup, SubLookupNumber, "builtin-functions.html#lookup", "lookup(Row,Column)"},
    {"LOOKUP$", 2, OpcodeLookup, SubLookupText, "builtin-functions.html#lookup-text", "lookup$(Row,Column)"},
    {"LOOKUPCOL", 2, OpcodeLookupCol, SubLookupNumber, "builtin-functions.html#lookupcol", "lookupCol(Row,Value)"},
    {"LOOKUPROW", 2, OpcodeLookupRow, SubLookupNumber, "builtin-functions.html#lookuprow", "lookupRow(Column,Value)"},
    {"LOOKUP$ROW", 2, OpcodeLookupRow, SubLookupText, "builtin-functions.html#lookuprow", "lookupRow(Column,Value)"},
    {"LOWERCASE$", 1, OpcodeOneArgument, SubLowerCase, "builtin-functions.html#lowercase", "Lowercase$(R$)"},
    {"MAGNITUDE", 1, OpcodeComplexPart, SubMagnitude, "builtin-functions.html#magnitude", "magnitude(X)"},
    {"MAX", 2, OpcodeList, SubMax, "builtin-functions.html#max", "max(Value1,Value2)"},
    {"MIN", 2, OpcodeList, SubMin, "builtin-functions.html#min", "min(Value1,Value2)"},
    {"NTableRows", 1, OpcodeOneArgument, SubTableRowCount, "builtin-functions.html#ntablerows", "NTableRows('Lookup')"},
    {"PI", 0, OpcodeNotCompiled, 0, "builtin-functions.html#pi", "pi"},
    {"POLARTORECT", 2, OpcodePolarToRect, SubPolarToRect, "builtin-functions.html#polartorect", "rect(X)"},
    {"PRODUCT", -2, tkProductBegin, 0, "builtin-functions.html#product", "product(X[I],I=1,5)"},
    {"RANDOM", 2, OpcodeTwoArguments, SubRandom, "builtin-functions.html#random", "Random(0,5)"},
    {"REAL", 1, OpcodeComplexPart, SubReal, "builtin-functions.html#real", "real(X)"},
    {"ROUND", 1, OpcodeOneArgument, SubRound, "builtin-functions.html#round", "round(Value)"},
    {"SIN", 1, OpcodeSin, 0, "builtin-functions.html#sin", "sin(Value)"},
    {"SINH", 1, OpcodeSinh, 0, "builtin-functions.html#sinh", "Sinh(Value)"},
    {"SQRT", 1, OpcodeSqrt, 0, "builtin-functions.html#sqrt", "sqrt(Value)"},
    {"STEP", 1, OpcodeOneArgument, SubStep, "builtin-functions.html#step", "step(Value)"},
    {"STRINGPOS", 2, OpcodeTwoArguments, SubStringPos, "builtin-functions.html#stringpos", "STRINGVAL('B',ALPHA$)"},
    {"STRINGVAL", 1, OpcodeOneArgument, SubStringVal, "builtin-functions.html#stringval", "stringVal(R$)"},
    {"STRING$", 1, OpcodeOneArgument, SubStringOf, "builtin-functions.html#string", "String$(31)"},
    {"SUM", -2, tkSumBegin, 0, "builtin-functions.html#sum", "sum(X[I],I=1,5) or SUM(X[1..5])"},
    {"TABLERUN#", 0, OpcodeTableRunListed, 0, "builtin-functions.html#tablerun", "TableRUN#"},
    {"TABLEVALUE", 2, OpcodeTableValue, 0, "builtin-functions.html#tablevalue", "TableValue(Row,Column)"},
    {"TAN", 1, OpcodeTan, 0, "builtin-functions.html#tan", "tan(Value)"},
    {"TANH", 1, OpcodeTanh, 0, "builtin-functions.html#tanh", "tanh(Value)"},
    {"TRUNC", 1, OpcodeOneArgument, SubTrunc, "builtin-functions.html#trunc", "Trunc(Value)"},
    {"UNITSYSTEM", 1, OpcodeUnitSystem, 0, "builtin-functions.html#unitsystem", "UnitSystem('SI')"},
    {"UPPERCASE$", 1, OpcodeOneArgument, SubUpperCase, "builtin-functions.html#uppercase", "Uppercase$(R$)"},
};

// The functions of a substance's properties; numbered from 1 in this order.
inline constexpr TBuiltinFunctionRow PropertyFunctionRows[] = {
    {"MOLARMASS", 0, OpcodeSubstanceOnly, SubMolarMass, "fluids.html#molarmass", "-1"},
    {"TEMPERATURE", 0, OpcodeTemperature, 0, "fluids.html#temperature", "1"},
    {"PRESSURE", 0, OpcodePressure, 0, "fluids.html#pressure", "2"},
    {"DENSITY", 0, OpcodeDensity, 0, "fluids.html#density", "15"},
    {"VOLUME", 0, OpcodeVolume, 0, "fluids.html#volume", "6"},
    {"ENTHALPY", 0, OpcodeEnthalpy, 0, "fluids.html#enthalpy", "3"},
    {"INTENERGY", 0, OpcodeIntEnergy, 0, "fluids.html#intenergy", "4"},
    {"ENTROPY", 0, OpcodeEntropy, 0, "fluids.html#entropy", "5"},
    {"QUALITY", 0, OpcodeQuality, 0, "fluids.html#quality", "7"},
    {"CONDUCTIVITY", 0, OpcodeTransport, SubConductivity, "fluids.html#conductivity", "10"},
    {"SPECHEAT", 0, OpcodeTransport, SubSpecHeat, "fluids.html#specheat", "8"},
    {"VISCOSITY", 0, OpcodeTransport, SubViscosity, "fluids.html#viscosity", "9"},
    {"WETBULB", 0, OpcodeWetBulb, 0, "fluids.html#wetbulb", "11"},
    {"DEWPOINT", 0, OpcodeDewPoint, 0, "fluids.html#dewpoint", "12"},
    {"HUMRAT", 0, OpcodeHumRat, 0, "fluids.html#humrat", "13"},
    {"RELHUM", 0, OpcodeRelHum, 0, "fluids.html#relhum", "14"},
    {"T_CRIT", 0, OpcodeSubstanceOnly, SubTCrit, "fluids.html#t-crit", "-1"},
    {"P_CRIT", 0, OpcodeSubstanceOnly, SubPCrit, "fluids.html#p-crit", "-1"},
    {"V_CRIT", 0, OpcodeSubstanceOnly, SubVCrit, "fluids.html#v-crit", "-1"},
    {"ISIDEALGAS", 0, OpcodeSubstanceOnly, SubIsIdealGas, "fluids.html#isidealgas", "-1"},
    {"PRANDTL", 0, OpcodeTransport, SubPrandtl, "fluids.html#prandtl", "8"},
    {"ISENTROPICINDEX", 0, OpcodeTransport, SubIsentropicIndex, "fluids.html#isentropicindex", "8"},
    {"SURFACETENSION", 0, OpcodeTransport, SubSurfaceTension, "fluids.html#surfacetension", "16"},
    {"VOLEXPCOEF", 0, OpcodeTransport, SubVolExpCoef, "fluids.html#volexpcoef", "8"},
};

inline constexpr int BuiltinFunctionCount = static_cast<int>(std::size(BuiltinFunctionRows));
inline constexpr int PropertyFunctionCount = static_cast<int>(std::size(PropertyFunctionRows));

}  // namespace qel
