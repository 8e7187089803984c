#include "core/libraries/ExternalRoutines.h"

#include <filesystem>
#include "core/base/Handles.h"
#include "core/base/Types.h"
#include "core/errors/ErrorState.h"
#include "core/libraries/LibraryNames.h"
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
// learns its folder when it asks for it. nullptr after message 368, shown or (quiet)
// left in ErrorCode.
void* OpenLibraryFile(const std::string& folder, const std::string& file, const std::string& shownName,
                      std::string& resolvedPath, bool quiet = false) {
    resolvedPath = FullPath(platform::ResolveFileName(platform::JoinPath(folder, file)));
    std::string reason;
    void* library = platform::FileExists(resolvedPath) ? platform::OpenSharedLibrary(resolvedPath, &reason) : nullptr;
    if (!library) {
        const std::string detail = reason.empty() ? "(file not found)" : "(" + reason + ")";
        if (quiet) {
            SetMessageParam(1, detail);
            SetMessageParam(2, shownName);
            SetError(ErrUnexpectedReadError);
        } else {
            ReportLibraryError(detail, shownName);
        }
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

// Where a new routine comes from: a routine file (neither set), a loaded library
// that lists it, or a listing library still to be loaded. The paths of a listing
// library are found once for all its routines (a name resolved ignoring case reads
// its folder).
struct TRoutineSource {
    void* library = nullptr;
    std::shared_ptr<TDeferredLibrary> deferred;
    std::string libraryPath;
    std::string helpFile;
};

TRoutineSource ListingSource(const std::string& folder, const std::string& file, const std::string& libraryName,
                             void* library, std::shared_ptr<TDeferredLibrary> deferred) {
    TRoutineSource source{library, std::move(deferred), {}, {}};
    source.libraryPath = FullPath(platform::ResolveFileName(platform::JoinPath(folder, file)));
    source.helpFile = FindHelpFile(folder, Stem(libraryName.empty() ? file : libraryName));
    return source;
}

// The entry point of a routine in its loaded library, or nullptr after message
// missingMessage (shown, or left in ErrorCode when quiet).
void* FindEntry(TExternalRoutineBase& record, int32_t missingMessage, bool quiet) {
    void* entry = platform::SharedLibrarySymbol(record.LibraryHandle, record.ExportName.c_str());
    if (!entry) {
        SetMessageParam(1, record.UpperName);
        if (quiet) SetError(missingMessage);
        else ShowMessageDialog(LoadMessageText(missingMessage), mkError, true);
    }
    return entry;
}

// Steps shared by both kinds: finds the library and the export of a new routine
// and fills the common fields. False after its message (the record is then left for
// the caller to free); entry is null for a routine of a deferred library.
bool BindRoutine(TExternalRoutineBase& record, const std::string& folder, const std::string& file,
                 const std::string& libraryName, bool ownsLibrary, const TRoutineSource& source,
                 const std::string& routineName, const std::string& key, int32_t missingMessage, void*& entry) {
    entry = nullptr;
    if (source.library || source.deferred) {
        record.UpperName = CutCopy(UpperCaseAscii(routineName), ExternalNameMax);
        record.ExportName = routineName;
        record.LibraryHandle = source.library;
        record.Deferred = source.deferred;
        record.OwnsLibrary = ownsLibrary ? 1 : 0;
        const bool found = !source.libraryPath.empty();
        record.LibraryPath =
            found ? source.libraryPath : FullPath(platform::ResolveFileName(platform::JoinPath(folder, file)));
        record.HelpFile = found ? source.helpFile : FindHelpFile(folder, Stem(libraryName.empty() ? file : libraryName));
    } else {
        record.UpperName = key;
        record.ExportName = key;
        record.LibraryHandle = OpenLibraryFile(folder, file, UpperCaseAscii(file), record.LibraryPath);
        if (!record.LibraryHandle) return false;
        record.OwnsLibrary = 1;
        record.HelpFile = FindHelpFile(folder, key);
    }
    record.Folder = platform::FolderOfPath(record.LibraryPath);
    if (source.deferred) return true;
    entry = FindEntry(record, missingMessage, false);
    if (!entry && !source.library) platform::CloseSharedLibrary(record.LibraryHandle);
    if (!entry) record.LibraryHandle = nullptr;
    return entry != nullptr;
}

// A FORTRAN-form procedure's entry.
void SetFortranEntry(TExternalProcedure& record, void* entry) {
    record.IsFortran = 1;
    record.FortranEntry = reinterpret_cast<TQelFortranRoutine>(entry);
}

bool AddFunction(const std::string& folder, const std::string& file, const std::string& libraryName,
                 bool ownsLibrary, const TRoutineSource& source, const std::string& routineName) {
    const std::string key = RoutineKey(routineName.empty() ? file : routineName);
    if (FindExternalFunction(key)) return false;
    TExternalFunction* record = NewRecord<TExternalFunction>();
    if (!record) return false;
    void* entry = nullptr;
    if (!BindRoutine(*record, folder, file, libraryName, ownsLibrary, source, routineName, key, ErrFunctionNotFound,
                     entry)) {
        delete record;
        return false;
    }
    record->EntryPoint = reinterpret_cast<TQelExternalFunction>(entry);
    record->Number = ++ExternalFunctionCount;
    Append(ExternalFunctions, record);
    return true;
}

bool AddProcedure(const std::string& folder, const std::string& file, const std::string& libraryName,
                  bool ownsLibrary, TProcedureForm form, const TRoutineSource& source,
                  const std::string& routineName) {
    if (!source.library && !source.deferred) {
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
    void* entry = nullptr;
    if (!BindRoutine(*record, folder, file, libraryName, ownsLibrary, source, routineName, key,
                     ErrProcedureNotFound, entry)) {
        delete record;
        return false;
    }
    if (form == TProcedureForm::Fortran) {
        SetFortranEntry(*record, entry);
    } else {
        record->EntryPoint = reinterpret_cast<TQelExternalProcedure>(entry);
    }
    record->Number = ++ExternalProcedureCount;
    Append(ExternalProcedures, record);
    return true;
}

// Registers the routines a library lists; the first one registered unloads the
// library at exit. Returns how many were registered.
int32_t RegisterListedRoutines(const std::string& folder, const std::string& file, const std::string& shownName,
                               const TRoutineSource& source, const TLibraryNames& names) {
    struct TList {
        const std::string& names;
        const char* exportName;
        int kind;  // 0 functions, 1 procedures, 2 FORTRAN-form procedures
    };
    const TList lists[] = {{names.Functions, "DLFNames", 0}, {names.Procedures, "DLPNames", 1},
                           {names.Fortran, "FDLNames", 2}};
    int32_t registered = 0;
    for (const TList& entry : lists) {
        const std::string& list = entry.names;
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
            const bool owns = registered == 0;
            const bool added =
                entry.kind == 0
                    ? AddFunction(folder, file, shownName, owns, source, name)
                    : AddProcedure(folder, file, shownName, owns,
                                   entry.kind == 1 ? TProcedureForm::Procedure : TProcedureForm::Fortran, source, name);
            if (added) ++registered;
        }
    }
    return registered;
}

// Loads a deferred library and finds the entry of each of its routines (a routine
// whose export is missing keeps none). False, with message 368 in ErrorCode, when it
// cannot be loaded; it is tried once only.
bool LoadDeferredLibrary(const std::shared_ptr<TDeferredLibrary>& deferred) {
    if (deferred->Tried) return false;
    deferred->Tried = true;
    std::string path;
    void* library = OpenLibraryFile(deferred->Folder, deferred->File, deferred->ShownName, path, true);
    if (!library) return false;
    auto bind = [&](auto* head, auto setEntry) {
        for (auto* record = head; record; record = record->Next) {
            if (record->Deferred != deferred) continue;
            record->Deferred.reset();
            record->LibraryHandle = library;
            if (void* entry = platform::SharedLibrarySymbol(library, record->ExportName.c_str()))
                setEntry(*record, entry);
        }
    };
    bind(ExternalFunctions, [](TExternalFunction& f, void* entry) {
        f.EntryPoint = reinterpret_cast<TQelExternalFunction>(entry);
    });
    bind(ExternalProcedures, [](TExternalProcedure& p, void* entry) {
        if (p.IsFortran) SetFortranEntry(p, entry);
        else p.EntryPoint = reinterpret_cast<TQelExternalProcedure>(entry);
    });
    return true;
}

// The routine's deferred library loaded; ErrorCode says why not (message 368).
bool BindDeferred(TExternalRoutineBase& routine) {
    if (!routine.Deferred) return true;
    const std::shared_ptr<TDeferredLibrary> deferred = routine.Deferred;
    if (!LoadDeferredLibrary(deferred)) {
        if (ErrorCode <= 0) {
            SetMessageParam(1, "(loaded before without success)");
            SetMessageParam(2, deferred->ShownName);
            SetError(ErrUnexpectedReadError);
        }
        return false;
    }
    return true;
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
    return AddFunction(folder, file, libraryName, ownsLibrary, TRoutineSource{libraryHandle, nullptr, {}, {}},
                       routineName);
}

bool AddExternalProcedure(const std::string& folder, const std::string& file, const std::string& libraryName,
                          bool ownsLibrary, TProcedureForm form, void* libraryHandle,
                          const std::string& routineName) {
    return AddProcedure(folder, file, libraryName, ownsLibrary, form, TRoutineSource{libraryHandle, nullptr, {}, {}},
                        routineName);
}

int32_t LoadRoutineLibrary(const std::string& folder, const std::string& file) {
    const std::string shownName = UpperCaseAscii(file);
    TLibraryNames names;
    const std::string resolved = FullPath(platform::ResolveFileName(platform::JoinPath(folder, file)));
    if (ReadKeptLibraryNames(resolved, names)) {
        auto deferred = std::make_shared<TDeferredLibrary>(TDeferredLibrary{folder, file, shownName, false});
        return RegisterListedRoutines(folder, file, shownName,
                                      ListingSource(folder, file, shownName, nullptr, deferred), names);
    }
    std::string path;
    void* library = OpenLibraryFile(folder, file, shownName, path);
    if (!library) return 0;
    bool anyList = false;
    std::string problem;
    ReadLibraryNameLists(library, names, anyList, problem);
    if (!problem.empty()) ReportLibraryError(problem, shownName);
    if (!anyList) ReportLibraryError("(no DLFNames, DLPNames or FDLNames export)", shownName);
    const int32_t registered =
        RegisterListedRoutines(folder, file, shownName, ListingSource(folder, file, shownName, library, nullptr), names);
    // Nothing new (a library loaded before, or none of its names usable): no record
    // would ever unload it.
    if (registered == 0) platform::CloseSharedLibrary(library);
    return registered;
}

bool BindExternalRoutine(TExternalFunction& routine) {
    if (!BindDeferred(routine)) return false;
    if (routine.EntryPoint) return true;
    SetMessageParam(1, routine.UpperName);
    SetError(ErrFunctionNotFound);
    return false;
}

bool BindExternalRoutine(TExternalProcedure& routine) {
    if (!BindDeferred(routine)) return false;
    // The built-in procedures (QELREFP6, JANAF) have entries of their own.
    if (routine.EntryPoint || routine.FortranEntry || !routine.LibraryHandle) return true;
    SetMessageParam(1, routine.UpperName);
    SetError(ErrProcedureNotFound);
    return false;
}

void RegisterRefFluidProcedure(TQelFortranRoutine entry) {
    TExternalProcedure* record = NewRecord<TExternalProcedure>();
    if (!record) return;
    record->LibraryPath = "QELREFP6";
    record->UpperName = "QELREFP6";
    record->IsFortran = 1;
    record->FortranEntry = entry;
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
        delete p;
    }
    ExternalFunctionCount = 0;
    ExternalProcedureCount = 0;
}

}  // namespace qel
