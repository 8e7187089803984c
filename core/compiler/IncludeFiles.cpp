#include "core/compiler/IncludeFiles.h"

#include <cerrno>
#include <optional>
#include <vector>
#include "core/base/KeptFiles.h"
#include "core/base/RunState.h"
#include "core/base/WholeFiles.h"
#include "core/base/ShellServices.h"
#include "core/compiler/CompileContext.h"
#include "core/compiler/CompileDriver.h"
#include "core/errors/ErrorState.h"
#include "core/libraries/ExternalRoutines.h"
#include "core/libraries/LibraryLoader.h"
#include "core/model/VarInfoFile.h"
#include "core/text/DisplayNames.h"
#include "core/model/ModelStore.h"
#include "core/text/TextCase.h"
#include "core/text/TextLines.h"
#include "core/text/TextTrim.h"
#include "platform/FileNames.h"
#include "platform/Platform.h"

namespace qel {

namespace {

// Nested equation libraries deeper than this are taken for a loop.
constexpr int32_t kMaxLibraryNesting = 16;

int32_t IncludeFilterIndex(const std::string& upperExtension) {
    if (upperExtension == ".LIB") return 2;
    if (upperExtension == ".FDL") return 3;
    if (upperExtension == ".DLF") return 4;
    if (upperExtension == ".DLP") return 5;
    if (upperExtension == ".VAR") return 6;
    return 1;
}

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
    // The run-state flags and the open module or routine of the including compile
    // come back when the library is in (the loader gives LoadingFile back itself).
    TModuleRecord* const module = CurrentModule;
    TEquationRecord* const moduleLast = module ? module->LastEquation : nullptr;
    {
        TRunFlagScope distributable(Distributable, 0);
        TRunNumberScope routine(CurrentRoutine, CurrentRoutine);
        TCurrentModuleScope current(module);
        TNestedCompile nested(key);
        CurrentCompile().IncludeFileCompiling = 1;
        LoadUserLibrary(path, true);
    }
    if (module && module != MainModule) module->LastEquation = moduleLast;
    SortRoutineTable(1, RoutineCount);
}

// The lines of an included text file compiled in turn; errors in them select the
// $INCLUDE statement. A line is held to the length of a line of the Equations text
// once its comments are removed: cutting it would compile another equation.
void IncludeTextFile(TCompileRun& run, const std::string& path) {
    TCompileContext& compile = CurrentCompile();
    std::vector<uint8_t> bytes;
    errno = 0;
    switch (ReadFileWithLimit(path, bytes)) {
    case TFileRead::Read: break;
    case TFileRead::TooLarge:
        // Read like every other file: a file of gigabytes is no equation text.
        SetIOError(IoFileTooLarge, path);
        ReportCompileError();
        return;
    case TFileRead::Failed:
        if (errno != 0 && errno != EACCES && errno != EPERM && errno != ENOENT) {
            // Opened, and then the reading failed: named by its reason.
            SetIOError(IOErrorNumber(errno), path);
            ReportCompileError();
            return;
        }
        [[fallthrough]];
    default:
        ShowIOErrorMessage(errno == EACCES || errno == EPERM ? 5 : 2);
        ErrorCode = ErrCancelled;  // shown already; the compile stops
        return;
    }
    // CR LF, LF and a lone CR each end a line.
    const std::vector<std::string> lines = SplitTextLines(bytes);
    bytes = {};
    const int32_t start = compile.EquationTextStart;
    const int32_t end = compile.EquationTextEnd;
    const uint8_t savedIncluding = compile.IncludeFileCompiling;
    const TIncludedLine savedLine = compile.IncludedLine;
    const int32_t entry = LastIncludeEntry();
    std::size_t fileLine = 0;
    while (ErrorCode == 0 && !AbortRequested && (fileLine < lines.size() || run.remainderPending)) {
        compile.IncludeFileCompiling = 1;
        TTextPiece statement;
        if (run.remainderPending) {
            statement = run.remainder;
            run.remainderPending = false;
            compile.EquationTextStart = run.remainderStart;
            compile.EquationTextEnd = run.remainderEnd;
        } else {
            std::string line = lines[fileLine++];
            compile.IncludedLine = {entry, static_cast<int32_t>(fileLine)};
            ConvertSeparators(line);
            statement = TTextPiece::Detached(line);
            compile.EquationTextStart = start;
            compile.EquationTextEnd = end;
            if (statement.Size() > static_cast<std::size_t>(MaxLineLength)) {
                StripCommentsToFit(run.reader, statement);
                if (statement.Size() > static_cast<std::size_t>(MaxLineLength)) {
                    ErrorCode = ErrLineTooLong;
                    ReportCompileError();
                    break;
                }
            }
        }
        if (run.reader.CommentDepth == 0 && UpperCaseAscii(TrimmedText(statement.Text, " \t")).rfind("$INCLUDE", 0) == 0) {
            // Included files are not expanded again: say so, not "syntax error".
            SetMessageParam(1, path);
            SetError(ErrIncludeInIncludedFile);
            ReportCompileError();
            break;
        }
        ProcessStatement(run, statement, MaxStatementLength, false);
    }
    compile.IncludeFileCompiling = savedIncluding;
    // After an error the place of the failed line stays for the report.
    if (ErrorCode == 0) compile.IncludedLine = savedLine;
    if (ErrorCode == 0 && run.reader.CommentDepth > 0) {
        // A comment the file leaves open would swallow the rest of the equations.
        run.reader.CommentDepth = 0;
        compile.CommentMode = 0;
        compile.EquationTextStart = start;
        compile.EquationTextEnd = end;
        ErrorCode = ErrUnmatchedComment;
        ReportCompileError();
    }
}

// A native routine library: loaded by a compile the user started, or once the user
// agrees; a quiet or automatic compile (such as the check when a document opens)
// never loads program code on its own.
void IncludeNativeLibrary(const std::string& name, const std::string& path) {
    const bool loaded = ExternalLibraryLoaded(path);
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
                    "start Solve or Check yourself, or in qelsolve when you give it --allow-libraries.");
                ReportCompileError();
                return;
        }
    }
    LoadUserLibrary(path, false);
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
// The file dialog that locates a missing include file: the old name preset, the
// filter chosen by its extension; nothing when cancelled.
std::optional<std::string> BrowseForIncludeFile(const std::string& oldName) {
    platform::FileDialogRequest request;
    request.title = "Open";
    request.filter = "Text files (.TXT)|*.TXT|QEL Library files (.LIB)|*.LIB|FORTRAN DLLs (.FDL)|*.FDL|"
                     "C/Pascal functions (.DLF)|*.DLF|C/Pascal procs (.DLP)|*.DLP|Variable Info files (*.VAR)|*.VAR";
    request.filterIndex = IncludeFilterIndex(platform::UpperExtension(oldName));
    request.fileName = oldName;
    request.mustExist = true;
    const std::optional<platform::FileDialogResult> result = platform::Files().OpenFiles(request);
    if (!result || result->files.empty()) return std::nullopt;
    return result->files.front();
}

}  // namespace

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
        ErrorCode = ErrIncludeNotText;
        ReportCompileError();
        return;
    }
    if (name.empty() || !platform::FileExists(path)) {
        SetMessageParam(1, CutCopy(name, 120));
        std::optional<std::string> chosen;
        // Nobody can browse for the file in an unattended or quiet run.
        const bool canAsk = !AutomationRun && !QuietCheck;
        if (canAsk && ShowMessageDialog(LoadMessageText(MsgBrowseForFile), mkWarningYesNo, true) == platform::mrYes)
            chosen = BrowseForIncludeFile(name);
        if (!chosen || chosen->empty()) {
            // Without the file the model is not complete: the compile stops here.
            ErrorCode = ErrFileNotFound;
            ReportCompileError();
            return;
        }
        ReplaceIncludeName(run, namePiece, *chosen);
        name = *chosen;
        path = platform::ResolveFileName(name);
        if (!platform::FileExists(path)) {
            SetMessageParam(1, CutCopy(name, 120));
            ErrorCode = ErrFileNotFound;
            ReportCompileError();
            return;
        }
    }
    CurrentCompile().IncludeList.push_back({"$Include " + name, CurrentCompile().LineNumber});
    KeepIncludedFile(path);

    const std::string extension = platform::UpperExtension(name);
    if (extension == ".QEL") {
        ErrorCode = ErrIncludeNotText;
        ReportCompileError();
    } else if (extension == ".VAR") {
        // Applied once the compile has made the variables it names; an equation
        // solved while the text is read takes what it says of its unknown.
        run.varInfoFiles.emplace_back(path, CurrentModule);
        if (CurrentModule == MainModule)
            for (auto& [name, line] : ReadVarInfoLines(path, MainModule)) run.mainVarInfo[name] = std::move(line);
    } else if (IsNativeLibraryExtension(extension)) {
        IncludeNativeLibrary(name, path);
    } else if (extension == ".LIB") {
        IncludeEquationLibrary(path);
    } else {
        IncludeTextFile(run, path);
    }
}

bool IsNativeLibraryExtension(const std::string& upperExtension) {
    return upperExtension == ".DLF" || upperExtension == ".DLP" || upperExtension == ".FDL" ||
           upperExtension == ".DLL" || upperExtension == ".SO";
}

bool IncludedLibrariesAllowed = false;

TLibraryPermission NativeLibraryPermission() {
    if (IncludedLibrariesAllowed && !DiagramUpdating) return TLibraryPermission::Load;
    if (QuietCheck || AutomationRun || DiagramUpdating) return TLibraryPermission::Refuse;
    // A library or document compiled by the program rather than by a command.
    if (LoadingFile) return TLibraryPermission::Ask;
    return TLibraryPermission::Load;
}

}  // namespace qel
