// The state of one compile: what the statement compiler, the record builders and
// the compile driver share while one text is compiled. All of it is reached through
// CurrentCompile(). An equation library named by $INCLUDE is compiled in a context
// of its own, nested in the including compile's, which comes back unchanged when the
// library is done. What the compile builds (modules, variables, equations) and the
// run-state flags belong to the model and are not part of it.
#pragma once
#include <array>
#include <cstdint>
#include <deque>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>
#include "core/compiler/DuplicateBlocks.h"
#include "core/compiler/ExpansionQueue.h"
#include "core/compiler/IfBlocks.h"
#include "core/compiler/StatementCompiler.h"
#include "core/model/ModelRecords.h"
#include "core/units/PendingUnits.h"

namespace qel {

struct TCompileRun;
struct TLibraryDefinitions;

// One included file: "$Include " + file name and the line of the directive.
struct TIncludeEntry {
    std::string Text;
    int32_t Line = 0;
};

// A line of an $INCLUDE text file: the file's entry in the model compile's include
// list (1-based; 0 for a line of the Equations text itself) and the line in that
// file (1-based). The statement's range in the Equations text is the $INCLUDE's, so
// this is what names the file's own line in a report.
struct TIncludedLine {
    int32_t Entry = 0;
    int32_t Line = 0;
};

// A table function's column given as "#n", as read from its pooled text.
struct TNumberedColumn {
    std::string Text;  // the pool's text it was read from
    Extended Number = 0;
};

// What the statement handlers keep from one statement to the next while one text is
// compiled. Every compile starts with all of it empty (ClearStatementWork), so nothing
// of one compile reaches the next; a nested library compile has its own.
struct TStatementWork {
    // IF and REPEAT of the routine body being compiled.
    TStatementState Statement;
    // IF ... ELSE ... ENDIF blocks of the routine body being compiled.
    TIfBlockState IfBlocks;
    // DUPLICATE blocks being read.
    TDuplicateState Duplicates;
    // The terms of the SUM or PRODUCT being expanded in the statement.
    TExpansionQueue Expansions;
    // Item 0: the statement as given to NormaliseEquation; items 1, 2 ...: the contents
    // of its string literals in order of appearance, until they are put back.
    std::vector<std::string> SavedStringLiterals;
    // Running correction between positions in the working text and in the typed text.
    int32_t TextPosShift = 0;
    // The block number the last equation solved while the text is read took: -1, -2,
    // ... in the order they were tried, so that the solve's own pass goes on below them.
    int32_t EarlyBlockCounter = 0;
    // The variables (of the module named) whose values a subscript or a DUPLICATE
    // limit read while the text was read: an equation that set one is settled for good.
    std::set<std::pair<const TModuleRecord*, int32_t>> ValuesReadWhileReading;
    // Units from the "[...]" at the start of a comment, waiting for the equation of
    // their line.
    TPendingUnits PendingUnits;
    // The main program's last equation when the MODULE being compiled began: its
    // chain goes on from there after the END.
    TEquationRecord* MainLastEquation = nullptr;
};

struct TCompileContext : TStatementWork {
    // ---- The statement being compiled ----

    // The equation record made last (and, while evaluating, the one being evaluated).
    TEquationRecord* CurrentEquation = nullptr;
    // The record made while CompileWithoutReuse is set: not chained, kept only here.
    TEquationRecord* RepeatedEquation = nullptr;
    // When set, every record made while CompileWithoutReuse is set is added here, in
    // order (a CALL makes one per output, an IF one for its condition and one for its
    // branch; the last is RepeatedEquation), for a caller that takes them all.
    std::vector<TEquationRecord*>* MadeAside = nullptr;
    // Set while a text is compiled once more only for its code (DUPLICATE templates,
    // curve fits): no chaining, no re-use, no entries in the used and solve lists.
    uint8_t CompileWithoutReuse = 0;
    // The equations of the previous compile, offered for re-use of unchanged texts.
    TEquationRecord* ReusableEquations = nullptr;
    // ReusableEquations of the main program while a FUNCTION, PROCEDURE or MODULE is compiled.
    TEquationRecord* SavedReusableEquations = nullptr;
    // Call records of user-function calls met in the statement, not yet emitted.
    TCallRecord* PendingCallRecords = nullptr;
    // The last property object appended to the statement being compiled.
    TFluidObject* CurrentPropertyObject = nullptr;
    // Text range of the statement being compiled (first character, last character).
    int32_t EquationTextStart = 0;
    int32_t EquationTextEnd = 0;
    // Set by the CALL compiler before each equation it generates: array ranges stand
    // for their elements. Cleared at the start of every line.
    uint8_t RangeStatement = 0;
    // Set while the arguments of a list function (MIN, MAX, AVERAGE, SUM of values)
    // are compiled: array ranges are allowed there. Cleared at the start of every line.
    uint8_t RangeArguments = 0;
    // Set by the CALL compiler while it compiles an assignment to a string output.
    uint8_t StringOutputAssignment = 0;
    // Set while a MODULE's instance makes its variables: names may begin with "@"
    // (the instances' own names), as nowhere else.
    uint8_t InstanceNames = 0;

    // ---- Where the lines come from ----

    // 1 while lines come from an $INCLUDE text file or an equation library.
    uint8_t IncludeFileCompiling = 0;
    // Index of the MODULE being compiled; 0 for the main program and inside routines.
    int32_t CompilingModule = 0;
    // Set once a MODULE header or the first main-program equation has been compiled.
    uint8_t MainHasEquations = 0;
    // The rectangle every new variable starts with.
    std::array<uint8_t, 16> InitialVarRect{};
    // The text being compiled (every line ends with CR LF) and its length plus 1.
    std::string Text;
    int32_t TextLength = 0;
    // Physical lines of the text read so far: the line of the statement being compiled.
    int32_t LineNumber = 0;
    // 0 outside comments, 1 inside a brace comment, 2 inside a double-quote comment.
    uint8_t CommentMode = 0;
    // Equation lines from the diagram's drop-down inputs, fed in after the first
    // main-program equation.
    std::deque<std::string> DiagramLines;
    // The files included so far.
    std::vector<TIncludeEntry> IncludeList;
    // The included-file line being compiled. Kept after an error in the file, and set
    // from the equation when a solve reports one of that file's equations.
    TIncludedLine IncludedLine;
    // Tick counts at the start and at the end of reading the text (an error that
    // stops the reading ends it too).
    int32_t StartTick = 0;
    int32_t StopTick = 0;
    // The MODULE whose equation and variable counts differ (ErrModuleCountsDiffer):
    // the report sums up that module, not the main program.
    TModuleRecord* DebugModule = nullptr;
    // Set while the Compiling window shows this compile.
    uint8_t CompilingWindowInUse = 0;

    // ---- Nesting ----

    // The compile whose $INCLUDE started this one; nil for the model's own text.
    TCompileContext* Outer = nullptr;
    // The equation library this context compiles (upper case); empty for the model's text.
    std::string LibraryKey;
    // Its file as named, for the place of an error in it.
    std::string LibraryFile;
    // What the equation-library compile under way defines; nil for the model's text.
    TLibraryDefinitions* LibraryDefinitions = nullptr;
    // The run whose statement the handlers work on now.
    TCompileRun* ActiveRun = nullptr;

    // ---- What the compiled code's calls read ----

    // Columns of the table functions given as "#n", by string-pool index, as first
    // read when a call ran: the text is not read again at every call. An entry holds
    // only while the pool's text at its index is still the one it was read from.
    std::unordered_map<int32_t, TNumberedColumn> NumberedColumns;
};

namespace detail {
extern TCompileContext* currentCompile;
}
// The compile under way (or the last one, between compiles).
inline TCompileContext& CurrentCompile() { return *detail::currentCompile; }

// A disposed equation is no compile's current one any more: variables named after the
// model was reset (a document read, File New) must not be noted in freed records.
void ForgetCompiledEquation(const TEquationRecord* equation);

// The compile of the model's own text, the outermost one.
TCompileContext& ModelCompile();

// A compile nested in the current one for the equation library libraryKey: a fresh
// context while it lives; the including compile's comes back when it ends, with the
// files the library included added to its list and its main-program mark set when the
// library added main-program equations.
class TNestedCompile {
public:
    explicit TNestedCompile(std::string libraryKey);
    ~TNestedCompile();
    TNestedCompile(const TNestedCompile&) = delete;
    TNestedCompile& operator=(const TNestedCompile&) = delete;

private:
    TCompileContext context_;
};

// True when the library is being compiled by this compile or one that includes it.
bool LibraryBeingCompiled(const std::string& libraryKey);
// The entry the current compile's last included file has in the model compile's
// include list once nested compiles hand theirs on (1-based; 0 when none).
int32_t LastIncludeEntry();
// How many library compiles are nested in the model's own.
int32_t LibraryNesting();

// The statement handlers' state of the current compile back to empty (the start of a
// compile).
void ClearStatementWork();

// The context back to its state at program start, nested contexts dropped (tests use it).
void ResetCompileContext();

}  // namespace qel
