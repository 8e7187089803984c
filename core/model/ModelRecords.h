// The records of a compiled model: modules, variables, equations, call records,
// functions and procedures. They are created and freed only through the model
// store; chains are plain owning pointers, freed by the disposers.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>
#include "core/base/Types.h"
#include "core/settings/Settings.h"

namespace qel {

class TFluidObject;
struct TIntegralCall;

inline constexpr int32_t MaxVariablesPerModule = 10000;
inline constexpr int32_t NameHashSlots = 12000;
inline constexpr int32_t RoutineTableSize = 200;
inline constexpr int16_t ArrayIndexUnknown = -32766;

// One variable of a module. The first 122 bytes of its stored form have fixed offsets
// (the record codec writes them field by field); in memory what every evaluation and
// every bounded step reads comes first, so that it shares a cache line or two.
struct TVariableRecord {
    Extended Value = BlankValue;
    Extended Lower = -InfiniteValue;
    Extended Upper = InfiniteValue;
    int16_t LowerVar = 0;
    int16_t UpperVar = 0;
    uint8_t IsString = 0;
    std::string Name;               // string[30], as written at its first use
    Extended Guess = 1;
    uint8_t InRow = 0;
    int16_t SolvePos = 0;           // >0 position in the solve list; -1 fixed; -2 table; -3 integration
    TNumberFormat Format;
    std::string Units;              // string[30]
    int16_t GuessVar = 0;
    int16_t BlockNumber = 0;
    int16_t ArrayIndex = ArrayIndexUnknown;
    int16_t Word118 = 0;
    int16_t Listed = 1;
    // In memory only from here on.
    std::string UpperName;
    int16_t FirstBlock = 0;
    int16_t LastBlock = 0;
    uint8_t UnitsPending = 0;
    // 1 while the units are those a comment on the element's own line gave: the
    // element's alone, not the array's, so later elements do not take them.
    uint8_t UnitsFromComment = 0;
    int16_t MainVar = 0;
    std::array<uint8_t, 16> Rect{};
    Extended Uncertainty = BlankValue;
    uint8_t UncertaintyRelative = 0;
    uint8_t Flag = 0;
    int16_t MeasuredOrder = -32760;
    int16_t Word2 = 0;
    uint8_t ComplexPart = 0;
    int16_t Partner = 0;
};

// A call target or call site description, chained in lists.
struct TCallRecord {
    std::string Name;               // string[30]
    int32_t Kind = 0;               // -20 a module's own record, -1 a routine's own record
    std::array<int32_t, 3> Counts{};
    int32_t Capacity = 200;         // bytes allocated for Items
    std::vector<int32_t> Items;
    TCallRecord* Next = nullptr;
};

// One SUM/PRODUCT expansion of a statement.
struct TExpansionRecord {
    std::string Expression;         // at most 255
    std::string LowerText;          // at most 30
    std::string UpperText;          // at most 30
    std::string IndexName;          // lower case, at most 30
    TExpansionRecord* Next = nullptr;
};

struct TEquationRecord;
// The pair of statements an IF runs when its condition holds and when it does not.
// The ELSE statement of a one-line IF stands off the statement chain (both branches
// continue with the statement after the IF); the record owns it and frees it.
struct TIfTargets {
    TEquationRecord* WhenTrue = nullptr;
    TEquationRecord* WhenFalse = nullptr;
    TEquationRecord* OwnedElse = nullptr;
};

// One compiled equation or statement. What every evaluation reads and writes comes
// first, so that it shares two or three cache lines.
struct TEquationRecord {
    std::vector<int32_t> Tokens;    // postfix code
    std::vector<Extended> Constants;
    // The evaluator's verdict on Tokens, made at their first evaluation: the number of
    // constants the code reads when it is plain arithmetic that may run without the
    // general checks, -2 when it is not. It holds while Tokens keeps PlainTokenCount
    // entries (-1: not decided); a record made for new code starts undecided.
    int32_t PlainConstants = -1;
    int32_t PlainTokenCount = -1;
    Extended RawResidual = BlankValue;
    Extended ResidualScale = 0;
    Extended Residual = BlankValue;
    // Set by the solver: the least scale of the relative residual, the residual's size
    // when the equation's variables are at their typical sizes (0: none).
    Extended ResidualFloor = 0;
    TFluidObject* PropertyObjects = nullptr;
    TCallRecord* CallRecords = nullptr;
    TCallRecord* ListRecords = nullptr;
    void* AssignedElement = nullptr;
    uint8_t PartKind = 0;
    uint8_t RealPartTarget = 0;
    uint8_t ImagPartTarget = 0;
    std::string Text;               // statement text after blank removal
    int32_t ConstantCapacity = 50;        // bytes: grows by five 10-byte values
    std::vector<int32_t> StringConstants;
    int32_t StringConstantCapacity = 20;  // bytes: grows by five int32 entries
    int32_t TokenCapacity = 200;          // bytes: grows by fifty int32 words
    TIntegralCall* IntegralCalls = nullptr;
    // The variables whose Integral-table columns its INTEGRALVALUE calls read: the
    // equation depends on them as on its own variables (their value at the current
    // point closes the column), and it is never solved on its own while compiling.
    std::vector<int32_t> IntegralValueReads;
    TEquationRecord* Next = nullptr;
    uint8_t IsConstant = 0;
    int32_t TextStart = 0;
    int32_t TextEnd = 0;
    int32_t Line = 0;
    int32_t BlockNumber = 0;
    int32_t DebugLine = 0;
    TIfTargets* IfTargets = nullptr;
    TEquationRecord* JumpTarget = nullptr;
    int32_t Label = 0;
    std::array<int32_t, 4> TextRect{};
    TExpansionRecord* Expansions = nullptr;
    uint8_t FromInclude = 0;
    // For a line of an $INCLUDE text file: its entry in the compile's include list
    // (1-based, 0 none) and the line in that file, so errors can name the file's line.
    int32_t IncludeEntry = 0;
    int32_t IncludeLine = 0;
    int32_t FirstVariable = 0;
    uint8_t SingleUnknown = 1;
    int32_t ModuleCall = 0;
    // The unit system its constants and property objects were made for: under other
    // units the same text must be compiled again.
    TUnitSettings CompiledUnits{};
};

// A parameter, local or $COMMON entry of a FUNCTION or PROCEDURE.
struct TParamRecord {
    std::string Name;               // string[30]
    std::string UpperName;          // string[30]
    Extended Value = 0;
    int32_t Number = 0;
    int32_t ValueState = 0;
    uint8_t IsString = 0;
    TParamRecord* Next = nullptr;
};

// One FUNCTION or PROCEDURE.
struct TRoutineRecord {
    std::string Name;               // string[30]
    std::string HeaderText;         // string[255]
    TEquationRecord* FirstEquation = nullptr;
    TParamRecord* Params = nullptr;
    int32_t NumInputs = 0;
    int32_t NumOutputs = 0;
    uint8_t Recompiled = 0;
    int32_t HeaderStart = 0;
    int32_t HeaderEnd = 0;
    TParamRecord* SavedParams = nullptr;
    uint8_t IsLibrary = 0;
    std::string* LibraryFile = nullptr;
    std::string* HelpFile = nullptr;
    std::string UpperName;          // string[30]
    int32_t ColonOffset = 0;
    int32_t NumLocals = 0;
    std::vector<TParamRecord*> Locals;
    uint8_t IsFunction = 0;
    std::array<uint8_t, 2> CompileFlags{};
    uint8_t NoReuse = 0;
    uint8_t UsesCommon = 0;
    TCallRecord* CallRecord = nullptr;
};

// One integration variable of a module: who integrates along it, its limits and
// steps while it is stepped, and the Integral table fed from it. Filled by the
// integral code and the integration-variable loops.
struct TIntegralEntry {
    int32_t Variable = 0;           // index of the integration variable
    int32_t FirstBlock = 32766;     // blocks that depend on the variable (32766, 0: none)
    int32_t LastBlock = 0;
    uint8_t VariableStep = 0;       // 1: Step follows StepFraction at every pass
    uint8_t Redo = 0;               // steps just taken back (1 or 2), to be taken again, smaller
    Extended Current = 0;           // the variable's value during the integration
    Extended StepStart = 0;
    Extended Step = 0;
    Extended Lower = 0;
    Extended Upper = 0;
    Extended StepFraction = 0;      // of Upper - Lower; -999 when a reference gives its own step
    int32_t NumColumns = 0;         // Integral table: listed columns
    std::vector<int16_t> Columns;   // [0] the integration variable, [1..NumColumns] the listed ones
    Extended OutputStep = 0;        // increment of the variable between Integral-table rows
    int32_t OutputRow = 0;          // current Integral-table row
    uint8_t TablePrepared = 0;      // 1 once the Integral table was sized for this integration
    uint8_t InModule = 0;           // 1: the variable belongs to a MODULE
    int32_t CallCount = 0;          // INTEGRAL references along the variable
};

// The main program or one MODULE. The first 133 bytes of its stored form have
// fixed offsets.
struct TModuleRecord {
    std::string Name;               // string[30]
    uint8_t IsLibrary = 0;
    uint8_t IsUsed = 0;
    uint8_t HeaderHasColon = 1;
    uint8_t IsInstanced = 0;
    int16_t Index = 0;
    int16_t CallerIndex = 0;
    int16_t NumInputs = 0;
    int16_t NumOutputs = 0;
    int16_t NumEquations = 0;
    int16_t NumVariables = 0;
    int32_t FirstLine = 0;
    int32_t LastLine = 0;
    std::array<uint8_t, 6> Flags{};
    std::array<int16_t, 6> Numbers{};
    std::array<Extended, 6> Values{BlankValue, BlankValue, BlankValue, BlankValue, BlankValue, BlankValue};
    // In memory only from here on.
    std::string UpperName;
    std::string LibraryFile;
    std::string Header;
    std::string HelpFile;
    TEquationRecord* FirstEquation = nullptr;
    TEquationRecord* LastEquation = nullptr;
    int16_t NumCalls = 0;
    std::array<int16_t, 201> ParameterVars{};   // 1..200
    std::array<int16_t, 201> OutputVars{};      // 1..200
    std::vector<TVariableRecord*> Variables;    // 1-based: entry 0 unused, 10,001 slots
    std::vector<int16_t> NameHash;              // 0..12000
    int16_t NumUsed = 0;
    std::vector<int16_t> UsedList;              // 0..10000
    int16_t NumSolve = 0;
    std::vector<int16_t> SolveList;             // 0..10000
    int16_t BlockCount = 0;
    // Main program only: the incidence structure and block ends of the solver.
    std::vector<int32_t> RowHeads;
    std::vector<int32_t> ColumnHeads;
    std::vector<uint8_t> ColumnFlags;
    std::vector<int16_t> BlockEnds;
    int16_t BlockFirst = 0;
    int16_t BlockLast = 0;
    std::array<Extended, 201> SavedValues{};    // 1..200
    std::array<uint8_t, 2> EndFlags{};
    uint8_t IsDefined = 0;
    std::array<TIntegralEntry, 6> Integrals{};
    int32_t NumIntegrals = 0;
    int32_t Iteration = 0;
    Extended MaxResidual = 0;
    Extended PreviousResidual = 0;
    Extended MaxChange = 0;
    int32_t BlockSize = 0;
    int32_t CurrentBlock = 0;
    uint8_t ComplexMode = 0;
    uint8_t EquationsStarted = 0;   // set once the MODULE body holds an equation
    std::vector<std::string> StringList;
    TCallRecord* CallRecord = nullptr;
    int32_t CompileStamp = 0;
    std::vector<void*> List;
    // Variables tied to main-program variables by $COMMON (module indices), filled by
    // the module's header part; a module that has any is re-solved at every call.
    std::vector<int16_t> CommonVars;
};

}  // namespace qel
