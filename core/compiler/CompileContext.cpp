/*
 * Keeps the compile contexts as a chain linked by Outer, from the current one out to the static
 * model context. TNestedCompile puts a context at the front and its destructor takes it off, so
 * nested compiles must end in the reverse order of their start.
 */
#include "core/compiler/CompileContext.h"

#include <utility>

namespace qel {

namespace {
TCompileContext modelCompile;
}

namespace detail {
TCompileContext* currentCompile = &modelCompile;
}

TNestedCompile::TNestedCompile(std::string libraryKey) {
    // Read before currentCompile moves on; afterwards it would link the context to itself and
    // walks along Outer would not end.
    context_.Outer = detail::currentCompile;
    context_.LibraryKey = std::move(libraryKey);
    detail::currentCompile = &context_;
}

TNestedCompile::~TNestedCompile() {
    TCompileContext& outer = *context_.Outer;
    for (TIncludeEntry& entry : context_.IncludeList) outer.IncludeList.push_back(std::move(entry));
    outer.MainHasEquations = static_cast<uint8_t>(outer.MainHasEquations | context_.MainHasEquations);
    detail::currentCompile = &outer;
}

TCompileContext& ModelCompile() { return modelCompile; }

bool LibraryBeingCompiled(const std::string& libraryKey) {
    for (const TCompileContext* c = detail::currentCompile; c; c = c->Outer) {
        if (!c->LibraryKey.empty() && c->LibraryKey == libraryKey) return true;
    }
    return false;
}

int32_t LastIncludeEntry() {
    // A nested compile's files follow those its including compiles had when it began.
    std::size_t count = 0;
    // With 2 files in the model's list and 1 in the library's, this gives 3.
    for (const TCompileContext* c = detail::currentCompile; c; c = c->Outer) count += c->IncludeList.size();
    return static_cast<int32_t>(count);
}

int32_t LibraryNesting() {
    int32_t depth = 0;
    for (const TCompileContext* c = detail::currentCompile; c->Outer; c = c->Outer) ++depth;
    return depth;
}

void ForgetCompiledEquation(const TEquationRecord* equation) {
    // Including compiles are suspended but still hold pointers, so theirs are cleared too.
    for (TCompileContext* c = detail::currentCompile; c; c = c->Outer) {
        if (c->CurrentEquation == equation) c->CurrentEquation = nullptr;
        if (c->RepeatedEquation == equation) c->RepeatedEquation = nullptr;
    }
}

// Assigns the base part alone: the text, line number and equation pointers of TCompileContext
// stay.
void ClearStatementWork() { static_cast<TStatementWork&>(CurrentCompile()) = TStatementWork{}; }

void ResetCompileContext() {
    modelCompile = TCompileContext{};
    detail::currentCompile = &modelCompile;
}

}  // namespace qel
