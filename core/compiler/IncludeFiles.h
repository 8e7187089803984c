// $INCLUDE: text files compiled where the directive stands, equation libraries
// compiled by a nested compile, native routine libraries loaded when the user
// allows it, variable information files. A missing file can be located in a file
// dialog; the name chosen replaces the old one in the directive.
#pragma once
#include <string>
#include "core/compiler/CompileRun.h"

namespace qel {

// The $INCLUDE statement read by the driver (its text as it stands, comments not
// yet removed).
void HandleInclude(TCompileRun& run, TTextPiece statement);

// Whether a native library named by $INCLUDE may be loaded by this compile.
enum class TLibraryPermission { Load, Ask, Refuse };
// Set by the user's consent on a command line (qelsolve --allow-libraries): an
// unattended run then loads them too.
extern bool IncludedLibrariesAllowed;
TLibraryPermission NativeLibraryPermission();
// True for the extensions of native routine libraries.
bool IsNativeLibraryExtension(const std::string& upperExtension);

}  // namespace qel
