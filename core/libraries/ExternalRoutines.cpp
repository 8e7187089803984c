#include "core/libraries/ExternalRoutines.h"

#include <filesystem>
#include <limits>
#include "core/base/Handles.h"
#include "core/base/Types.h"
#include "core/errors/ErrorState.h"
#include "core/model/ExternalArgs.h"
#include "core/text/TextCase.h"
#include "platform/FileNames.h"
#include "platform/FolderListing.h"
#include "platform/SharedLibraries.h"

namespace qel {

TExternalFunction* ExternalFunctions = nullptr;
TExternalProcedure* ExternalProcedures = nullptr;
int32_t ExternalFunctionCount = 0;
int32_t ExternalProcedureCount = 0;

namespace {

// Bytes past the name-list buffer that stay zero unless a library writes beyond it:
// a list a little too long is then reported instead of corrupting memory.
constexpr std::size_t kNameListGuard = 4096;

// The key a routine is registered under: its name in capitals, cut before its first
// "." (a file's extension) and to the length of a name.
std::string RoutineKey(const std::string& name) {
    std::string key = UpperCaseAscii(name.substr(0, name.find('.')));
    CutText(key, ExternalNameMax);
    return key;
}

// An absolute, normalised path, so that one file always gives one text.
std::string FullPath(const std::string& path) {
    std::error_code ec;
    const std::filesystem::path full = std::filesystem::absolute(path, ec);
    return ec ? path : full.lexically_normal().string();
}

// A name the equations can call: a letter, then letters, digits or "_", at most 30.
bool IsValidRoutineName(const std::string& name) {
    if (name.empty() || name.size() > ExternalNameMax) return false;
    auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    if (!letter(name[0])) return false;
    for (char c : name)
        if (!letter(c) && !(c >= '0' && c <= '9') && c != '_') return false;
    return true;
}

// Loads a library file of folder (its name resolved ignoring case); the library
// learns its folder when it asks for it. nullptr after message 368.
void* OpenLibraryFile(const std::string& folder, const std::string& file, const std::string& shownName,
                      std::string& resolvedPath) {
    resolvedPath = FullPath(platform::ResolveFileName(platform::JoinPath(folder, file)));
    std::string reason;
    void* library = platform::FileExists(resolvedPath) ? platform::OpenSharedLibrary(resolvedPath, &reason) : nullptr;
    if (!library) {
        ReportLibraryError(reason.empty() ? "(file not found)" : "(" + reason + ")", shownName);
        return nullptr;
    }
    if (auto tell = reinterpret_cast<TQelSetLibraryFolder>(platform::SharedLibrarySymbol(library, "QelSetLibraryFolder")))
        tell(platform::FolderOfPath(resolvedPath).c_str());
    return library;
}

// The file name without its extension.
std::string Stem(const std::string& file) {
    const std::size_t dot = file.rfind('.');
    return dot == std::string::npos ? file : file.substr(0, dot);
}

template <class Record>
Record* FindByName(Record* head, const std::string& upperName) {
    for (Record* r = head; r; r = r->Next)
        if (r->UpperName == upperName) return r;
    return nullptr;
}

template <class Record>
Record* FindByNumber(Record* head, int32_t number) {
    for (Record* r = head; r; r = r->Next)
        if (r->Number == number) return r;
    return nullptr;
}

template <class Record>
void Append(Record*& head, Record* record) {
    Record** tail = &head;
    while (*tail) tail = &(*tail)->Next;
    *tail = record;
}

// Steps shared by both kinds: finds the library and the export of a new routine
// and fills the common fields. Returns the export's address, or nullptr after its
// message (the record is then left for the caller to free).
void* BindRoutine(TExternalRoutineBase& record, const std::string& folder, const std::string& file,
                  const std::string& libraryName, bool ownsLibrary, void* libraryHandle,
                  const std::string& routineName, const std::string& key, int32_t missingMessage) {
    std::string exportName;
    if (libraryHandle) {
        record.UpperName = CutCopy(UpperCaseAscii(routineName), ExternalNameMax);
        exportName = routineName;
        record.LibraryHandle = libraryHandle;
        record.OwnsLibrary = ownsLibrary ? 1 : 0;
        record.LibraryPath = FullPath(platform::ResolveFileName(platform::JoinPath(folder, file)));
        record.HelpFile = FindHelpFile(folder, Stem(libraryName.empty() ? file : libraryName));
    } else {
        record.UpperName = key;
        exportName = key;
        record.LibraryHandle = OpenLibraryFile(folder, file, UpperCaseAscii(file), record.LibraryPath);
        if (!record.LibraryHandle) return nullptr;
        record.OwnsLibrary = 1;
        record.HelpFile = FindHelpFile(folder, key);
    }
    record.Folder = platform::FolderOfPath(record.LibraryPath);
    void* entry = platform::SharedLibrarySymbol(record.LibraryHandle, exportName.c_str());
    if (!entry) {
        SetMessageParam(1, record.UpperName);
        ShowMessageDialog(LoadMessageText(missingMessage), mkError, true);
        if (!libraryHandle) platform::CloseSharedLibrary(record.LibraryHandle);
        record.LibraryHandle = nullptr;
    }
    return entry;
}

// Calls a name-list export with a cleared buffer. False when the list does not fit
// the buffer (no terminator within it, or bytes written past it).
bool ReadNameList(TQelNameListExport names, std::string& list) {
    std::vector<char> buffer(QelNameListBufferSize + kNameListGuard, 0);
    names(buffer.data());
    bool fits = buffer[QelNameListMaxLength] == 0;
    for (std::size_t i = QelNameListBufferSize; i < buffer.size() && fits; ++i) fits = buffer[i] == 0;
    buffer[QelNameListMaxLength] = 0;
    list.assign(buffer.data());
    return fits;
}

}  // namespace

void ReportLibraryError(const std::string& detail, const std::string& fileName) {
    SetMessageParam(1, detail);
    SetMessageParam(2, fileName);
    ShowMessageDialog(LoadMessageText(ErrUnexpectedReadError), mkError, true);
}

std::string FindHelpFile(const std::string& folder, const std::string& stem) {
    for (const char* extension : {".HLP", ".HTM"}) {
        const std::string path = platform::ResolveFileName(platform::JoinPath(folder, stem + extension));
        if (platform::FileExists(path)) return path;
    }
    return {};
}

bool AddExternalFunction(const std::string& folder, const std::string& file, const std::string& libraryName,
                         bool ownsLibrary, void* libraryHandle, const std::string& routineName) {
    const std::string key = RoutineKey(routineName.empty() ? file : routineName);
    if (FindExternalFunction(key)) return false;
    TExternalFunction* record = NewRecord<TExternalFunction>();
    if (!record) return false;
    void* entry = BindRoutine(*record, folder, file, libraryName, ownsLibrary, libraryHandle, routineName, key,
                              ErrFunctionNotFound);
    if (!entry) {
        delete record;
        return false;
    }
    record->EntryPoint = reinterpret_cast<TQelExternalFunction>(entry);
    record->Number = ++ExternalFunctionCount;
    Append(ExternalFunctions, record);
    return true;
}

bool AddExternalProcedure(const std::string& folder, const std::string& file, const std::string& libraryName,
                          bool ownsLibrary, TProcedureForm form, void* libraryHandle,
                          const std::string& routineName) {
    if (!libraryHandle) {
        // A routine file says its form by its extension.
        const std::string extension = platform::UpperExtension(file);
        if (extension == ".DLP") form = TProcedureForm::Procedure;
        else if (extension == ".FDL") form = TProcedureForm::Fortran;
        else return false;
    }
    const std::string key = RoutineKey(routineName.empty() ? file : routineName);
    if (FindExternalProcedure(key)) return false;
    TExternalProcedure* record = NewRecord<TExternalProcedure>();
    if (!record) return false;
    // A FORTRAN-form routine without its export is refused like the other forms: it
    // could only fail at its first call.
    void* entry = BindRoutine(*record, folder, file, libraryName, ownsLibrary, libraryHandle, routineName, key,
                              ErrProcedureNotFound);
    if (!entry) {
        delete record;
        return false;
    }
    if (form == TProcedureForm::Fortran) {
        record->IsFortran = 1;
        record->FortranEntry = reinterpret_cast<TQelFortranRoutine>(entry);
        record->LastInputs.assign(QelFortranMaxValues, std::numeric_limits<double>::infinity());
        record->LastOutputs.assign(QelFortranMaxValues, std::numeric_limits<double>::infinity());
    } else {
        record->EntryPoint = reinterpret_cast<TQelExternalProcedure>(entry);
    }
    record->Number = ++ExternalProcedureCount;
    Append(ExternalProcedures, record);
    return true;
}

int32_t LoadRoutineLibrary(const std::string& folder, const std::string& file) {
    const std::string shownName = UpperCaseAscii(file);
    std::string path;
    void* library = OpenLibraryFile(folder, file, shownName, path);
    if (!library) return 0;
    struct TNameList {
        const char* exportName;
        int kind;  // 0 functions, 1 procedures, 2 FORTRAN-form procedures
    };
    static constexpr TNameList lists[] = {{"DLFNames", 0}, {"DLPNames", 1}, {"FDLNames", 2}};
    bool anyList = false;
    int32_t registered = 0;
    for (const TNameList& entry : lists) {
        auto names = reinterpret_cast<TQelNameListExport>(platform::SharedLibrarySymbol(library, entry.exportName));
        if (!names) continue;
        anyList = true;
        std::string list;
        if (!ReadNameList(names, list)) {
            ReportLibraryError(std::string("(name list ") + entry.exportName + " longer than 5000 characters)",
                               shownName);
            continue;
        }
        std::size_t start = 0;
        while (start <= list.size()) {
            std::size_t comma = list.find(',', start);
            if (comma == std::string::npos) comma = list.size();
            const std::string name = list.substr(start, comma - start);
            start = comma + 1;
            if (name.empty()) continue;
            if (!IsValidRoutineName(name)) {
                ReportLibraryError(std::string("(invalid routine name '") + CutCopy(name, 40) + "' in " +
                                       entry.exportName + ")",
                                   shownName);
                continue;
            }
            // The first routine registered unloads the library at exit.
            const bool owns = registered == 0;
            const bool added =
                entry.kind == 0
                    ? AddExternalFunction(folder, file, shownName, owns, library, name)
                    : AddExternalProcedure(folder, file, shownName, owns,
                                           entry.kind == 1 ? TProcedureForm::Procedure : TProcedureForm::Fortran,
                                           library, name);
            if (added) ++registered;
        }
    }
    if (!anyList) ReportLibraryError("(no DLFNames, DLPNames or FDLNames export)", shownName);
    // Nothing new (a library loaded before, or none of its names usable): no record
    // would ever unload it.
    if (registered == 0) platform::CloseSharedLibrary(library);
    return registered;
}

void RegisterRefFluidProcedure(TQelFortranRoutine entry) {
    TExternalProcedure* record = NewRecord<TExternalProcedure>();
    if (!record) return;
    record->LibraryPath = "QELREFP6";
    record->UpperName = "QELREFP6";
    record->IsFortran = 1;
    record->FortranEntry = entry;
    record->LastInputs.assign(QelFortranMaxValues, std::numeric_limits<double>::infinity());
    record->LastOutputs.assign(QelFortranMaxValues, std::numeric_limits<double>::infinity());
    Append(ExternalProcedures, record);
}

TExternalFunction* FindExternalFunction(const std::string& upperName) {
    return FindByName(ExternalFunctions, upperName);
}

TExternalFunction* FindExternalFunctionNumber(int32_t number) { return FindByNumber(ExternalFunctions, number); }

TExternalProcedure* FindExternalProcedure(const std::string& upperName) {
    return FindByName(ExternalProcedures, upperName);
}

TExternalProcedure* FindExternalProcedureNumber(int32_t number) { return FindByNumber(ExternalProcedures, number); }

bool ExternalLibraryLoaded(const std::string& path) {
    const std::string resolved = FullPath(platform::ResolveFileName(path));
    for (TExternalFunction* f = ExternalFunctions; f; f = f->Next)
        if (f->LibraryPath == resolved) return true;
    for (TExternalProcedure* p = ExternalProcedures; p; p = p->Next)
        if (p->LibraryPath == resolved) return true;
    return false;
}

void FreeExternalRoutines() {
    while (TExternalFunction* f = ExternalFunctions) {
        ExternalFunctions = f->Next;
        if (f->OwnsLibrary) platform::CloseSharedLibrary(f->LibraryHandle);
        delete f;
    }
    while (TExternalProcedure* p = ExternalProcedures) {
        ExternalProcedures = p->Next;
        if (p->OwnsLibrary) platform::CloseSharedLibrary(p->LibraryHandle);
        FreeValueList(p->LastInputList);
        FreeValueList(p->LastOutputList);
        delete p;
    }
    ExternalFunctionCount = 0;
    ExternalProcedureCount = 0;
}

}  // namespace qel
