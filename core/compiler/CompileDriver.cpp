#include "core/compiler/CompileDriver.h"

#include <algorithm>
#include <exception>
#include <new>
#include "core/base/KeptFiles.h"
#include "core/compiler/CompileContext.h"
#include "core/compiler/CompileRun.h"
#include "core/compiler/DiagramInputs.h"
#include "core/compiler/Directives.h"
#include "core/compiler/DuplicateBlocks.h"
#include "core/compiler/IfBlocks.h"
#include "core/compiler/IncludeFiles.h"
#include "core/compiler/UsedVariableOrder.h"
#include "core/compiler/CharacterSets.h"
#include "core/text/DisplayNames.h"
#include "core/model/EquationRecords.h"
#include "core/errors/Fault.h"
#include "core/errors/ErrorState.h"
#include "core/lookup/LookupFileList.h"
#include "core/model/Guesses.h"
#include "core/compiler/LineReader.h"
#include "core/model/ModelStore.h"
#include "core/model/VarInfoFile.h"
#include "core/model/TableWindows.h"
#include "core/compiler/Normaliser.h"
#include "core/compiler/RoutineHeaders.h"
#include "core/base/RunState.h"
#include "core/settings/Settings.h"
#include "core/base/ShellServices.h"
#include "core/compiler/StatementCompiler.h"
#include "core/text/StringPool.h"
#include "core/text/TextNumbers.h"
#include "core/model/VariableTable.h"
#include "core/text/TextCase.h"
#include "platform/FolderListing.h"
#include "platform/Platform.h"

namespace qel {

TCompileHooks CompileHooks;

namespace {

// The solve hand-over is held in plain functions; registered as slots so that the
// start-up check and the shared reset reach them as they reach every hook.

const bool solveHandOverRegistered = [] {
    RegisterPlainHookSlot("CompileHooks.ShowDebugWindow", CompileHooks.ShowDebugWindow);
    RegisterPlainHookSlot("CompileHooks.SolveForSingleUnknown", CompileHooks.SolveForSingleUnknown);
    RegisterPlainHookSlot("CompileHooks.RunWhileCompiling", CompileHooks.RunWhileCompiling);
    RegisterPlainHookSlot("CompileHooks.AssignIntegrationVariables", CompileHooks.AssignIntegrationVariables);
    RegisterPlainHookSlot("CompileHooks.SetupIntegralTable", CompileHooks.SetupIntegralTable);
    RegisterPlainHookSlot("CompileHooks.SolveDispatcher", CompileHooks.SolveDispatcher);
    return true;
}();

}  // namespace

namespace {

CompilingWindowServices headlessCompiling;
CompilingWindowServices* compilingWindow = &headlessCompiling;

std::string LeftTrimmed(const std::string& s) {
    std::size_t i = 0;
    while (i < s.size() && static_cast<unsigned char>(s[i]) <= 32) ++i;
    return s.substr(i);
}

bool BeginsWithUpper(const std::string& text, const std::string& word) {
    return UpperCaseAscii(LeftTrimmed(text).substr(0, word.size())) == word;
}

void TakeWarning(TCompileRun& run) {
    TCompileContext& compile = CurrentCompile();
    if (ErrorCode >= 0) return;
    if (!run.warning.pending) {
        run.warning.pending = true;
        // Warnings carry their composed text (ErrGuessOutsideBounds for a guess outside its limits).
        run.warning.text = MessageText.empty() ? LoadMessageText(-ErrorCode) : MessageText;
        run.warning.start = compile.EquationTextStart;
        run.warning.end = compile.EquationTextEnd;
        run.warning.line = compile.LineNumber;
        run.warning.included = compile.IncludedLine;
    }
    ErrorCode = 0;
}

void ShowPendingWarning(TCompileRun& run) {
    if (!run.warning.pending) return;
    run.warning.pending = false;
    if (!Preferences.ShowWarnings || QuietCheck) return;
    // Nobody sees a box in an unattended run: the run's owner gets the text instead,
    // after the statement is selected as for any report, and the solve goes on.
    if (AutomationRun && !CompileHooks.UnattendedWarning) return;
    EquationWindowServices& editor = EquationWindow();
    if (run.warning.line > 0 && editor.Exists()) {
        if (!AutomationRun) {
            editor.ReleaseUpdateLock();
            editor.MakeEditorVisibleAndFocus();
        }
        TIncludedLine& included = CurrentCompile().IncludedLine;
        included = run.warning.included;
        editor.SelectAndCenter(run.warning.start, run.warning.end + 1, run.warning.line);
        included = {};
    }
    if (AutomationRun) CompileHooks.UnattendedWarning(run.warning.text);
    else ShowMessageDialog(run.warning.text, mkInformation, false);
}

// An exception out of a handler becomes an error of the statement being compiled.
void SetExceptionError(const char* what) {
    ErrorCode = ErrComposedText;
    std::string text = "An unexpected error occurred while this statement was compiled";
    if (what && *what) text += std::string(": ") + what;
    MessageText = CutCopy(text + ".");
}

// Runs body; an exception becomes an error in ErrorCode. True when one was caught.
template <class F>
bool Guarded(F&& body) {
    try {
        body();
        return false;
    } catch (const std::bad_alloc&) {
        ErrorCode = ErrOutOfMemory;
    } catch (const std::exception& e) {
        SetExceptionError(e.what());
    } catch (...) {
        SetExceptionError(nullptr);
    }
    return true;
}

void CallStatementCompiler(std::string& text, int32_t maxLen, int32_t start, int32_t line, int32_t end) {
    CompileHooks.CompileStatement(text, maxLen, start, line, end);
}

// The steps after the statement left the separator and comment handling.
// Bytes from 192 up are the compiler's own marks (unary minus, end mark, function
// codes) in the texts it builds; typed by the user outside a string they would be read
// as such a mark. No name may hold them either.
bool HoldsCompilerMark(const std::string& statement) {
    // Most statements hold no such byte at all, which a pass without branches (the
    // two top bits both set in some byte) tells at little cost.
    unsigned char topBits = 0;
    for (char ch : statement) {
        const unsigned char c = static_cast<unsigned char>(ch);
        topBits |= static_cast<unsigned char>(c & (c << 1));
    }
    if ((topBits & 0x80) == 0) return false;
    bool inString = false;
    for (char ch : statement) {
        if (ch == '\'') inString = !inString;
        else if (!inString && static_cast<unsigned char>(ch) >= 192) return true;
    }
    return false;
}

// A statement no handler took: the statement compiler, then, for an equation of the
// main program, the solve of a single unknown and the imaginary twin.
void CompileUnhandled(TCompileRun& run, std::string& statement, int32_t maxLen) {
    TCompileContext& compile = CurrentCompile();
    const std::string asWritten = statement;
    CallStatementCompiler(statement, maxLen, compile.EquationTextStart, compile.LineNumber, compile.EquationTextEnd);
    TakeWarning(run);

    // An equation with a single unknown is solved at once when it can be; one that
    // calls an external routine waits for the solve, after every CALL with constant
    // inputs ran while compiling (ExternalProcedureCalls.cpp): what such a CALL sets
    // in the routines' library (a reference state, a composition) then holds for the
    // model's every call, whichever line comes first.
    TEquationRecord* eq = compile.CurrentEquation;
    if (ErrorCode == 0 && CurrentRoutine == 0 && compile.CompilingModule == 0 && eq && !eq->IsConstant &&
        eq->SingleUnknown && CompileHooks.SolveForSingleUnknown && !CodeHasToken(eq->Tokens, tkExternalFunction) &&
        !CodeHasToken(eq->Tokens, tkExternalProcedureOutput)) {
        SolveEarly(run, eq);
        ErrorCode = 0;
    }

    // Complex mode: an equation that is not a part assignment gets an imaginary twin.
    eq = compile.CurrentEquation;
    if (CurrentModule && CurrentModule->ComplexMode && ErrorCode == 0 && CurrentRoutine == 0 && eq &&
        eq->PartKind == 0) {
        if (eq->RealPartTarget) return;
        if (eq->ImagPartTarget) {
            eq->PartKind = 1;
            return;
        }
        std::string twin = asWritten;
        CallStatementCompiler(twin, MaxStatementLength, compile.EquationTextStart, eq->Line, compile.EquationTextEnd);
        TakeWarning(run);
        if (compile.CurrentEquation) compile.CurrentEquation->PartKind = 1;
    }
}

void CompileOneStatement(TCompileRun& run, std::string& statement, int32_t maxLen) {
    TCompileContext& compile = CurrentCompile();
    const TRunStateScope<TCompileRun*> active(compile.ActiveRun, &run);
    if (compile.CompilingWindowInUse) UpdateCompilingWindow(compile.LineNumber);
    if (ErrorCode != 0) return;
    if (HoldsCompilerMark(statement)) {
        SetError(ErrIllegalName);
        return;
    }
    bool handled = HandleDirective(statement);
    if (!handled && ErrorCode == 0) handled = HandleProcedureStatement(statement);
    if (!handled && ErrorCode == 0) handled = HandleFunctionStatement(statement);
    if (!handled && ErrorCode == 0 && CurrentRoutine == 0) handled = HandleModuleStatement(statement);
    if (!handled && ErrorCode == 0 && CurrentRoutine + compile.CompilingModule > 0) {
        handled = HandleCommonDirective(statement);
        if (!handled && ErrorCode == 0) handled = HandleIfStatement(statement);
    }
    if (handled || ErrorCode != 0) {
        TakeWarning(run);
        return;
    }
    if (HandleDuplicateStatement(statement)) {
        TakeWarning(run);
        return;
    }
    if (ErrorCode != 0) {
        TakeWarning(run);
        return;
    }
    CompileUnhandled(run, statement, maxLen);
}

// One statement: cut at its separator, comments removed, offered to the handlers.
}  // namespace

void CompileHandledStatement(std::string& statement) {
    if (TCompileRun* active = CurrentCompile().ActiveRun) {
        CompileUnhandled(*active, statement, MaxStatementLength);
        return;
    }
    TCompileRun run;
    CompileUnhandled(run, statement, MaxStatementLength);
}

void ProcessStatement(TCompileRun& run, TTextPiece statement, int32_t maxLen, bool fromDiagram) {
    TCompileContext& compile = CurrentCompile();
    const std::size_t lengthBefore = statement.Size();
    const int32_t p = FindStatementSeparator(statement.Text);
    if (statement.Text.size() < lengthBefore) {
        // A separator ending the statement was deleted.
        statement.Positions.resize(statement.Text.size());
        statement.Clean = std::min(statement.Clean, statement.Text.size());
    }
    bool split = false;
    if (p > 0 && LeftTrimmed(statement.Text).rfind('$', 0) != 0) {
        const std::size_t sepIndex = static_cast<std::size_t>(p) - 1;
        const int32_t sepPos = statement.PositionAt(sepIndex);
        run.remainder = statement.Sub(sepIndex + 1);
        run.remainderPending = true;
        run.remainderFromDiagram = fromDiagram;
        run.remainderEnd = compile.EquationTextEnd;
        if (sepPos >= 0) {
            const int32_t next = statement.PositionAt(sepIndex + 1);
            run.remainderStart = next >= 0 ? next : sepPos + 1;
            compile.EquationTextEnd = sepPos;
        } else {
            // Lines of an included file keep the range of their $INCLUDE statement.
            run.remainderStart = compile.EquationTextStart;
        }
        statement.Truncate(sepIndex);
        split = true;
    }

    compile.TextPosShift = 0;
    BlankControlCharacters(statement.Text);
    // Only a statement cut at a separator looks back at its comments.
    const std::string beforeStripping = split ? statement.Text : std::string();
    statement.Truncate(static_cast<std::size_t>(std::max(0, maxLen)));
    StripComments(run.reader, statement);
    if (split && statement.Size() < beforeStripping.size() && LeftTrimmed(beforeStripping).rfind('"', 0) == 0) {
        // A leading double-quote comment: the statement's range begins after it.
        std::size_t k = 0;
        while (k < statement.Size() && static_cast<unsigned char>(statement.Text[k]) <= 32) ++k;
        const int32_t pos = statement.PositionAt(k);
        if (pos >= 0) compile.EquationTextStart = pos;
    }
    statement.Trim(static_cast<std::size_t>(std::max(0, maxLen)));
    std::string text = statement.Text;

    CompilingDiagramInput = fromDiagram ? 1 : 0;
    if (ErrorCode == 0 && !text.empty()) Guarded([&] { CompileOneStatement(run, text, maxLen); });

    if (CheckingForNewTable && ErrorCode == ErrTableValueColumn) {
        ErrorCode = 0;
        if (compile.CurrentEquation) compile.CurrentEquation->Text.clear();
    }
    if (ErrorCode < 0) TakeWarning(run);
    if (ErrorCode != 0) {
        if (fromDiagram) {
            MessageText = CutCopy("Diagram input error: " + statement.Text, 254);
            compile.EquationTextStart = compile.EquationTextEnd = 0;
        }
        ReportCompileError();
    }
    CompilingDiagramInput = 0;
    run.lastStatementStart = compile.EquationTextStart;
}

namespace {

// Equations marked "~" of the last compile are dropped before re-use.
void DropMarkedEquations() {
    TEquationRecord** link = &CurrentCompile().ReusableEquations;
    for (int32_t walked = 0; *link && walked < MaxVariablesPerModule; ++walked) {
        TEquationRecord* eq = *link;
        if (eq->Text.empty()) break;
        if (eq->Text[0] == '~') DisposeEquation(*link);
        else link = &eq->Next;
    }
}

// Appends chain to the one that begins at first, unless it is that chain.
void AppendEquationChain(TEquationRecord*& first, TEquationRecord*& chain) {
    if (!chain) return;
    if (first == chain) {
        chain = nullptr;
        return;
    }
    TEquationRecord* last = first;
    std::size_t guard = 0;
    while (last && last->Next && ++guard < 1000000) last = last->Next;
    if (last) last->Next = chain;
    else first = chain;
    chain = nullptr;
}

// After a failed compile the equations not reached are kept at the end of the main
// program's chain, so that the next compile still finds their code (and nothing
// is lost from memory). Those of the FUNCTION, PROCEDURE or MODULE being compiled
// stay at the end of its own chain, which is freed with it.
void KeepUnreachedEquations() {
    TCompileContext& compile = CurrentCompile();
    const bool inBlock = compile.CompilingModule != 0 || CurrentRoutine != 0;
    if (inBlock) {
        TEquationRecord** own = nullptr;
        if (CurrentRoutine > 0 && CurrentRoutine <= RoutineTableSize && RoutineTable[CurrentRoutine])
            own = &RoutineTable[CurrentRoutine]->FirstEquation;
        else if (compile.CompilingModule > 0 && static_cast<std::size_t>(compile.CompilingModule) < ModuleList.size() &&
                 ModuleList[static_cast<std::size_t>(compile.CompilingModule)])
            // Found by its number: a header that failed has put CurrentModule back to
            // the main program already.
            own = &ModuleList[static_cast<std::size_t>(compile.CompilingModule)]->FirstEquation;
        if (own) AppendEquationChain(*own, compile.ReusableEquations);
    }
    TEquationRecord*& leftover = inBlock ? compile.SavedReusableEquations : compile.ReusableEquations;
    if (MainModule) AppendEquationChain(MainModule->FirstEquation, leftover);
}

void ResetPerCompileModuleState() {
    for (TModuleRecord* m : ModuleList) {
        if (!m) continue;
        m->NumCalls = 0;
        m->StringList.clear();
        m->List.clear();
        if (LoadingFile || m->IsLibrary) continue;
        m->IsDefined = 0;
        m->IsUsed = 0;
        m->NumSolve = 0;
        m->NumUsed = 0;
        m->NumEquations = 0;
        for (std::size_t i = 1; i < m->Variables.size(); ++i) {
            if (m->Variables[i]) m->Variables[i]->SolvePos = 0;
        }
    }
    if (MainModule) {
        MainModule->IsUsed = 1;
        MainModule->IsDefined = 1;
    }
    for (int32_t i = 1; i <= RoutineTableSize; ++i) {
        if (TRoutineRecord* r = RoutineTable[static_cast<std::size_t>(i)]) {
            r->IsFunction = 0;
            r->CompileFlags = {};
        }
    }
}

void ShowCheckSummary() {
    if (CompileHooks.AssignIntegrationVariables) CompileHooks.AssignIntegrationVariables(CurrentModule);
    std::string text = BuildCheckSummary(CurrentModule, 0);
    if (AutomationRun) {
        MessageText = text;
        ErrorCode = ErrComposedText;
    } else {
        ShowMessageDialog(text, mkInformation, false);
    }
}

// The editor's line-position table describes the Equations text, not the text of
// a library being compiled.
void RecordLineStart(const TCompileRun& run) {
    if (!LoadingFile) EquationWindow().SetLineStart(run.reader.LinesRead - 1, run.reader.LastLineStart);
}

// The main loop: line by line until the text is read or an error stops it.
void ReadAndCompile(TCompileRun& run) {
    TCompileContext& compile = CurrentCompile();
    while ((run.reader.ReadPosition < compile.TextLength || run.remainderPending) && ErrorCode == 0 &&
           !AbortRequested) {
        TTextPiece statement;
        bool fromDiagram = false;
        if (run.remainderPending) {
            statement = run.remainder;
            run.remainderPending = false;
            fromDiagram = run.remainderFromDiagram;
            compile.EquationTextStart = run.remainderStart;
            compile.EquationTextEnd = run.remainderEnd;
        } else {
            if (!ReadNextLine(run.reader, fromDiagram, statement)) break;
            if (!fromDiagram) {
                compile.LineNumber += 1;
                RecordLineStart(run);
                if (ErrorCode != 0) {
                    ReportEquationError(ErrorCode, compile.EquationTextStart, compile.EquationTextEnd, compile.LineNumber);
                    break;
                }
                if (DiagramUpdating && compile.DiagramLines.empty()) {
                    // A quick diagram update reads only as far as the diagram's lines.
                    DiagramUpdating = 0;
                    break;
                }
                const int32_t first = statement.PositionAt(0);
                compile.EquationTextStart = first >= 0 ? first : run.reader.LastLineStart;
                compile.EquationTextEnd = run.reader.LastLineEnd;
            } else {
                compile.EquationTextEnd = compile.EquationTextStart + static_cast<int32_t>(statement.Size());
            }
        }

        // Continuation lines (a text line ending in "&"); diagram lines stand alone.
        while (!fromDiagram && !statement.Empty() && statement.Text.back() == '&') {
            const std::size_t countedLength = statement.Size();
            statement.EraseAt(statement.Size() - 1, 1);
            // A long next line has its comments removed as it is read: this line's
            // comments go first, so that the comment state follows the text.
            if (NextTextLineLength(run.reader) > MaxLineLength) StripComments(run.reader, statement);
            TTextPiece next;
            if (!ReadNextTextLine(run.reader, next)) break;
            compile.LineNumber += 1;
            RecordLineStart(run);
            if (ErrorCode == 0 && countedLength + next.Size() > static_cast<std::size_t>(MaxLineLength)) {
                ErrorCode = ErrLineTooLong;
                compile.EquationTextEnd = run.reader.LastLineEnd;
            }
            if (ErrorCode != 0) {
                ReportEquationError(ErrorCode, compile.EquationTextStart, compile.EquationTextEnd + 1, compile.LineNumber);
                break;
            }
            statement.Append(next);
            statement.Truncate(static_cast<std::size_t>(MaxStatementLength));
            compile.EquationTextEnd = run.reader.LastLineEnd;
        }
        if (ErrorCode != 0) break;

        if (!fromDiagram && run.reader.CommentDepth == 0 && BeginsWithUpper(statement.Text, "$INCLUDE")) {
            if (Guarded([&] { HandleInclude(run, statement); })) ReportCompileError();
            continue;
        }
        ProcessStatement(run, std::move(statement), MaxStatementLength, fromDiagram);
    }
}

// The editor comes back (also after an exception).
void ReleaseEditor(TCompileRun& run) {
    TCompileContext& compile = CurrentCompile();
    EquationWindowServices& editor = EquationWindow();
    compile.StopTick = static_cast<int32_t>(platform::Ticks().TickCount());
    if (run.reader.LinesRead > 0 && !LoadingFile) editor.SetLineStart(run.reader.LinesRead, run.reader.LastLineEnd + 2);
    compile.Text.clear();
    if (compile.CompilingWindowInUse) {
        CompilingWindow().Hide();
        compile.CompilingWindowInUse = 0;
    }
    if (compile.Outer) return;  // a library's compile left the editor alone
    editor.SetSelectionHidden(false);
    if (!LoadingFile) {
        editor.ReleaseUpdateLock();
        editor.SetEditorVisible(true);
    }
}

// The model as a whole once every line is compiled: routines, modules and labels,
// then a comment left open; without error the pending warning, the used variables
// in order, and the solve or the check summary.
void CheckModelAndSolve(TCompileRun& run, const TCompileOptions& options) {
    TCompileContext& compile = CurrentCompile();
    int32_t start = compile.EquationTextStart, end = compile.EquationTextEnd;
    CheckRoutinesAfterCompile(start, end);
    if (ErrorCode != 0) {
        compile.EquationTextStart = start;
        compile.EquationTextEnd = end;
        ReportCompileError();
        return;
    }
    if (run.reader.CommentDepth > 0) {
        ErrorCode = ErrUnmatchedComment;
        compile.EquationTextStart =
            run.reader.CommentOpenPosition >= 0 ? run.reader.CommentOpenPosition : run.lastStatementStart;
        compile.EquationTextEnd = compile.TextLength - 1;
        ReportCompileError();
        return;
    }
    ShowPendingWarning(run);
    SolutionAvailable = 1;
    if (!CurrentModule || CurrentModule->NumUsed <= 0) return;
    SortUsedVariables();
    if (options.SetUpIntegralTable && CompileHooks.SetupIntegralTable) CompileHooks.SetupIntegralTable();
    if (IntentSolves(options.Intent)) {
        if (!LoadingFile && ErrorCode <= 0 && CompileHooks.SolveDispatcher) CompileHooks.SolveDispatcher(options.Intent);
    } else if (options.Intent == TCompileIntent::CheckOnly) {
        ShowCheckSummary();
    }
}

// The variable-information files of $INCLUDE, read into their modules now that every
// variable of the text exists (one named before the equations would find none).
void ReadIncludedVarInfoFiles(TCompileRun& run) {
    if (run.varInfoFiles.empty()) return;
    for (const auto& [path, into] : run.varInfoFiles) {
        TCurrentModuleScope current(into ? into : MainModule);
        // A .VAR file sets every variable it names, in use or not.
        ReadVarInfoFile(path, true, false);
    }
    run.varInfoFiles.clear();
    // A file named below an equation solved while the text was read may give its
    // unknown another guess or other bounds: the solve decides it then.
    if (!RaiseIfFault(ReopenChangedEarlySolves(run))) ReportCompileError();
}

void FinishCompile(TCompileRun& run, const TCompileOptions& options) {
    EquationWindowServices& editor = EquationWindow();
    if (ErrorCode == 0 && !AbortRequested && DuplicateRecording()) {
        // A DUPLICATE without its END.
        ErrorCode = ErrDuplicateNotEnded;
        CurrentCompile().EquationTextStart = run.lastStatementStart;
        ReportCompileError();
    }
    if (ErrorCode == 0 && !LoadingFile) {
        // Caret, scroll position and selection as they were.
        editor.SetSelection(0, 0);
        editor.ScrollToLine(run.firstVisibleLine);
        editor.SetScrollPositions(run.horizontalScroll, run.verticalScroll);
        editor.SetSelection(run.selectionStart, run.selectionLength);
        if (editor.IsActiveChild()) editor.FocusEditor();
        editor.Repaint();
    }
    // The equations of the last compile that nobody took over.
    if (ErrorCode == 0) FreeUnusedEquations();
    else KeepUnreachedEquations();
    // Calls of a statement that failed before its code took them over.
    DisposeCallChain(CurrentCompile().PendingCallRecords);
    CurrentCompile().PendingCallRecords = nullptr;
    // What the last run and this compile hung on routines, equations and DUPLICATEs.
    FreeRoutineRuntimeParams();
    if (CurrentModule) {
        std::size_t guard = 0;
        for (TEquationRecord* eq = CurrentModule->FirstEquation; eq && ++guard < 10000000; eq = eq->Next)
            if (!eq->IsConstant) eq->RawResidual = BlankValue;
    }
    FreeDuplicates();

    if (ErrorCode == 0 && !AbortRequested) ReadIncludedVarInfoFiles(run);
    if (ErrorCode == 0 && !AbortRequested) CheckModelAndSolve(run, options);
    // A compile that stopped early never counts as the compiled model. The Debug
    // question answered No clears the compiled code: nothing is compiled then.
    const bool codeCleared = CompiledCodeClearings != run.clearingsAtStart;
    if (ErrorCode <= 0 && !AbortRequested && !codeCleared) {
        EquationsCompiled = 1;
    } else {
        SolutionAvailable = 0;
        EquationsCompiled = 0;
    }
}

}  // namespace

bool IntentSolves(TCompileIntent intent) {
    return intent == TCompileIntent::Solve || intent == TCompileIntent::MinMax || intent == TCompileIntent::Uncertainty;
}

CompilingWindowServices& CompilingWindow() { return *compilingWindow; }
void InstallCompilingWindowServices(CompilingWindowServices* s) { compilingWindow = s ? s : &headlessCompiling; }

void UpdateCompilingWindow(int32_t line) {
    ProgressTick = platform::Ticks().TickCount();
    CompilingWindow().ShowLine(line);
    bool abort = CompilingWindow().TakeAbortClick();
    if (std::optional<platform::KeyMessage> key = platform::Keys().TakeKeyMessage()) {
        if (key->keyDown && key->key != platform::Key::Shift) abort = true;
    }
    platform::Messages().ProcessPendingMessages();
    if (abort && ErrorCode == 0) {
        AbortRequested = 1;
        ErrorCode = ErrCancelled;
        if (CurrentModule) CurrentModule->LastEquation = nullptr;
    }
}

void ReportCompileError() {
    TCompileContext& compile = CurrentCompile();
    if (compile.CompilingWindowInUse) {
        CompilingWindow().Hide();
        compile.CompilingWindowInUse = 0;
    }
    if (ErrorCode == ErrModuleCountsDiffer) {
        // The reading stops here: the summary's compilation time ends now.
        compile.StopTick = static_cast<int32_t>(platform::Ticks().TickCount());
        TModuleRecord* module = compile.DebugModule ? compile.DebugModule : CurrentModule;
        compile.DebugModule = nullptr;  // a module record may not outlive the model
        EquationWindowServices& editor = EquationWindow();
        editor.SetSelection(compile.EquationTextStart, compile.EquationTextEnd - compile.EquationTextStart);
        std::string text = (module ? BuildCheckSummary(module, 0) : std::string()) + LoadMessageText(MsgShowDebugQuestion);
        if (ShowMessageDialog(text, mkErrorYesNo, true) == platform::mrYes) {
            if (CompileHooks.ShowDebugWindow) CompileHooks.ShowDebugWindow(module);
        } else {
            ClearCompiledCode();
        }
    } else {
        // A library's text is in no window: the message names its file and line.
        if (!compile.LibraryFile.empty() && compile.LineNumber > 0 && ErrorCode != ErrCancelled) {
            MessageText = CutCopy("Library " + platform::FileOfPath(compile.LibraryFile) + ", line " +
                                  std::to_string(compile.LineNumber) + ": " + ErrorBoxText(ErrorCode));
            ErrorCode = ErrComposedText;
        }
        ReportEquationError(ErrorCode, compile.EquationTextStart, compile.EquationTextEnd + 1, compile.LineNumber);
    }
    if (compile.CurrentEquation) {
        compile.CurrentEquation->Text.clear();
        compile.CurrentEquation = nullptr;
    }
}

void CompileEquations(const std::string& text, const TCompileOptions& options) {
    // The intent, as the statement handlers read it while the compile runs: without
    // solving (CheckOnly) and without questions and warnings (QuietCheck). An equation
    // library keeps the quietness of the compile that includes it.
    const TCompileIntent intent = options.Intent;
    const bool checkOnly = intent == TCompileIntent::CheckOnly || intent == TCompileIntent::QuietCheck ||
                           intent == TCompileIntent::CompileOnly;
    const bool quiet = intent == TCompileIntent::QuietCheck || (intent == TCompileIntent::Library && QuietCheck);
    TRunFlagScope checkOnlyFlag(CheckOnly, checkOnly ? 1 : 0);
    TRunFlagScope quietFlag(QuietCheck, quiet ? 1 : 0);
    TCompileRun run;
    const TLookupDateCheckRound lookupDates;
    TCompileContext& compile = CurrentCompile();
    EquationWindowServices& editor = EquationWindow();
    // An equation library compiled from $INCLUDE adds to the model the including
    // compile is building: its equations follow those compiled so far.
    const bool library = compile.Outer != nullptr;

    // Per-compile state.
    compile.StartTick = static_cast<int32_t>(platform::Ticks().TickCount());
    // No time of an earlier compile may count for this one.
    compile.StopTick = compile.StartTick;
    compile.DebugModule = nullptr;
    // The state the statement handlers keep per compile.
    ResetDirectiveState();
    ClearStatementWork();
    ResetStatementState();
    // The compile driver owns CurrentModule while it compiles: the main program, or a
    // MODULE from its header to its END.
    CurrentModule = MainModule;
    if (MainModule && !library) {
        MainModule->NumIntegrals = 0;
        MainModule->LastEquation = nullptr;
    }
    if (!LoadingFile) {
        compile.IncludeFileCompiling = 0;
        compile.IncludeList.clear();
        // A library's own compile runs inside the model's: the model's files stay kept.
        if (!library) ForgetIncludedFiles();
        compile.IncludedLine = {};
    }
    if (!library) {
        RecycleCommentList();
        PruneCommentSpanInfo();
    }
    compile.CompileWithoutReuse = 0;
    PropertyFunctionsUsed = 0;
    // The Compiling window.
    const bool progressOpen = CompileHooks.ProgressDialogOpen && CompileHooks.ProgressDialogOpen();
    if (LoadingFile || progressOpen || AutomationRun || DiagramUpdating) {
        compile.CompilingWindowInUse = 0;
    } else {
        compile.CompilingWindowInUse = 1;
        CompilingWindow().Show();
    }
    AbortRequested = 0;
    run.reader.CommentDepth = 0;
    compile.CommentMode = 0;
    if (!library) {
        compile.ReusableEquations = MainModule ? MainModule->FirstEquation : nullptr;
        DropMarkedEquations();
        if (MainModule) MainModule->FirstEquation = compile.ReusableEquations;
    }
    ValuesComputed = 0;
    CurrentRoutine = 0;
    compile.CompilingModule = 0;
    compile.MainHasEquations = 0;
    if (!library) ResetPerCompileModuleState();
    compile.CurrentEquation = nullptr;
    CurrentModule = MainModule;
    // Where the user was in the editor.
    run.firstVisibleLine = editor.FirstVisibleLine();
    run.selectionStart = editor.SelectionStart();
    run.selectionLength = editor.SelectionLength();
    run.horizontalScroll = editor.HorizontalScrollPosition();
    run.verticalScroll = editor.VerticalScrollPosition();
    ErrorCode = 0;
    compile.EquationTextStart = compile.EquationTextEnd = 0;
    compile.LineNumber = 0;
    run.reader.ReadPosition = 0;
    // Line 0 in the Compiling window, after the state above is reset: an Abort
    // clicked while it shows stops this compile.
    if (compile.CompilingWindowInUse) UpdateCompilingWindow(0);
    // The diagram's inputs.
    if (!LoadingFile && !AbortRequested) {
        ApplyDiagramInputs();
        if (ErrorCode != 0) {
            if (checkOnly && intent != TCompileIntent::CheckOnly) ErrorCode = 0;
            else ShowMessageDialog(MessageText, mkInformation, true);
            SolutionAvailable = 0;
            AbortRequested = 1;
        }
    }
    // The text, kept while it is compiled.
    try {
        compile.Text = text;
    } catch (const std::bad_alloc&) {
        ShowMessageDialog(LoadMessageText(ErrOperationOutOfMemory), mkError, true);
        ErrorCode = ErrOutOfMemory;
        if (compile.CompilingWindowInUse) {
            CompilingWindow().Hide();
            compile.CompilingWindowInUse = 0;
        }
        return;
    }
    compile.TextLength = static_cast<int32_t>(compile.Text.size()) + 1;
    // The editor shows the Equations text, not a library's.
    if (!library) {
        if (!LoadingFile) editor.LockUpdates();
        editor.SetSelection(static_cast<int32_t>(compile.Text.size()), 0);
        editor.SetSelectionHidden(true);
        editor.SetEditorVisible(false);
        editor.PlainRange(0, -1);
    }

    if (Guarded([&] { ReadAndCompile(run); })) ReportCompileError();
    Guarded([&] { ReleaseEditor(run); });
    if (Guarded([&] { FinishCompile(run, options); })) {
        ReportEquationError(ErrorCode, 0, 0, 0);
        SolutionAvailable = 0;
        EquationsCompiled = 0;
    }
}

void EnsureEquationsCompiled(const std::string& text, uint8_t withTableColumns) {
    ErrorCode = 0;
    bool withTable = withTableColumns != 0;
    if (EquationsCompiled) withTable = false;
    else CompileEquations(text, TCompileOptions{.Intent = TCompileIntent::QuietCheck});
    SolutionAvailable = 0;
    // The compile driver's own: the model checked, the main program is current.
    MakeMainModuleCurrent();
    if (withTable && TableWindowOf(ParametricTableKind)) {
        for (int32_t index : ParametricColumnVars) RegisterVariableUse(index, "");
    }
    if (withTable && ErrorCode <= 0) {
        EquationsCompiled = 1;
        ErrorCode = 0;
    }
}

void ResetCompileDriver() {
    // Back to the program's own statement compiler, as its start-up installs it.
    CompileHooks.CompileStatement = CompileStatement;
    CompileHooks.ShowDebugWindow = nullptr;
    CompileHooks.SolveForSingleUnknown = nullptr;
    CompileHooks.RunWhileCompiling = nullptr;
    CompileHooks.AssignIntegrationVariables = nullptr;
    CompileHooks.SetupIntegralTable = nullptr;
    CompileHooks.SolveDispatcher = nullptr;
    CompileHooks.UnattendedWarning.Reset();
    CompileHooks.DiagramInputs.Reset();
    CompileHooks.ProgressDialogOpen.Reset();
    InstallCompilingWindowServices(nullptr);
    ResetCompileContext();
    ResetLineReaderState();
}

}  // namespace qel
