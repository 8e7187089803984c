// The stack layout of compiled code: the opcodes of the built-in and property
// functions, the sub-opcodes that the compiler pushes below a family's arguments, and
// the number ranges by which an argument value says what it is (a text fixed at
// compile time, a string variable, a table column given by name, an INTEGRAL
// reference). The compiler writes these numbers, the interpreter and the unit check
// read them: all three take them from here, so they cannot drift apart.
#pragma once
#include <cstdint>

namespace qel {

// ---- Argument values that name something rather than count ----

// A text fixed at compile time (a unit of CONVERT or CONVERTTEMP, a table or column
// name): its StringPool index + this.
inline constexpr int32_t FixedTextOffset = 20000;
// A lookup file named by a string variable: the variable's index + this.
inline constexpr int32_t StringVariableOffset = 10000;
// A Parametric-table column given by its variable's name: the column number + this.
inline constexpr int32_t TableColumnOffset = 9000;
// The factor of a CONVERT that only run time can compute (a unit given by a string
// variable).
inline constexpr int32_t RuntimeConvertFactor = 9999;
// The number the compiled code gives the first INTEGRAL reference of an equation;
// each further reference of the same equation takes the next number. Run time and the
// unit check recognise an identifier on the stack only up to LastStackedIntegralCallId.
inline constexpr int32_t FirstIntegralCallId = 88881;
inline constexpr int32_t LastStackedIntegralCallId = 88889;

// ---- Opcodes of the built-in functions ----

inline constexpr int32_t OpcodeBessel = 200;      // sub-opcode 1..8 below the argument
inline constexpr int32_t OpcodeConvert = 201;     // factor, from unit, to unit
inline constexpr int32_t OpcodeIf = 204;          // IF(A, B, X, Y, Z)
inline constexpr int32_t OpcodeExp = 225;
inline constexpr int32_t OpcodeLog10 = 226;
inline constexpr int32_t OpcodeLn = 227;
inline constexpr int32_t OpcodeSin = 228;
inline constexpr int32_t OpcodeCos = 229;
inline constexpr int32_t OpcodeTan = 230;
inline constexpr int32_t OpcodeSqrt = 231;
inline constexpr int32_t OpcodeAbs = 232;
inline constexpr int32_t OpcodeList = 233;        // sub-opcode, the values, their count
inline constexpr int32_t OpcodeArrayElement = 234; // sub-opcode, array name, indices, their count + 1
inline constexpr int32_t OpcodeArcSin = 235;
inline constexpr int32_t OpcodeArcCos = 236;
inline constexpr int32_t OpcodeArcTan = 237;
inline constexpr int32_t OpcodeSinh = 238;
inline constexpr int32_t OpcodeCosh = 239;
inline constexpr int32_t OpcodeTanh = 240;
inline constexpr int32_t OpcodeInterpolate = 241; // table, result column, column, direction, flag
inline constexpr int32_t OpcodeLookup = 244;      // table, row, column, column-by-name flag
inline constexpr int32_t OpcodeLookupCol = 245;
inline constexpr int32_t OpcodeLookupRow = 246;
inline constexpr int32_t OpcodeOneArgument = 247; // sub-opcode, argument
inline constexpr int32_t OpcodeUnitSystem = 248;
inline constexpr int32_t OpcodeTwoArguments = 249;   // sub-opcode, two arguments
inline constexpr int32_t OpcodeThreeArguments = 250; // sub-opcode, three arguments
inline constexpr int32_t OpcodeIntegral = 251;
inline constexpr int32_t OpcodeTableValue = 252;  // row, column

// Sub-opcodes of the one-argument family (247).
inline constexpr int32_t SubRound = 1;
inline constexpr int32_t SubTrunc = 2;
inline constexpr int32_t SubArcCosh = 3;
inline constexpr int32_t SubArcSinh = 4;
inline constexpr int32_t SubArcTanh = 5;
inline constexpr int32_t SubStringVal = 6;
inline constexpr int32_t SubStringOf = 7;
inline constexpr int32_t SubErf = 8;
inline constexpr int32_t SubErfc = 9;
inline constexpr int32_t SubStep = 10;
inline constexpr int32_t SubLowerCase = 11;
inline constexpr int32_t SubUpperCase = 12;
inline constexpr int32_t SubTableRowCount = 13;
// Sub-opcodes of the list family (233).
inline constexpr int32_t SubMin = 1;
inline constexpr int32_t SubMax = 2;
inline constexpr int32_t SubAverage = 3;
inline constexpr int32_t SubSum = 4;
// Sub-opcodes of the two-argument family (249).
inline constexpr int32_t SubConcat = 1;
inline constexpr int32_t SubStringPos = 2;
inline constexpr int32_t SubIntegralValue = 3;
inline constexpr int32_t SubRandom = 4;
// Sub-opcodes of the three-argument family (250).
inline constexpr int32_t SubCopy = 1;
inline constexpr int32_t SubConvertTemp = 2;

// ---- Opcodes of the property functions (209..223) ----

inline constexpr int32_t OpcodeTemperature = 209;
inline constexpr int32_t OpcodePressure = 210;
inline constexpr int32_t OpcodeEnthalpy = 211;
inline constexpr int32_t OpcodeIntEnergy = 212;
inline constexpr int32_t OpcodeEntropy = 213;
inline constexpr int32_t OpcodeVolume = 214;
inline constexpr int32_t OpcodeQuality = 215;
inline constexpr int32_t OpcodeTransport = 216;     // sub-opcode below the inputs
inline constexpr int32_t OpcodeSubstanceOnly = 217; // sub-opcode below the substance
inline constexpr int32_t OpcodeIsIdealGas = 218;
inline constexpr int32_t OpcodeWetBulb = 219;
inline constexpr int32_t OpcodeDewPoint = 220;
inline constexpr int32_t OpcodeHumRat = 221;
inline constexpr int32_t OpcodeRelHum = 222;
inline constexpr int32_t OpcodeDensity = 223;

// Sub-opcodes of 216.
inline constexpr int32_t SubSpecHeat = 1;
inline constexpr int32_t SubViscosity = 2;
inline constexpr int32_t SubConductivity = 3;
inline constexpr int32_t SubPrandtl = 4;
inline constexpr int32_t SubIsentropicIndex = 5;
inline constexpr int32_t SubSurfaceTension = 6;
inline constexpr int32_t SubVolExpCoef = 7;
// Sub-opcodes of 217.
inline constexpr int32_t SubMolarMass = 1;
inline constexpr int32_t SubTCrit = 2;
inline constexpr int32_t SubPCrit = 3;
inline constexpr int32_t SubVCrit = 4;

}  // namespace qel
