// The name lists through which the program's library loader finds the routines of
// the refrigerant library: DLFNames (functions), DLPNames (procedures) and FDLNames
// (FORTRAN-style procedures). Each fills the caller's buffer with a comma-separated
// list and returns the buffer. The library has no routines yet: every list is empty.
#include <algorithm>
#include <cstring>
#include "core/model/ExternalRoutineInterface.h"

// Only what is marked so leaves the library; everything else is hidden.
#define COLDMERE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

constexpr char FunctionNames[] = "";
constexpr char ProcedureNames[] = "";
constexpr char FortranNames[] = "";

// The caller's buffer holds QelNameListBufferSize characters; nothing is written
// past it, whatever the list.
char* FillNameList(char* buffer, const char* list) {
    if (!buffer) return buffer;
    const std::size_t length = std::min(std::strlen(list), qel::QelNameListMaxLength);
    std::memcpy(buffer, list, length);
    buffer[length] = '\0';
    return buffer;
}

}  // namespace

COLDMERE_EXPORT char* DLFNames(char* buffer) { return FillNameList(buffer, FunctionNames); }
COLDMERE_EXPORT char* DLPNames(char* buffer) { return FillNameList(buffer, ProcedureNames); }
COLDMERE_EXPORT char* FDLNames(char* buffer) { return FillNameList(buffer, FortranNames); }
