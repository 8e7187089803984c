// The "$" directives of the Equations text: unit system, warnings, the Arrays
// window, complex mode, lookup files, $Export lines, the Integral table and the
// $COMMON declarations of routines and modules, with the array-range expansion
// that $COMMON, $Export and $INTEGRALTABLE share. A directive never makes an
// equation.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>
#include "core/base/ProgramHooks.h"

namespace qel {

// Directive state, emptied at the start of every compile.
extern uint8_t SaveLookupAfterSolve;             // $SAVELOOKUP seen while the Lookup table window is open
extern std::vector<std::string> ExportDirectives;  // each $Export's text after its keyword, in the user's case
extern std::string IntegralTableSpec;            // the argument text of the last $INTEGRALTABLE

// The table windows the directives reach (the tables install them).
struct TDirectiveWindowHooks {
    // True while the Lookup table window is open, with the file name it shows (upper
    // case; empty for a table not read from a file).
    THook<bool(std::string& fileName)> LookupWindowFile{"DirectiveWindowHooks.LookupWindowFile"};
    // Releases the open Lookup table window.
    THook<void()> CloseLookupWindow{"DirectiveWindowHooks.CloseLookupWindow"};
    // Opens the lookup file (a resolved path) in a new Lookup table window and brings
    // back the window that was active; a file that cannot be read leaves no Lookup
    // table and its message in ErrorCode.
    THook<void(const std::string& path)> OpenLookupFile{"DirectiveWindowHooks.OpenLookupFile"};
    // Frees the Arrays table window when it is open.
    THook<void()> FreeArraysWindow{"DirectiveWindowHooks.FreeArraysWindow"};
};
extern TDirectiveWindowHooks DirectiveWindowHooks;

// The directive handler: true when the statement was a directive it knows (even
// one that then did nothing). Errors go to ErrorCode.
bool HandleDirective(std::string& statement);
// The $COMMON handler, offered statements only while a routine or module is open.
bool HandleCommonDirective(std::string& statement);

// Calls handler once per element of "NAME[range]" (up to three dimensions, the
// first varying slowest). Errors: ErrSyntax, ErrArrayRange, ErrCommonDimensions.
void ExpandArrayRange(const std::string& nameAndRange, const std::function<void(const std::string&)>& handler);
// Reads "1..3,2]" (the text after "["): dimension count and bounds; false with
// ErrorCode set on a syntax error or a bound that is not an integer.
bool ParseRangeList(const std::string& text, int32_t& dimensions, std::vector<int32_t>& lower,
                    std::vector<int32_t>& upper);
// An integer bound; ErrArrayRange when the text is not one.
int32_t ParseRangeBound(const std::string& text, bool& ok);

// Directive state back to empty (start of a compile; ExportDirectives is kept while
// a library or include file is being read).
void ResetDirectiveState();

}  // namespace qel
