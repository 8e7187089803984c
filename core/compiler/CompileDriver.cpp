#include "core/compiler/CompileDriver.h"
#include "core/text/TextCase.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <exception>
#include <new>
#include "core/compiler/CompileContext.h"
#include "core/compiler/CharacterSets.h"
#include "core/text/DisplayNames.h"
#include "core/model/EquationRecords.h"
#include "core/errors/ErrorState.h"
#include "core/compiler/ExpansionQueue.h"
#include "core/model/Guesses.h"
#include "core/compiler/LineReader.h"
#include "core/model/ModelStore.h"
#include "core/compiler/Normaliser.h"
#include "core/base/RunState.h"
#include "core/settings/Settings.h"
#include "core/base/ShellServices.h"
#include "core/settings/StartupInit.h"
#include "core/compiler/StatementCompiler.h"
#include "core/text/StringPool.h"
#include "core/text/TextNumbers.h"
#include "core/model/VariableTable.h"
#include "platform/FileNames.h"
#include "platform/Platform.h"

namespace qel {

TCompileHooks CompileHooks;

namespace {

CompilingWindowServices headlessCompiling;
CompilingWindowServices* compilingWindow = &headlessCompiling;

constexpr int32_t kFileNotFound = 374;
constexpr int32_t kNotATextFile = 238;
constexpr int32_t kDuplicateOpen = 222;
constexpr int32_t kUnmatchedComment = 17;
constexpr int32_t kLineTooLong = 42;
constexpr int32_t kModuleCountsDiffer = 251;
constexpr int32_t kShowDebugQuestion = 47;
constexpr int32_t kAlreadySpecified = 177;
constexpr int32_t kBrowseForFile = 424;
constexpr int32_t kIllegalName = 16;
constexpr int32_t kNoMemoryForText = 405;
constexpr int32_t kUnexpectedIOError = 389;
// Nested equation libraries deeper than this are taken for a loop.
constexpr int32_t kMaxLibraryNesting = 16;

// The first warning of a compile (a negative ErrorCode): shown once after the last
// line instead of ending the compile.
struct TPendingWarning {
    bool pending = false;
    std::string text;
    int32_t start = 0;
    int32_t end = 0;
    int32_t line = 0;
};

// State of one run of CompileEquations.
struct TCompileRun {
    TLineReader reader;
    // ClearCompiledCode calls before this compile: a later one means the code is gone.
    uint32_t clearingsAtStart = CompiledCodeClearings;
    bool remainderPending = false;
    bool remainderFromDiagram = false;
    TTextPiece remainder;
    int32_t remainderStart = 0;
    int32_t remainderEnd = 0;
    int32_t lastStatementStart = 0;
    TPendingWarning warning;
    // Editor state restored after a compile without error.
    int32_t firstVisibleLine = 0;
    int32_t selectionStart = 0;
    int32_t selectionLength = 0;
    int32_t horizontalScroll = 0;
    int32_t verticalScroll = 0;
};

std::string LeftTrimmed(const std::string& s) {
    std::size_t i = 0;
    while (i < s.size() && static_cast<unsigned char>(s[i]) <= 32) ++i;
    return s.substr(i);
}

bool BeginsWithUpper(const std::string& text, const std::string& word) {
    return UpperCaseAscii(LeftTrimmed(text).substr(0, word.size())) == word;
}

// The upper-cased extension of a file name, its first four characters (".TXT").
std::string UpperExtension(const std::string& name) {
    std::size_t slash = name.find_last_of("/\\");
    std::size_t dot = name.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
    return UpperCaseAscii(name.substr(dot, 4));
}

int32_t IncludeFilterIndex(const std::string& upperExtension) {
    if (upperExtension == ".LIB") return 2;
    if (upperExtension == ".FDL") return 3;
    if (upperExtension == ".DLF") return 4;
    if (upperExtension == ".DLP") return 5;
    if (upperExtension == ".VAR") return 6;
    return 1;
}

void TakeWarning(TCompileRun& run) {
    TCompileContext& compile = CurrentCompile();
    if (ErrorCode >= 0) return;
    if (!run.warning.pending) {
        run.warning.pending = true;
        // Warnings carry their composed text (message 52 for a guess outside its limits).
        run.warning.text = MessageText.empty() ? LoadMessageText(-ErrorCode) : MessageText;
        run.warning.start = compile.EquationTextStart;
        run.warning.end = compile.EquationTextEnd;
        run.warning.line = compile.LineNumber;
    }
    ErrorCode = 0;
}

void ShowPendingWarning(TCompileRun& run) {
    if (!run.warning.pending) return;
    run.warning.pending = false;
    if (!Preferences.ShowWarnings || AutomationRun || QuietCheck) return;
    EquationWindowServices& editor = EquationWindow();
    if (run.warning.line > 0 && editor.Exists()) {
        editor.ReleaseUpdateLock();
        editor.MakeEditorVisibleAndFocus();
        editor.SelectAndCenter(run.warning.start, run.warning.end + 1, run.warning.line);
    }
    ShowMessageDialog(run.warning.text, mkInformation, false);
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

bool Offer(const TCompileHooks::StatementHandler& handler, std::string& statement) {
    return handler && handler(statement);
}

void CallStatementCompiler(std::string& text, int32_t maxLen, int32_t start, int32_t line, int32_t end) {
    if (CompileHooks.CompileStatement) CompileHooks.CompileStatement(text, maxLen, start, line, end);
    else CompileStatement(text, maxLen, start, line, end);
}

// The steps after the statement left the separator and comment handling.
// Bytes from 192 up are the compiler's own marks (unary minus, end mark, function
// codes) in the texts it builds; typed by the user outside a string they would be read
// as such a mark. No name may hold them either.
bool HoldsCompilerMark(const std::string& statement) {
    bool inString = false;
    for (char ch : statement) {
        if (ch == '\'') inString = !inString;
        else if (!inString && static_cast<unsigned char>(ch) >= 192) return true;
    }
    return false;
}

void CompileOneStatement(TCompileRun& run, std::string& statement, int32_t maxLen) {
    TCompileContext& compile = CurrentCompile();
    if (compile.CompilingWindowInUse) UpdateCompilingWindow(compile.LineNumber);
    if (ErrorCode != 0) return;
    if (HoldsCompilerMark(statement)) {
        SetError(kIllegalName);
        return;
    }
    bool handled = Offer(CompileHooks.Directive, statement);
    if (!handled && ErrorCode == 0) handled = Offer(CompileHooks.Procedure, statement);
    if (!handled && ErrorCode == 0) handled = Offer(CompileHooks.Function, statement);
    if (!handled && ErrorCode == 0 && CurrentRoutine == 0) handled = Offer(CompileHooks.Module, statement);
    if (!handled && ErrorCode == 0 && CurrentRoutine + compile.CompilingModule > 0) {
        handled = Offer(CompileHooks.Common, statement);
        if (!handled && ErrorCode == 0) handled = Offer(CompileHooks.If, statement);
    }
    if (handled || ErrorCode != 0) {
        TakeWarning(run);
        return;
    }
    if (Offer(CompileHooks.Duplicate, statement)) {
        TakeWarning(run);
        return;
    }
    if (ErrorCode != 0) {
        TakeWarning(run);
        return;
    }
    const std::string asWritten = statement;
    CallStatementCompiler(statement, maxLen, compile.EquationTextStart, compile.LineNumber, compile.EquationTextEnd);
    TakeWarning(run);

    // An equation with a single unknown is solved at once when it can be.
    TEquationRecord* eq = compile.CurrentEquation;
    if (ErrorCode == 0 && CurrentRoutine == 0 && compile.CompilingModule == 0 && eq && !eq->IsConstant &&
        eq->SingleUnknown && CompileHooks.SolveForSingleUnknown) {
        CompileHooks.SolveForSingleUnknown(eq);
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

// One statement: cut at its separator, comments removed, offered to the handlers.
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

    TextPosShift = 0;
    BlankControlCharacters(statement.Text);
    const std::string beforeStripping = statement.Text;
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

    if (CheckingForNewTable && ErrorCode == 78) {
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

// ---- $INCLUDE ----

// An equation library (.LIB) compiled into the model where the $INCLUDE stands, by
// a compile of its own that the library loader starts with the library's text. What
// it defines (routines, modules, main-program equations) stays; the including
// compile's own state waits in its context meanwhile.
void IncludeEquationLibrary(const std::string& path) {
    const std::string key = UpperCaseAscii(path);
    if (LibraryBeingCompiled(key) || LibraryNesting() >= kMaxLibraryNesting) {
        ErrorCode = ErrComposedText;
        MessageText = CutCopy("The library " + path + " includes itself through $INCLUDE.");
        ReportCompileError();
        return;
    }
    // The run-state flags and the open module or routine of the including compile.
    const uint8_t loadingFile = LoadingFile;
    const uint8_t checkOnly = CheckOnly;
    const uint8_t distributable = Distributable;
    TModuleRecord* const module = CurrentModule;
    TEquationRecord* const moduleLast = module ? module->LastEquation : nullptr;
    const int32_t routine = CurrentRoutine;
    {
        TNestedCompile nested(key);
        CurrentCompile().IncludeFileCompiling = 1;
        LoadingFile = 1;
        Distributable = 0;
        CompileHooks.LoadUserLibrary(path, true);
    }
    LoadingFile = loadingFile;
    CheckOnly = checkOnly;
    Distributable = distributable;
    CurrentModule = module;
    if (module && module != MainModule) module->LastEquation = moduleLast;
    CurrentRoutine = routine;
    if (CompileHooks.SortRoutineTable) CompileHooks.SortRoutineTable();
}

// One line of an included file, without its line end; false at the end of the file.
// readError: the errno of a failed read, 0 when none.
bool ReadIncludedLine(std::FILE* file, std::string& line, int& readError) {
    line.clear();
    int c = 0;
    bool any = false;
    while ((c = std::fgetc(file)) != EOF) {
        any = true;
        if (c == '\n') break;
        line += static_cast<char>(c);
    }
    if (c == EOF && std::ferror(file)) {
        readError = errno != 0 ? errno : EIO;
        return false;
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return any;
}

// The lines of an included text file compiled in turn; errors in them select the
// $INCLUDE statement. A line is held to the length of a line of the Equations text
// once its comments are removed: cutting it would compile another equation.
void IncludeTextFile(TCompileRun& run, const std::string& path) {
    TCompileContext& compile = CurrentCompile();
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        ShowIOErrorMessage(errno == EACCES ? 5 : 2);
        ErrorCode = ErrCancelled;  // shown already; the compile stops
        return;
    }
    const int32_t start = compile.EquationTextStart;
    const int32_t end = compile.EquationTextEnd;
    const uint8_t savedIncluding = compile.IncludeFileCompiling;
    int readError = 0;
    bool atEnd = false;
    while (ErrorCode == 0 && !AbortRequested && (!atEnd || run.remainderPending)) {
        compile.IncludeFileCompiling = 1;
        TTextPiece statement;
        if (run.remainderPending) {
            statement = run.remainder;
            run.remainderPending = false;
            compile.EquationTextStart = run.remainderStart;
            compile.EquationTextEnd = run.remainderEnd;
        } else {
            std::string line;
            if (!ReadIncludedLine(file, line, readError)) break;
            atEnd = std::feof(file) != 0;
            ConvertSeparators(line);
            statement = TTextPiece::Detached(line);
            compile.EquationTextStart = start;
            compile.EquationTextEnd = end;
            if (statement.Size() > static_cast<std::size_t>(MaxLineLength)) {
                StripComments(run.reader, statement);
                if (statement.Size() > static_cast<std::size_t>(MaxLineLength)) {
                    ErrorCode = kLineTooLong;
                    ReportCompileError();
                    break;
                }
            }
        }
        ProcessStatement(run, statement, MaxStatementLength, false);
    }
    std::fclose(file);
    compile.IncludeFileCompiling = savedIncluding;
    if (ErrorCode == 0 && readError != 0) {
        compile.EquationTextStart = start;
        compile.EquationTextEnd = end;
        SetMessageParam(1, std::to_string(readError));
        ErrorCode = kUnexpectedIOError;
        ReportCompileError();
    }
    if (ErrorCode == 0 && run.reader.CommentDepth > 0) {
        // A comment the file leaves open would swallow the rest of the equations.
        run.reader.CommentDepth = 0;
        compile.CommentMode = 0;
        compile.EquationTextStart = start;
        compile.EquationTextEnd = end;
        ErrorCode = kUnmatchedComment;
        ReportCompileError();
    }
}

// A native routine library: loaded by a compile the user started, or once the user
// agrees; a quiet or automatic compile (such as the check when a document opens)
// never loads program code on its own.
void IncludeNativeLibrary(const std::string& name, const std::string& path) {
    bool loaded = CompileHooks.NativeLibraryLoaded && CompileHooks.NativeLibraryLoaded(path);
    if (!loaded) {
        SetMessageParam(1, name);
        switch (NativeLibraryPermission()) {
            case TLibraryPermission::Load:
                break;
            case TLibraryPermission::Ask:
                if (ShowMessageDialog(FillMessagePlaceholders("The equations include the program library %%1.  "
                                                              "Load it and allow its code to run?"),
                                      mkWarningYesNo, true) != platform::mrYes) {
                    ErrorCode = ErrCancelled;
                    return;
                }
                break;
            case TLibraryPermission::Refuse:
                ErrorCode = ErrComposedText;
                MessageText = FillMessagePlaceholders(
                    "Library %%1 was not loaded.  A program library named by $INCLUDE is loaded only when you "
                    "start Solve or Check yourself.");
                ReportCompileError();
                return;
        }
    }
    const uint8_t savedCheckOnly = CheckOnly;
    const uint8_t savedLoadingFile = LoadingFile;
    CompileHooks.LoadUserLibrary(path, false);
    CheckOnly = savedCheckOnly;
    LoadingFile = savedLoadingFile;
}

// Puts the name chosen in the file dialog in place of the old one, inside this
// $INCLUDE statement only.
void ReplaceIncludeName(TCompileRun& run, const TTextPiece& oldName, const std::string& chosen) {
    const int32_t first = oldName.PositionAt(0);
    const int32_t last = oldName.PositionAt(oldName.Size() - 1);
    if (oldName.Empty() || first < 0 || last < first) return;
    const int32_t length = last - first + 1;
    const int32_t delta = static_cast<int32_t>(chosen.size()) - length;
    TCompileContext& compile = CurrentCompile();
    compile.Text.replace(static_cast<std::size_t>(first), static_cast<std::size_t>(length), chosen);
    compile.TextLength = static_cast<int32_t>(compile.Text.size()) + 1;
    EquationWindowServices& editor = EquationWindow();
    editor.ReplaceRange(first, length, chosen);
    run.reader.ReadPosition += delta;
    run.reader.LastLineEnd += delta;
    if (run.reader.CommentOpenPosition > last) run.reader.CommentOpenPosition += delta;
    CurrentCompile().EquationTextEnd += delta;
    for (TCommentSpan* s = CommentList; s; s = s->Next) {
        if (s->Start > last) {
            s->Start += delta;
            s->End += delta;
            editor.StyleRange(s->Start, s->End, s->Category);
        }
    }
    DocumentSaved = 0;
}

// A kind of file this program has no reader for: compiling on without it would
// solve a model that lacks what the file holds.
void RefuseUnreadableInclude(const std::string& name, const std::string& kind) {
    ErrorCode = ErrComposedText;
    MessageText = CutCopy(name + " cannot be included: this program does not read " + kind + ".");
    ReportCompileError();
}

void HandleInclude(TCompileRun& run, TTextPiece statement) {
    BlankControlCharacters(statement.Text);
    StripComments(run.reader, statement);
    statement.Trim(static_cast<std::size_t>(MaxStatementLength));
    TTextPiece namePiece = statement.Sub(9);
    namePiece.Trim(static_cast<std::size_t>(MaxStatementLength));
    std::string name = namePiece.Text;
    std::string path = platform::ResolveFileName(name);

    if (!name.empty() && !platform::FileExists(path) && platform::PathExists(path)) {
        // A folder, a device or a pipe: there is no file to read (and a pipe would
        // wait for a writer).
        ErrorCode = kNotATextFile;
        ReportCompileError();
        return;
    }
    if (name.empty() || !platform::FileExists(path)) {
        SetMessageParam(1, CutCopy(name, 120));
        std::optional<std::string> chosen;
        // Nobody can browse for the file in an unattended or quiet run.
        const bool canAsk = !AutomationRun && !QuietCheck;
        if (canAsk && ShowMessageDialog(LoadMessageText(kBrowseForFile), mkWarningYesNo, true) == platform::mrYes &&
            CompileHooks.BrowseForFile)
            chosen = CompileHooks.BrowseForFile(name, IncludeFilterIndex(UpperExtension(name)));
        if (!chosen || chosen->empty()) {
            // Without the file the model is not complete: the compile stops here.
            ErrorCode = kFileNotFound;
            ReportCompileError();
            return;
        }
        ReplaceIncludeName(run, namePiece, *chosen);
        name = *chosen;
        path = platform::ResolveFileName(name);
        if (!platform::FileExists(path)) {
            SetMessageParam(1, CutCopy(name, 120));
            ErrorCode = kFileNotFound;
            ReportCompileError();
            return;
        }
    }
    CurrentCompile().IncludeList.push_back({"$Include " + name, CurrentCompile().LineNumber});

    const std::string extension = UpperExtension(name);
    if (extension == ".QEL") {
        ErrorCode = kNotATextFile;
        ReportCompileError();
    } else if (extension == ".VAR") {
        if (CompileHooks.ReadVarInfoFile) CompileHooks.ReadVarInfoFile(path);
        else RefuseUnreadableInclude(name, "variable information files");
    } else if (IsNativeLibraryExtension(extension)) {
        if (CompileHooks.LoadUserLibrary) IncludeNativeLibrary(name, path);
        else RefuseUnreadableInclude(name, "program libraries");
    } else if (extension == ".LIB") {
        if (CompileHooks.LoadUserLibrary) IncludeEquationLibrary(path);
        else RefuseUnreadableInclude(name, "equation libraries");
    } else {
        IncludeTextFile(run, path);
    }
}

// ---- Start and end of a compile ----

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

// After a failed compile the equations not reached are kept at the end of the main
// program's chain, so that the next compile still finds their code (and nothing
// is lost from memory).
void KeepUnreachedEquations() {
    TCompileContext& compile = CurrentCompile();
    TEquationRecord*& leftover =
        (compile.CompilingModule != 0 || CurrentRoutine != 0) ? compile.SavedReusableEquations : compile.ReusableEquations;
    if (!leftover || !MainModule) return;
    if (MainModule->FirstEquation == leftover) {
        leftover = nullptr;
        return;
    }
    TEquationRecord* last = MainModule->FirstEquation;
    std::size_t guard = 0;
    while (last && last->Next && ++guard < 1000000) last = last->Next;
    if (last) last->Next = leftover;
    else MainModule->FirstEquation = leftover;
    leftover = nullptr;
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
                ErrorCode = kLineTooLong;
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

void FinishCompile(TCompileRun& run, const TCompileOptions& options) {
    EquationWindowServices& editor = EquationWindow();
    // 2. A DUPLICATE left open.
    if (ErrorCode == 0 && !AbortRequested && CompileHooks.DuplicateOpen && CompileHooks.DuplicateOpen()) {
        ErrorCode = kDuplicateOpen;
        CurrentCompile().EquationTextStart = run.lastStatementStart;
        ReportCompileError();
    }
    // 3. Caret, scroll position and selection as they were.
    if (ErrorCode == 0 && !LoadingFile) {
        editor.SetSelection(0, 0);
        editor.ScrollToLine(run.firstVisibleLine);
        editor.SetScrollPositions(run.horizontalScroll, run.verticalScroll);
        editor.SetSelection(run.selectionStart, run.selectionLength);
        if (editor.IsActiveChild()) editor.FocusEditor();
        editor.Repaint();
    }
    // 4. The equations of the last compile that nobody took over.
    if (ErrorCode == 0) FreeUnusedEquations();
    else KeepUnreachedEquations();
    // 5.-7.
    if (CompileHooks.FreeRoutineRuntimeParams) CompileHooks.FreeRoutineRuntimeParams();
    if (CurrentModule) {
        std::size_t guard = 0;
        for (TEquationRecord* eq = CurrentModule->FirstEquation; eq && ++guard < 10000000; eq = eq->Next)
            if (!eq->IsConstant) eq->RawResidual = BlankValue;
    }
    if (CompileHooks.FreeDuplicates) CompileHooks.FreeDuplicates();

    // 8. The structure as a whole, then the summary or the solve.
    if (ErrorCode == 0 && !AbortRequested) {
        int32_t start = CurrentCompile().EquationTextStart, end = CurrentCompile().EquationTextEnd;
        if (CompileHooks.CheckRoutinesAfterCompile) CompileHooks.CheckRoutinesAfterCompile(start, end);
        if (ErrorCode != 0) {
            CurrentCompile().EquationTextStart = start;
            CurrentCompile().EquationTextEnd = end;
            ReportCompileError();
        } else if (run.reader.CommentDepth > 0) {
            ErrorCode = kUnmatchedComment;
            CurrentCompile().EquationTextStart =
                run.reader.CommentOpenPosition >= 0 ? run.reader.CommentOpenPosition : run.lastStatementStart;
            CurrentCompile().EquationTextEnd = CurrentCompile().TextLength - 1;
            ReportCompileError();
        } else {
            ShowPendingWarning(run);
            SolutionAvailable = 1;
            if (CurrentModule && CurrentModule->NumUsed > 0) {
                SortUsedVariables();
                if (options.SetUpIntegralTable && CompileHooks.SetupIntegralTable) CompileHooks.SetupIntegralTable();
                if (!CheckOnly) {
                    if (!LoadingFile && ErrorCode <= 0 && CompileHooks.SolveDispatcher) CompileHooks.SolveDispatcher();
                } else if (options.ShowSummary) {
                    ShowCheckSummary();
                }
            }
        }
    }
    // 9. A compile that stopped early never counts as the compiled model.
    // The Debug question answered No clears the compiled code: nothing is compiled then.
    const bool codeCleared = CompiledCodeClearings != run.clearingsAtStart;
    if (ErrorCode <= 0 && !AbortRequested && !codeCleared) {
        EquationsCompiled = 1;
    } else {
        SolutionAvailable = 0;
        EquationsCompiled = 0;
    }
}

}  // namespace

CompilingWindowServices& CompilingWindow() { return *compilingWindow; }
void InstallCompilingWindowServices(CompilingWindowServices* s) { compilingWindow = s ? s : &headlessCompiling; }

bool IsNativeLibraryExtension(const std::string& upperExtension) {
    return upperExtension == ".DLF" || upperExtension == ".DLP" || upperExtension == ".FDL" ||
           upperExtension == ".DLL" || upperExtension == ".SO";
}

TLibraryPermission NativeLibraryPermission() {
    if (QuietCheck || AutomationRun || DiagramUpdating) return TLibraryPermission::Refuse;
    // A library or document compiled by the program rather than by a command.
    if (LoadingFile) return TLibraryPermission::Ask;
    return TLibraryPermission::Load;
}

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
    if (ErrorCode == kModuleCountsDiffer) {
        TModuleRecord* module = CompileHooks.DebugModule ? CompileHooks.DebugModule() : CurrentModule;
        EquationWindowServices& editor = EquationWindow();
        editor.SetSelection(compile.EquationTextStart, compile.EquationTextEnd - compile.EquationTextStart);
        std::string text = (module ? BuildCheckSummary(module, 0) : std::string()) + LoadMessageText(kShowDebugQuestion);
        if (ShowMessageDialog(text, mkErrorYesNo, true) == platform::mrYes) {
            if (CompileHooks.ShowDebugWindow) CompileHooks.ShowDebugWindow();
        } else {
            ClearCompiledCode();
        }
    } else {
        ReportEquationError(ErrorCode, compile.EquationTextStart, compile.EquationTextEnd + 1, compile.LineNumber);
    }
    if (compile.CurrentEquation) {
        compile.CurrentEquation->Text.clear();
        compile.CurrentEquation = nullptr;
    }
}

void ApplyDiagramInputs() {
    TCompileContext& compile = CurrentCompile();
    if (!SolveTableOptions.UseDiagramInput || !CompileHooks.DiagramInputs) return;
    std::vector<TDiagramInputItem*> items = CompileHooks.DiagramInputs();
    if (items.empty()) return;
    compile.DiagramLines.clear();
    TModuleRecord* module = CurrentModule;
    if (!module) return;
    for (TDiagramInputItem* item : items) {
        if (!item) continue;
        const int32_t index = item->Variable;
        if (index < 1 || static_cast<std::size_t>(index) >= module->Variables.size() ||
            !module->Variables[static_cast<std::size_t>(index)])
            continue;
        TVariableRecord* v = module->Variables[static_cast<std::size_t>(index)];
        if (v->SolvePos < 0) {
            module->LastEquation = nullptr;
            SetMessageParam(1, v->Name);
            ErrorCode = kAlreadySpecified;
            MessageText = LoadMessageText(kAlreadySpecified);
            return;
        }
        if (item->HasDropDown) {
            item->Value = PoolString(item->ChosenText);
            const std::size_t mark = item->ChosenText.find("//");
            if (mark != std::string::npos) {
                std::string line = item->ChosenText.substr(mark + 2);
                for (std::size_t q = line.find('?'); q != std::string::npos; q = line.find('?', q + 1)) {
                    while (q > 0 && line[q - 1] == ' ') {
                        line.erase(q - 1, 1);
                        --q;
                    }
                }
                compile.LineNumber = -99;
                if (line.find("=?") == std::string::npos) compile.DiagramLines.push_back(line);
                compile.LineNumber = 0;
            }
        }
        v->Value = item->Value;
        v->Flag = 1;  // set by the diagram
        RegisterVariableUse(index, "");
        RemoveFromSolveList(index);
        v->SolvePos = -1;
    }
}

void SortUsedVariables() {
    TModuleRecord* m = CurrentModule;
    if (!m) return;
    const int32_t count = std::min<int32_t>(m->NumUsed, static_cast<int32_t>(m->UsedList.size()) - 1);
    if (count < 2) return;

    struct Key {
        int16_t index;
        std::string name;
        bool bracket;
        std::string base;
        long double indexKey;
    };
    std::vector<Key> keys;
    keys.reserve(static_cast<std::size_t>(count));
    for (int32_t i = 1; i <= count; ++i) {
        const int16_t index = m->UsedList[static_cast<std::size_t>(i)];
        Key k{index, {}, false, {}, 0};
        if (index > 0 && static_cast<std::size_t>(index) < m->Variables.size() &&
            m->Variables[static_cast<std::size_t>(index)]) {
            const TVariableRecord* v = m->Variables[static_cast<std::size_t>(index)];
            k.name = (v->UpperName.empty() ? NameToUpper(v->Name) : v->UpperName).substr(0, 30);
        }
        const std::size_t bracket = k.name.find('[');
        if (bracket != std::string::npos) {
            k.bracket = true;
            k.base = k.name.substr(0, bracket);
            // Subscripts in turn, so that X[2,10] follows X[2,9].
            std::size_t p = bracket + 1;
            while (p <= k.name.size()) {
                std::size_t e = k.name.find_first_of(std::string(1, ListSeparator) + "]", p);
                if (e == std::string::npos) e = k.name.size();
                int32_t value = 0;
                bool ok = false;
                ParseIntegerText(k.name.substr(p, e - p), value, ok);
                k.indexKey = k.indexKey * 10000 + (ok ? value : 0);
                if (e >= k.name.size() || k.name[e] == ']') break;
                p = e + 1;
            }
        }
        keys.push_back(std::move(k));
    }
    auto less = [](const Key& a, const Key& b) {
        if (a.bracket && b.bracket) {
            if (a.base == b.base) return a.indexKey < b.indexKey;
            return a.base < b.base;
        }
        return a.name < b.name;
    };
    // Quicksort with the middle element as pivot. The order is not a strict weak
    // ordering for every set of names, so every scan is bounded by the range.
    std::vector<std::pair<int32_t, int32_t>> ranges{{0, count - 1}};
    while (!ranges.empty()) {
        auto [lo, hi] = ranges.back();
        ranges.pop_back();
        while (lo < hi) {
            const Key pivot = keys[static_cast<std::size_t>((lo + hi) / 2)];
            int32_t i = lo, j = hi;
            while (i <= j) {
                while (i < hi && less(keys[static_cast<std::size_t>(i)], pivot)) ++i;
                while (j > lo && less(pivot, keys[static_cast<std::size_t>(j)])) --j;
                if (i <= j) {
                    std::swap(keys[static_cast<std::size_t>(i)], keys[static_cast<std::size_t>(j)]);
                    ++i;
                    --j;
                }
            }
            // The smaller side waits on the stack, the larger is sorted next.
            if (j - lo < hi - i) {
                if (lo < j) ranges.push_back({lo, j});
                lo = i;
            } else {
                if (i < hi) ranges.push_back({i, hi});
                hi = j;
            }
        }
    }
    for (int32_t i = 1; i <= count; ++i) m->UsedList[static_cast<std::size_t>(i)] = keys[static_cast<std::size_t>(i - 1)].index;
}

void CompileEquations(const std::string& text, const TCompileOptions& options) {
    TCompileRun run;
    TCompileContext& compile = CurrentCompile();
    EquationWindowServices& editor = EquationWindow();
    // An equation library compiled from $INCLUDE adds to the model the including
    // compile is building: its equations follow those compiled so far.
    const bool library = compile.Outer != nullptr;

    // Per-compile state.
    compile.StartTick = static_cast<int32_t>(platform::Ticks().TickCount());
    if (CompileHooks.ResetHandlerState) CompileHooks.ResetHandlerState();
    ResetStatementState();
    CurrentModule = MainModule;
    if (MainModule && !library) {
        MainModule->NumIntegrals = 0;
        MainModule->LastEquation = nullptr;
    }
    if (!LoadingFile) {
        compile.IncludeFileCompiling = 0;
        compile.IncludeList.clear();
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
        UpdateCompilingWindow(0);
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
    ClearExpansionQueue();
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
    // The diagram's inputs.
    if (!LoadingFile) {
        ApplyDiagramInputs();
        if (ErrorCode != 0) {
            if (CheckOnly && !options.ShowSummary) ErrorCode = 0;
            else ShowMessageDialog(MessageText, mkInformation, true);
            SolutionAvailable = 0;
            AbortRequested = 1;
        }
    }
    // The text, kept while it is compiled.
    try {
        compile.Text = text;
    } catch (const std::bad_alloc&) {
        ShowMessageDialog(LoadMessageText(kNoMemoryForText), mkError, true);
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
    CheckOnly = 1;
    if (!withTableColumns) QuietCheck = 1;
    bool withTable = withTableColumns != 0;
    if (EquationsCompiled) withTable = false;
    else CompileEquations(text, TCompileOptions{});
    SolutionAvailable = 0;
    CurrentModule = MainModule;
    if (withTable && MainWindow().ParametricTableOpen() && CompileHooks.ParametricColumnVariables) {
        for (int32_t index : CompileHooks.ParametricColumnVariables()) RegisterVariableUse(index, "");
    }
    if (withTable && ErrorCode <= 0) {
        EquationsCompiled = 1;
        ErrorCode = 0;
    }
}

void ResetCompileDriver() {
    CompileHooks = TCompileHooks{};
    InstallCompilingWindowServices(nullptr);
    ResetCompileContext();
    ResetLineReaderState();
}

}  // namespace qel
