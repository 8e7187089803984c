// The stack layout of compiled code: the opcodes of the built-in and property
// functions, the sub-opcodes that the compiler pushes below a family's arguments, and
// the number ranges by which an argument value says what it is (a text fixed at
// compile time, a string variable, a table column given by name, an INTEGRAL
// reference). The compiler writes these numbers, the interpreter and the unit check
// read them: all three take them from here, so they cannot drift apart.
#pragma once
#include <cstdint>

namespace qel {

// One int32 word of postfix code.
using TTokenCode = int32_t;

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

// ---- Opcodes ----
// The code of each function in compiled code, which is also the character that
// stands for the call in the working text. Compiled code keeps these numbers: each
// is stated here once and never changes.

// SUM and PRODUCT expansions: the first term is preceded by the marker of its
// function, and two end markers follow the last term.
inline constexpr TTokenCode tkSumBegin = 195;
inline constexpr TTokenCode tkProductBegin = 196;
inline constexpr TTokenCode tkExpansionEnd = 197;

inline constexpr TTokenCode OpcodeError = 198;       // ERROR: the message's pool index first
inline constexpr TTokenCode OpcodeComparison = 199;  // comparisons of IF conditions: sub-code, A, B
inline constexpr TTokenCode OpcodeBessel = 200;      // sub-opcode 1..8 below the argument
inline constexpr TTokenCode OpcodeConvert = 201;     // factor, from unit, to unit
inline constexpr TTokenCode OpcodeComplexPart = 202; // sub-opcode, argument
inline constexpr TTokenCode OpcodePolarToRect = 203; // sub-opcode, magnitude, angle
inline constexpr TTokenCode OpcodeIf = 204;          // IF(A, B, X, Y, Z)
inline constexpr TTokenCode tkUserFunction = 208;    // routine number is the last argument
inline constexpr TTokenCode OpcodeTemperature = 209; // the property functions: 209..223
inline constexpr TTokenCode OpcodePressure = 210;
inline constexpr TTokenCode OpcodeEnthalpy = 211;
inline constexpr TTokenCode OpcodeIntEnergy = 212;
inline constexpr TTokenCode OpcodeEntropy = 213;
inline constexpr TTokenCode OpcodeVolume = 214;
inline constexpr TTokenCode OpcodeQuality = 215;
inline constexpr TTokenCode OpcodeTransport = 216;     // sub-opcode below the inputs
inline constexpr TTokenCode OpcodeSubstanceOnly = 217; // sub-opcode below the substance
inline constexpr TTokenCode OpcodeIsIdealGas = 218;    // no function compiles to it; run time skips it
inline constexpr TTokenCode OpcodeWetBulb = 219;
inline constexpr TTokenCode OpcodeDewPoint = 220;
inline constexpr TTokenCode OpcodeHumRat = 221;
inline constexpr TTokenCode OpcodeRelHum = 222;
inline constexpr TTokenCode OpcodeDensity = 223;
inline constexpr TTokenCode OpcodeExp = 225;
inline constexpr TTokenCode OpcodeLog10 = 226;
inline constexpr TTokenCode OpcodeLn = 227;
inline constexpr TTokenCode OpcodeSin = 228;
inline constexpr TTokenCode OpcodeCos = 229;
inline constexpr TTokenCode OpcodeTan = 230;
inline constexpr TTokenCode OpcodeSqrt = 231;
inline constexpr TTokenCode OpcodeAbs = 232;
inline constexpr TTokenCode OpcodeList = 233;        // sub-opcode, the values, their count
inline constexpr TTokenCode OpcodeArrayElement = 234; // sub-opcode, array name, indices, their count + 1
inline constexpr TTokenCode OpcodeArcSin = 235;
inline constexpr TTokenCode OpcodeArcCos = 236;
inline constexpr TTokenCode OpcodeArcTan = 237;
inline constexpr TTokenCode OpcodeSinh = 238;
inline constexpr TTokenCode OpcodeCosh = 239;
inline constexpr TTokenCode OpcodeTanh = 240;
inline constexpr TTokenCode OpcodeInterpolate = 241; // table, result column, column, direction, flag
inline constexpr TTokenCode OpcodeLookup = 244;      // table, row, column, column-by-name flag
inline constexpr TTokenCode OpcodeLookupCol = 245;
inline constexpr TTokenCode OpcodeLookupRow = 246;
inline constexpr TTokenCode OpcodeOneArgument = 247; // sub-opcode, argument
inline constexpr TTokenCode OpcodeUnitSystem = 248;
inline constexpr TTokenCode OpcodeTwoArguments = 249;   // sub-opcode, two arguments
inline constexpr TTokenCode OpcodeThreeArguments = 250; // sub-opcode, three arguments
inline constexpr TTokenCode OpcodeIntegral = 251;
inline constexpr TTokenCode OpcodeTableValue = 252;  // row, column
inline constexpr TTokenCode tkModuleCall = 253;
inline constexpr TTokenCode tkExternalProcedureOutput = 254;  // one output of a CALL of an external procedure
inline constexpr TTokenCode tkExternalFunction = 255;  // number first, argument count last

// Listed in the built-in function table for help and name checks only, never
// compiled as a call: DUPLICATE and PI (replaced by its value), and TABLERUN#
// (compiled as the operand tkTableRun).
inline constexpr TTokenCode OpcodeNotCompiled = 0;
inline constexpr TTokenCode OpcodeTableRunListed = 32;

constexpr bool IsPropertyFunctionCode(TTokenCode code) {
    return code >= OpcodeTemperature && code <= OpcodeDensity;
}
// The gaps between the codes above, which compiled code may hold and run time
// passes over.
constexpr bool IsUnusedOpcode(TTokenCode code) {
    return (code > OpcodeIf && code < tkUserFunction) || (code > OpcodeDensity && code < OpcodeExp) ||
           (code > OpcodeInterpolate && code < OpcodeLookup);
}
// The built-in functions' codes (and the gaps among them), apart from SUM and
// PRODUCT, whose code stands before their terms.
constexpr bool IsBuiltinFunctionCode(TTokenCode code) {
    return (code >= OpcodeError && code < tkUserFunction) || (code >= OpcodeExp && code <= OpcodeTableValue);
}

// Sub-opcodes of the Bessel family (200).
inline constexpr int32_t SubBesselI0 = 1;
inline constexpr int32_t SubBesselI1 = 2;
inline constexpr int32_t SubBesselJ0 = 3;
inline constexpr int32_t SubBesselJ1 = 4;
inline constexpr int32_t SubBesselK0 = 5;
inline constexpr int32_t SubBesselK1 = 6;
inline constexpr int32_t SubBesselY0 = 7;
inline constexpr int32_t SubBesselY1 = 8;
// Sub-opcodes of the complex parts (202) and of POLARTORECT (203).
inline constexpr int32_t SubReal = 1;
inline constexpr int32_t SubImag = 2;
inline constexpr int32_t SubMagnitude = 3;
inline constexpr int32_t SubAngle = 4;
inline constexpr int32_t SubAngleDeg = 5;
inline constexpr int32_t SubAngleRad = 6;
inline constexpr int32_t SubConj = 7;
inline constexpr int32_t SubCis = 8;
inline constexpr int32_t SubPolarToRect = 1;
// Sub-opcodes of INTERPOLATE and DIFFERENTIATE (241): the points each uses.
inline constexpr int32_t SubInterpolate1 = 1;
inline constexpr int32_t SubInterpolate2 = 2;
inline constexpr int32_t SubInterpolate3 = 3;  // also plain INTERPOLATE
inline constexpr int32_t SubDifferentiate = 6;
// Sub-opcodes of the Lookup-table functions (244..246): a number or a text.
inline constexpr int32_t SubLookupNumber = 1;
inline constexpr int32_t SubLookupText = 2;
// The sub-opcode of ARRAYELMT (234) and of INTEGRAL (251).
inline constexpr int32_t SubArrayElement = 1;
inline constexpr int32_t SubIntegral = 1;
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

// ---- Sub-opcodes of the property functions ----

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
inline constexpr int32_t SubIsIdealGas = 5;

}  // namespace qel
