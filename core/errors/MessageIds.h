// The ids of the message table (core/errors/MessageTable.cpp), one name each, sorted
// by number. Errors are ErrXxx; captions, questions and notices are MsgXxx. ErrorCode
// holds an error id; a negative ErrorCode is a warning, shown with the message of
// its absolute value. A comment gives the gist of the text where the name does not.
// Code and tests name a message only through these names; a new message gets its
// name here, in number order.
#pragma once
#include <cstdint>

namespace qel {

// Warnings whose text the caller has composed in MessageText.
inline constexpr int32_t WarnComposed = -900;      // shown as "Warning" information, when warnings are on
inline constexpr int32_t WarnComposedText = -100;  // shown like an error

inline constexpr int32_t ErrUnmatchedParentheses = 1;
inline constexpr int32_t ErrBadConstant = 2;                    // a constant that cannot be read
inline constexpr int32_t ErrSyntax = 3;                         // "There is a syntax error in this equation."
inline constexpr int32_t ErrDivisionByZero = 4;                 // evaluation divided by zero
inline constexpr int32_t ErrNegativeBasePower = 5;              // a negative number raised to a non-integer power
inline constexpr int32_t ErrLogOfNonPositive = 6;
inline constexpr int32_t ErrSqrtOfNegative = 8;
inline constexpr int32_t ErrMissingOperator = 9;                // syntax error: missing operator or undefined function
inline constexpr int32_t ErrArcSinArgument = 11;                // Arcsin or Arccos of a value beyond 1 in size
inline constexpr int32_t ErrNoEqualSign = 12;
inline constexpr int32_t ErrMoreThanOneEqualSign = 13;
inline constexpr int32_t ErrBadSubscript = 14;                  // subscripts hold only 0-9, + - * / and set variables
inline constexpr int32_t ErrCallFormat = 15;                    // missing user function or bad CALL statement
inline constexpr int32_t ErrIllegalName = 16;                   // illegal variable name
inline constexpr int32_t ErrUnmatchedComment = 17;
inline constexpr int32_t ErrNameTooLong = 18;                   // variable names have at most 30 characters
inline constexpr int32_t ErrInconsistentSet = 19;               // an inconsistency in the equation set
inline constexpr int32_t ErrNoVariableInEquation = 21;
inline constexpr int32_t ErrResetsDefinedVariable = 22;         // the equation resets a previously defined variable
inline constexpr int32_t ErrSingleUnknownNotConverged = 23;     // no convergence for this equation; try another guess
inline constexpr int32_t ErrIntegralSyntax = 24;
inline constexpr int32_t ErrIntegralVariable = 25;              // INTEGRAL's second argument must be a variable name
inline constexpr int32_t ErrTooManyEquations = 26;              // the most equations that can be solved is reached
inline constexpr int32_t ErrRoutineEquationSyntax = 33;         // a routine's equation must be Variable = Equation
inline constexpr int32_t ErrUnsetRoutineValue = 37;             // a routine refers to a variable not yet defined
inline constexpr int32_t ErrLineTooLong = 42;                   // a line has fewer than 253 characters
inline constexpr int32_t ErrTableIntegralOutsideTable = 43;     // the table integral needs Solve Table or Min/Max Table
inline constexpr int32_t MsgShowDebugQuestion = 47;             // " Show Debug information?"
inline constexpr int32_t ErrTimeExceeded = 50;                  // the Stop Criteria's maximum time is exceeded
inline constexpr int32_t ErrSolutionDiverged = 51;
inline constexpr int32_t ErrGuessOutsideBounds = 52;            // the guess of %%1 is not within its limits
inline constexpr int32_t ErrConstrained = 54;                   // constrained equations missed the tolerance; details?
inline constexpr int32_t ErrSingularEquation = 55;              // the highlighted equation is singular or inconsistent
inline constexpr int32_t ErrNotConverged = 57;                  // not converged; update guesses and continue?
inline constexpr int32_t ErrCancelled = 58;
inline constexpr int32_t ErrMinMaxDegreesOfFreedom = 59;        // minimisation needs ten or fewer degrees of freedom
inline constexpr int32_t ErrUnderspecified = 61;                // " is underspecified and cannot be solved."
inline constexpr int32_t ErrOverspecified = 62;                 // " is overspecified and cannot be solved."
inline constexpr int32_t MsgNoSyntaxErrors = 63;
inline constexpr int32_t MsgOneEquation = 64;                   // "There is one equation and "
inline constexpr int32_t ErrTooManyVariables = 70;              // memory for up to %%1 variables is exceeded
inline constexpr int32_t ErrTableIntegralColumn = 71;           // the table integral's variable lacks table values
inline constexpr int32_t ErrOutOfMemory = 75;
inline constexpr int32_t ErrUnmatchedBrackets = 76;             // unmatched subscript brackets
inline constexpr int32_t ErrTableValueColumn = 78;              // TableValue takes a column or a table variable
inline constexpr int32_t ErrUnbalancedRepeat = 80;              // REPEAT without UNTIL or the reverse
inline constexpr int32_t ErrReservedColon = 85;                 // the colon only in CALL statements, labels and :=
inline constexpr int32_t ErrBadLabel = 86;                      // labels are integers from 1 to 30000
inline constexpr int32_t ErrBadGotoLabel = 87;                  // GOTO must be followed by a label from 1 to 30000
inline constexpr int32_t ErrPlainEqualSign = 88;                // Functions and Procedures assign with :=, not =
inline constexpr int32_t ErrBooleanOperator = 89;               // unknown boolean operator in an IF statement
inline constexpr int32_t ErrThenMissing = 91;
inline constexpr int32_t ErrComposedText = 100;                 // the text is already in MessageText
inline constexpr int32_t ErrNeedsTAndP = 117;                   // the %%1 function takes T and P
inline constexpr int32_t ErrTemperatureOnly = 136;              // the %%1 function takes the temperature alone
inline constexpr int32_t ErrTemperatureRange = 137;             // the temperature %%2 is outside the range %%1
inline constexpr int32_t ErrNegativeAbsoluteTemperature = 143;
inline constexpr int32_t ErrNegativeAbsolutePressure = 144;
inline constexpr int32_t ErrWaterPressureTooHigh = 151;         // Steam/Water correlations fail above 350 atm
inline constexpr int32_t ErrMissingQuoteMark = 162;             // "Missing single quote mark or syntax error."
inline constexpr int32_t ErrLookupFormat = 164;                 // the form of Lookup('FileName'; Row; Col)
inline constexpr int32_t ErrLookupColFormat = 165;              // the form of LookupCol('FileName'; Row; Value)
inline constexpr int32_t ErrLookupRowFormat = 166;              // the form of LookupRow('FileName'; Column; Value)
inline constexpr int32_t ErrAlreadySpecified = 177;             // %%1 is already set in Equations, Diagram or Table
inline constexpr int32_t ErrUnitSystemArgument = 181;           // UnitSystem takes a quoted 'SI', 'Eng', 'Mass', ...
inline constexpr int32_t ErrQuoteMissing = 182;                 // "A quote character is missing."
inline constexpr int32_t ErrModuleWithoutOutputs = 185;         // module %%1 lacks equations: it has no outputs
inline constexpr int32_t ErrTwoInputs = 201;                    // two independent variables must be supplied
inline constexpr int32_t ErrSameInputs = 202;                   // the two independent variables are the same
inline constexpr int32_t ErrInputIsWanted = 203;                // an independent variable is the one asked for
inline constexpr int32_t ErrAtSaturation = 204;                 // P is the saturation pressure of T: no phase known
inline constexpr int32_t ErrNoCorrelation = 205;                // no correlation for these independent variables
inline constexpr int32_t ErrBelowLiquid = 206;                  // no state with these values of T and h
inline constexpr int32_t ErrPressureBecameNegative = 208;       // the absolute pressure became negative
inline constexpr int32_t ErrAboveCritical = 209;                // T or P above the critical point: not two-phase
inline constexpr int32_t ErrPropertyNotConverged = 210;         // "Thermodynamic function call did not converge."
inline constexpr int32_t ErrQualityRange = 211;                 // quality must be between 0 and 1
inline constexpr int32_t ErrEnthalpyAndEnergy = 212;            // h and u together are not allowed as inputs
inline constexpr int32_t ErrInconsistentWithS = 213;            // not converged: h (or u) and s may not agree
inline constexpr int32_t ErrTwoPhaseProperty = 214;             // %%1 is not known for a two-phase state
inline constexpr int32_t ErrPropertyNotAvailable = 215;         // %%1 data are not available for this substance
inline constexpr int32_t ErrDuplicateNotEnded = 222;            // a Duplicate statement has no End
inline constexpr int32_t ErrDuplicateIndexUsed = 224;           // %%1 is the index of a Duplicate statement
inline constexpr int32_t ErrBesselArgument = 226;
inline constexpr int32_t ErrBadLimit = 227;                     // a limit of %%1 is not an integer or set variable
inline constexpr int32_t ErrFunctionStack = 229;                // "Function stack error." (an internal fault)
inline constexpr int32_t ErrNestedSum = 231;                    // SUM or PRODUCT nested in another
inline constexpr int32_t ErrSumForm = 233;                      // SUM is not a variable name; the form SUM(f, k=a, b)
inline constexpr int32_t ErrSumLimitsReversed = 235;            // SUM or PRODUCT's lower limit is above the upper
inline constexpr int32_t ErrIncludeNotText = 238;               // $INCLUDE takes text files only
inline constexpr int32_t ErrIfOutsideRoutine = 244;             // IF THEN ELSE only in functions and procedures
inline constexpr int32_t ErrStringOperation = 245;              // an operation not allowed on a string
inline constexpr int32_t ErrStringAssignment = 246;             // strings are assigned in single quote marks
inline constexpr int32_t ErrModuleCountsDiffer = 251;           // the module's equation and variable counts differ
inline constexpr int32_t ErrOwnNameUsed = 253;                  // a variable of a Procedure or Module has its name
inline constexpr int32_t ErrModuleTableIntegral = 254;          // no Parametric-table integral inside a Module
inline constexpr int32_t ErrRoutineIntegral = 255;              // no INTEGRAL inside a Function or Procedure
inline constexpr int32_t ErrNotForComplex = 261;                // %%1 is not implemented for complex numbers
inline constexpr int32_t ErrComplexModeOnly = 262;              // Real, imag, magnitude and angle need complex mode
inline constexpr int32_t ErrStackLimit = 267;                   // beyond the limit of stack variables
inline constexpr int32_t ErrStringIndex = 302;                  // string index out of range
inline constexpr int32_t ErrConvertArguments = 303;             // Convert takes two string arguments
inline constexpr int32_t ErrIntegrationVariableFixed = 309;     // %%1 is an integration variable, not a constant
inline constexpr int32_t ErrVariablePreviouslyDefined = 310;    // the value of %%1 is already defined
inline constexpr int32_t ErrIntegralArguments = 311;            // wrong number of arguments for INTEGRAL
inline constexpr int32_t ErrArgumentCount = 312;                // "The %%1 function should have %%2 argument(s)."
inline constexpr int32_t ErrIfSyntax = 314;
inline constexpr int32_t ErrTooManyIntegrationVariables = 315;  // more than %%1 integration variables
inline constexpr int32_t ErrFaultInvalidOperation = 317;        // an invalid mathematical operation exception
inline constexpr int32_t ErrFaultDivisionByZero = 318;          // a division by zero exception
inline constexpr int32_t ErrFaultOverflow = 319;                // a numerical overflow exception
inline constexpr int32_t ErrBlockInconsistent = 322;            // an inconsistency in a block of the equation set
inline constexpr int32_t ErrNumberTooLarge = 323;
inline constexpr int32_t ErrEvaluationFailed = 326;             // "Unexpected error while evaluating %%1."
inline constexpr int32_t ErrArcCoshArgument = 329;
inline constexpr int32_t ErrArcTanhArgument = 330;
inline constexpr int32_t ErrIntegralsImproperlyNested = 331;
inline constexpr int32_t ErrIntegralLimitsDiffer = 332;         // integrals of one variable need the same fixed limits
inline constexpr int32_t ErrCommonNotInMain = 333;              // a $COMMON variable is not defined in the main program
inline constexpr int32_t ErrFileLine = 336;                     // "Error in reading %%1 on line %%2."
inline constexpr int32_t ErrUnmatchedQuotes = 343;
inline constexpr int32_t ErrUnitFileFormat = 344;               // improper format in the units file for %%1
inline constexpr int32_t ErrNotANumber = 345;                   // "%%1 can not be converted into a number. ..."
inline constexpr int32_t ErrUnknownUnit = 346;
inline constexpr int32_t ErrUnknownUnitWithStar = 347;          // unknown unit; a hyphen, not *, separates dimensions
inline constexpr int32_t ErrTwoDivisions = 348;                 // one division symbol a unit term
inline constexpr int32_t ErrBadUnitTerm = 349;                  // %%1 is not a recognized unit specification
inline constexpr int32_t ErrNestedParentheses = 350;            // nested parentheses in a unit
inline constexpr int32_t ErrBadParentheses = 351;               // parentheses misused in a unit
inline constexpr int32_t ErrInconsistentUnits = 352;            // %%1 and %%3 have dimensions %%2 and %%4
inline constexpr int32_t ErrFileRead = 355;                     // "IO error %%1 ... while trying to read file %%2."
inline constexpr int32_t ErrFileNotFound = 374;
inline constexpr int32_t ErrTooManySubstances = 375;            // at most %%1 substances
inline constexpr int32_t ErrIllegalCharacter = 376;             // illegal character %%1 while evaluating %%2
inline constexpr int32_t ErrNotDefined = 378;                   // "%%1 is not defined."
inline constexpr int32_t ErrLogicalOperand = 380;               // AND and OR only between comparisons
inline constexpr int32_t ErrAccessDenied = 388;                 // file access denied: read-only or write-protected
inline constexpr int32_t ErrUnexpectedIO = 389;                 // "Unexpected I/O error: number %%1"
inline constexpr int32_t MsgDecimalCommaSet = 396;              // the decimal separator has been set to a comma
inline constexpr int32_t ErrOperationOutOfMemory = 405;         // "not enough memory to complete this operation"
inline constexpr int32_t MsgBrowseForFile = 424;                // file %%1 was not found; browse for it?
inline constexpr int32_t ErrIntegrationStepTooSmall = 436;
inline constexpr int32_t ErrSubscriptNotSet = 481;              // the subscript has no value yet
inline constexpr int32_t ErrConstantsFileFormat = 491;          // format error in Constants.Txt at line %%1
inline constexpr int32_t ErrConstantName = 492;                 // constant names begin with a letter and end with #
inline constexpr int32_t ErrConstantNameInUse = 493;            // the constant name is already in use
inline constexpr int32_t ErrConvertTempArguments = 497;         // ConvertTemp takes 3 arguments
inline constexpr int32_t MsgSaveCaption = 501;                  // "Save "
inline constexpr int32_t MsgMainProgramName = 506;              // "Main"
inline constexpr int32_t MsgInformationCaption = 508;           // "Information "
inline constexpr int32_t ErrDefaultsFileMissing = 560;          // QEL.DFT is missing or corrupted
inline constexpr int32_t ErrRandomOutsideRoutine = 623;         // RANDOM only inside Functions and Procedures

}  // namespace qel
