#include "core/libraries/LibraryLoader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <set>
#include <fstream>
#include <iterator>
#include <optional>
#include "core/base/NumericHelpers.h"
#include "core/base/RunState.h"
#include "core/compiler/CompileDriver.h"
#include "core/compiler/ProcedureCalls.h"
#include "core/compiler/RoutineCalls.h"
#include "core/compiler/RoutineHeaders.h"
#include "core/errors/ErrorState.h"
#include "core/base/BinaryCodec.h"
#include "core/libraries/ExternalRoutines.h"
#include "core/libraries/LibraryHeader.h"
#include "core/model/ModelStore.h"
#include "core/settings/Settings.h"
#include "core/text/TextCase.h"
#include "core/text/TextLines.h"
#include "platform/FileNames.h"
#include "platform/FolderListing.h"
#include "platform/Platform.h"

namespace qel {

THook<void(const std::string& path)> TextBookFound{"TextBookFound"};

namespace {

bool SameIgnoringCase(const std::string& a, const std::string& b) { return UpperCaseAscii(a) == UpperCaseAscii(b); }

// The compiler reads CR LF line ends; a library written on another system ends its
// lines with LF or CR alone.
std::string WithCrLfLineEnds(const std::vector<uint8_t>& bytes) {
    std::string text;
    text.reserve(bytes.size() + bytes.size() / 16);
    for (const std::string& line : SplitTextLines(bytes)) text += line + "\r\n";
    return text;
}

// A plain-text library, or the text of the binary form (the module section after it
// is not needed: the modules are compiled from the text).
std::optional<std::string> ReadLibraryText(const std::string& path) {
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path, bytes)) {
        // A file far too large for a library is an error of the command that loads it.
        if (errno == EFBIG) SetIOError(IoFileTooLarge, path);
        else ReportLibraryError("(cannot be read)", platform::FileOfPath(path));
        return std::nullopt;
    }
    if (!HasLibraryHeader(bytes)) return WithCrLfLineEnds(bytes);
    TLibraryHead head;
    if (ReadLibraryHead(bytes, head)) return WithCrLfLineEnds(std::vector<uint8_t>(head.Text.begin(), head.Text.end()));
    ReportLibraryError("(damaged library header)", platform::FileOfPath(path));
    return std::nullopt;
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
    const std::optional<std::string> text = ReadLibraryText(path);
    if (!text) return;
    const std::string help = FindLibraryHelpFile(path);
    CompileEquationLibrary(*text, path, help);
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
}

void FindTextBookFile(const std::string& folder) {
    if (Distributable) return;
    const auto books = platform::ListFilesWithExtension(folder, ".TXB");
    if (!books.empty()) TextBookFound(platform::JoinPath(folder, books.front()));
}

}  // namespace

void LoadUserLibrary(const std::string& path, bool asInclude) {
    // The library's compile reads and registers as a file being loaded (its modules are
    // library modules, the Equations window is left alone); whoever asked gets the
    // flag back as it was.
    const TRunFlagScope loading(LoadingFile, 1);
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
    if (!platform::FolderExists(folder)) return false;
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

}  // namespace qel
