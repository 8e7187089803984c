#include "core/libraries/LibraryLoader.h"

#include <algorithm>
#include <cstring>
#include <set>
#include "core/base/NumericHelpers.h"
#include "core/base/RunState.h"
#include "core/compiler/CompileDriver.h"
#include "core/errors/ErrorState.h"
#include "core/base/BinaryCodec.h"
#include "core/libraries/ExternalRoutines.h"
#include "core/libraries/LibraryHeader.h"
#include "core/model/ModelStore.h"
#include "core/settings/Settings.h"
#include "core/text/TextCase.h"
#include "platform/FileNames.h"
#include "platform/FolderListing.h"
#include "platform/Platform.h"

namespace qel {

TEquationLibraryHooks EquationLibraryHooks;

namespace {

bool SameIgnoringCase(const std::string& a, const std::string& b) { return UpperCaseAscii(a) == UpperCaseAscii(b); }

// A plain-text library, or the text of the binary form (the module section after it
// is not needed: the modules are compiled from the text).
std::optional<std::string> ReadLibraryText(const std::string& path) {
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path, bytes)) {
        ReportLibraryError("(cannot be read)", platform::FileOfPath(path));
        return std::nullopt;
    }
    if (!HasLibraryHeader(bytes)) return std::string(bytes.begin(), bytes.end());
    TLibraryHead head;
    if (ReadLibraryHead(bytes, head)) return head.Text;
    ReportLibraryError("(damaged library header)", platform::FileOfPath(path));
    return std::nullopt;
}

void CompileLibraryText(const std::string& text) {
    CheckOnly = 0;
    CompileEquations(text, TCompileOptions{.ShowSummary = true});
}

// A routine or module already stands for this library file.
bool EquationLibraryLoaded(const std::string& path) {
    for (int32_t i = 1; i <= RoutineTableSize; ++i) {
        const TRoutineRecord* r = RoutineTable[static_cast<std::size_t>(i)];
        if (r && r->LibraryFile && SameIgnoringCase(*r->LibraryFile, path)) return true;
    }
    for (std::size_t i = 1; i < ModuleList.size(); ++i)
        if (ModuleList[i] && SameIgnoringCase(ModuleList[i]->LibraryFile, path)) return true;
    return false;
}

// The names of the FUNCTION, PROCEDURE and MODULE headers of a library's text, in
// capitals: what a compile of that text defines.
void CollectHeaderNames(const std::string& text, std::set<std::string>& routines, std::set<std::string>& modules) {
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) end = text.size();
        std::string line = UpperCaseAscii(text.substr(start, end - start));
        start = end + 1;
        const std::size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos) continue;
        line.erase(0, first);
        for (const char* keyword : {"FUNCTION", "PROCEDURE", "MODULE"}) {
            const std::size_t n = std::strlen(keyword);
            if (line.compare(0, n, keyword) != 0 || line.size() <= n || (line[n] != ' ' && line[n] != '\t')) continue;
            const std::size_t nameStart = line.find_first_not_of(" \t", n);
            if (nameStart == std::string::npos) break;
            const std::size_t nameEnd = line.find_first_of(" \t(", nameStart);
            const std::string name = line.substr(nameStart, nameEnd == std::string::npos ? nameEnd : nameEnd - nameStart);
            (keyword[0] == 'M' ? modules : routines).insert(name);
            break;
        }
    }
}

// Marks what one library's compile created as library items of that file: the
// routines and modules that did not exist before it, and those its text defines
// (a reload compiles them into their old places). The user's own routines and
// modules stay the user's.
void MarkLibraryItems(const std::string& text, const std::set<const void*>& before, const std::string& library,
                      const std::string& helpFile) {
    std::set<std::string> routineNames, moduleNames;
    CollectHeaderNames(text, routineNames, moduleNames);
    for (int32_t i = 1; i <= RoutineTableSize; ++i) {
        TRoutineRecord* r = RoutineTable[static_cast<std::size_t>(i)];
        if (!r || (before.count(r) && !routineNames.count(r->UpperName))) continue;
        r->IsLibrary = 1;
        r->Recompiled = 0;
        if (!r->LibraryFile) r->LibraryFile = new std::string;
        *r->LibraryFile = library;
        r->HeaderStart = r->HeaderEnd = -1;
        if (!r->HelpFile) r->HelpFile = new std::string;
        *r->HelpFile = helpFile.empty() ? "$" : helpFile;
    }
    for (std::size_t i = 1; i < ModuleList.size(); ++i) {
        TModuleRecord* m = ModuleList[i];
        if (!m || (before.count(m) && !moduleNames.count(m->UpperName))) continue;
        m->IsLibrary = 1;
        m->FirstLine = m->LastLine = -1;
        m->LibraryFile = library;
        m->HelpFile = helpFile;
    }
}

std::string FindLibraryHelpFile(const std::string& path) {
    const std::string file = platform::FileOfPath(path);
    return FindHelpFile(platform::FolderOfPath(path), file.substr(0, file.find('.')));
}

void LoadEquationLibrary(const std::string& path, bool asInclude) {
    if (EquationLibraryLoaded(path)) {
        if (asInclude) return;
        const std::string question = "Library file " + platform::FileOfPath(path) + " has been previously loaded.  Reload?";
        if (ShowMessageDialog(question, mkWarningOKCancel, true) != platform::mrOK) return;
    }
    const std::optional<std::string> text =
        EquationLibraryHooks.ReadText ? EquationLibraryHooks.ReadText(path) : ReadLibraryText(path);
    if (!text) return;
    std::set<const void*> before;
    for (const TRoutineRecord* r : RoutineTable)
        if (r) before.insert(r);
    for (const TModuleRecord* m : ModuleList)
        if (m) before.insert(m);
    LoadingFile = 1;
    if (EquationLibraryHooks.Compile) EquationLibraryHooks.Compile(*text);
    else CompileLibraryText(*text);
    MarkLibraryItems(*text, before, path, FindLibraryHelpFile(path));
}

// The files of one folder with one extension, each loaded as its kind.
void LoadFolderFiles(const std::string& folder, const char* upperExtension) {
    for (const std::string& file : platform::ListFilesWithExtension(folder, upperExtension)) {
        if (AbortRequested) return;
        LoadUserLibrary(platform::JoinPath(folder, file), false);
        // One library's errors are its own: the next one loads all the same.
        ClearErrorState();
    }
}

void LoadFolderLibraries(const std::string& folder) {
    for (const char* extension : {".DLL", ".SO", ".DLP", ".DLF", ".FDL"}) LoadFolderFiles(folder, extension);
    // Equation libraries may use "=" in their functions, whatever the preference.
    const uint8_t allowEqual = Preferences.AllowEqualInFunctions;
    Preferences.AllowEqualInFunctions = 1;
    LoadFolderFiles(folder, ".LIB");
    SortRoutineTable(1, RoutineCount);
    Preferences.AllowEqualInFunctions = allowEqual;
    DocumentSaved = 1;
    LoadingFile = 0;
}

void FindTextBookFile(const std::string& folder) {
    if (Distributable || !EquationLibraryHooks.TextBookFound) return;
    const auto books = platform::ListFilesWithExtension(folder, ".TXB");
    if (!books.empty()) EquationLibraryHooks.TextBookFound(platform::JoinPath(folder, books.front()));
}

}  // namespace

void LoadUserLibrary(const std::string& path, bool asInclude) {
    LoadingFile = 1;
    const std::string resolved = platform::ResolveFileName(path);
    const std::string folder = platform::FolderOfPath(resolved);
    const std::string file = platform::FileOfPath(resolved);
    const std::string extension = platform::UpperExtension(file);
    if (extension == ".DLL" || extension == ".SO") {
        LoadRoutineLibrary(folder, file);
    } else if (extension == ".DLP") {
        AddExternalProcedure(folder, file, {}, true, TProcedureForm::Procedure, nullptr, {});
    } else if (extension == ".FDL") {
        AddExternalProcedure(folder, file, {}, true, TProcedureForm::Fortran, nullptr, {});
    } else if (extension == ".DLF") {
        AddExternalFunction(folder, file, {}, true, nullptr, {});
    } else {
        LoadEquationLibrary(resolved, asInclude);
    }
}

void SortRoutineTable(int32_t first, int32_t last) {
    first = std::max<int32_t>(first, 1);
    last = std::min<int32_t>(last, RoutineTableSize);
    if (first >= last) return;
    auto begin = RoutineTable.begin() + first;
    auto end = RoutineTable.begin() + last + 1;
    // Empty slots go last; names compare byte by byte in capitals.
    std::stable_sort(begin, end, [](const TRoutineRecord* a, const TRoutineRecord* b) {
        if (!a || !b) return a != nullptr && b == nullptr;
        return UpperCaseAscii(a->UpperName) < UpperCaseAscii(b->UpperName);
    });
}

bool ScanLibraryFolder(const std::string& folder) {
    if (IsCtrlDown()) return true;
    if (!platform::FolderExists(folder)) {
        LoadingFile = 0;
        return false;
    }
    FindTextBookFile(folder);
    LoadFolderLibraries(folder);
    for (const std::string& sub : platform::ListSubfolders(folder)) {
        const std::string path = platform::JoinPath(folder, sub);
        LoadFolderLibraries(path);
        FindTextBookFile(path);
    }
    return true;
}

void ReadExternals(const std::string& programFolder, const std::string& libraryFolder) {
    ExternalFunctionCount = 0;
    ExternalProcedureCount = 0;
    const std::string userLib = platform::ResolveFileName(platform::JoinPath(programFolder, "USERLIB"));
    if (!ScanLibraryFolder(userLib)) return;
    if (!libraryFolder.empty() && platform::FolderExists(libraryFolder)) ScanLibraryFolder(libraryFolder);
}

void InstallLibraryLoader() {
    CompileHooks.LoadUserLibrary = LoadUserLibrary;
    CompileHooks.NativeLibraryLoaded = ExternalLibraryLoaded;
    CompileHooks.SortRoutineTable = [] { SortRoutineTable(1, RoutineCount); };
}

}  // namespace qel
