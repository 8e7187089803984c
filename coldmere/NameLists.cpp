// The name lists through which the program's library loader finds the routines of
// the refrigerant library: DLFNames (functions), DLPNames (procedures) and FDLNames
// (FORTRAN-style procedures, none). Each fills the caller's buffer with a
// comma-separated list and returns the buffer. The lists are made from the export
// tables, so a routine cannot be exported without being listed.
#include <algorithm>
#include <cstring>
#include <string>
#include "coldmere/ExportCalls.h"

namespace {

template <class TSpec>
std::string JoinNames(const TSpec* (*specs)(int&)) {
    int count = 0;
    const TSpec* table = specs(count);
    std::string list;
    for (int i = 0; i < count; ++i) {
        if (i > 0) list += ',';
        list += table[i].Name;
    }
    return list;
}

const std::string& FunctionNames() {
    static const std::string list = JoinNames(&coldmere::FunctionSpecs);
    return list;
}

const std::string& ProcedureNames() {
    static const std::string list = JoinNames(&coldmere::ProcedureSpecs);
    return list;
}

// The caller's buffer holds QelNameListBufferSize characters; nothing is written
// past it, whatever the list.
char* FillNameList(char* buffer, const std::string& list) {
    if (!buffer) return buffer;
    const std::size_t length = std::min(list.size(), qel::QelNameListMaxLength);
    std::memcpy(buffer, list.data(), length);
    buffer[length] = '\0';
    return buffer;
}

}  // namespace

COLDMERE_EXPORT char* DLFNames(char* buffer) {
    try {
        return FillNameList(buffer, FunctionNames());
    } catch (...) {
        return buffer;
    }
}
COLDMERE_EXPORT char* DLPNames(char* buffer) {
    try {
        return FillNameList(buffer, ProcedureNames());
    } catch (...) {
        return buffer;
    }
}
COLDMERE_EXPORT char* FDLNames(char* buffer) { return FillNameList(buffer, std::string()); }
