#include "windows/formatted/DuplicateTemplates.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <set>
#include "core/base/RunState.h"
#include "core/compiler/CallArguments.h"
#include "core/compiler/CompileContext.h"
#include "core/compiler/CompileDriver.h"
#include "core/compiler/IfBlocks.h"
#include "core/compiler/StatementCompiler.h"
#include "core/errors/ErrorState.h"
#include "core/model/ModelStore.h"
#include "core/text/TextTrim.h"

namespace qel {

namespace {

std::string Key(const char* kind, int32_t routine, const std::string& statement) {
    return std::string(kind) + std::to_string(reinterpret_cast<std::uintptr_t>(CurrentModule)) + "|" +
           std::to_string(routine) + "|" + statement;
}

// The arguments of a MODULE's CALL as written, inputs first; empty when the text is
// no call or an argument is an array range (the copy's links stand for its elements).
std::vector<std::string> ModuleCallArguments(const std::string& statement) {
    const std::string call = TrimmedText(statement);
    const std::size_t open = call.find('(');
    const std::size_t close = call.rfind(')');
    if (call.size() < 5 || open == std::string::npos || close == std::string::npos || close < open) return {};
    const std::string arguments = call.substr(open + 1, close - open - 1);
    const std::size_t colon = FindOutputColon(arguments);
    std::vector<std::string> all = SplitCallArguments(arguments.substr(0, colon));
    if (colon != std::string::npos) {
        const std::vector<std::string> outputs = SplitCallArguments(arguments.substr(colon + 1));
        all.insert(all.end(), outputs.begin(), outputs.end());
    }
    for (const std::string& argument : all)
        if (argument.find("..") != std::string::npos) return {};
    return all;
}

// How the MODULEs are called: a CALL compiled again marks its module as called the
// way it is written there, which must not change how the model calls it.
struct TModuleCalls {
    TModuleCalls() {
        for (const TModuleRecord* m : ModuleList)
            if (m) marks.push_back({m->IsUsed, m->IsInstanced, m->CallerIndex});
    }
    ~TModuleCalls() {
        std::size_t k = 0;
        for (TModuleRecord* m : ModuleList) {
            if (!m || k >= marks.size()) continue;
            m->IsUsed = marks[k].IsUsed;
            m->IsInstanced = marks[k].IsInstanced;
            m->CallerIndex = marks[k].CallerIndex;
            ++k;
        }
    }
    struct TMarks {
        uint8_t IsUsed, IsInstanced;
        int16_t CallerIndex;
    };
    std::vector<TMarks> marks;
};

void Dispose(std::vector<TEquationRecord*>& records) {
    // A one-line IF's ELSE branch is its IF's, freed with it.
    std::set<const TEquationRecord*> owned;
    for (const TEquationRecord* record : records)
        if (record->IfTargets && record->IfTargets->OwnedElse) owned.insert(record->IfTargets->OwnedElse);
    for (TEquationRecord* record : records) {
        if (owned.count(record)) continue;
        record->Next = nullptr;
        DisposeEquation(record);
    }
    records.clear();
}

}  // namespace

TDuplicateTemplates::~TDuplicateTemplates() {
    for (auto& [key, records] : made_) Dispose(records);
    // The locals the templates named leave their routines.
    for (auto& [routine, before] : localsBefore_) {
        TParamRecord*& added = before.Last ? before.Last->Next : routine->Params;
        DisposeParamChain(added);
        routine->Locals.resize(before.Count);
    }
}

const std::vector<TEquationRecord*>* TDuplicateTemplates::For(const std::string& statement, int32_t routine) {
    const std::string key = Key("S", routine, statement);
    auto found = made_.find(key);
    if (found == made_.end()) found = made_.emplace(key, CompileAside(statement, routine, false)).first;
    return found->second.empty() ? nullptr : &found->second;
}

const std::vector<TEquationRecord*>* TDuplicateTemplates::LinksFor(const std::string& statement,
                                                                   const TEquationRecord& lastLink,
                                                                   const TModuleRecord& owner) {
    const std::string key = Key("L", 0, statement);
    if (const auto found = made_.find(key); found != made_.end())
        return found->second.empty() ? nullptr : &found->second;
    std::vector<TEquationRecord*>& links = made_[key];
    const std::size_t called = static_cast<std::size_t>(-lastLink.ModuleCall);
    if (called < 1 || called >= ModuleList.size() || !ModuleList[called]) return nullptr;
    const std::size_t count =
        static_cast<std::size_t>(ModuleList[called]->NumInputs + ModuleList[called]->NumOutputs);
    // The copy's links stand just before its last one: they name the instance's parameters.
    std::vector<const TEquationRecord*> copy;
    for (const TEquationRecord* e = owner.FirstEquation; e; e = e->Next) {
        copy.push_back(e);
        if (copy.size() > count) copy.erase(copy.begin());
        if (e == &lastLink) break;
    }
    const std::vector<std::string> arguments = ModuleCallArguments(statement);
    if (count == 0 || copy.size() != count || copy.back() != &lastLink || arguments.size() != count) return nullptr;
    for (std::size_t k = 0; k < count; ++k) {
        const std::string& text = copy[k]->Text;
        const std::size_t equals = text.find('=');
        std::vector<TEquationRecord*> made =
            equals == std::string::npos ? std::vector<TEquationRecord*>{}
                                        : CompileAside(text.substr(0, equals) + "=" + arguments[k], 0, true);
        if (made.size() != 1) {
            Dispose(made);
            Dispose(links);
            return nullptr;
        }
        if (!links.empty()) links.back()->Next = made.front();
        links.push_back(made.front());
    }
    links.back()->ModuleCall = lastLink.ModuleCall;
    return &links;
}

std::vector<TEquationRecord*> TDuplicateTemplates::CompileAside(const std::string& statement, int32_t routine,
                                                               bool instanceNames) {
    if (statement.empty()) return {};
    TRoutineRecord* const r = routine >= 1 && routine <= RoutineCount && routine <= RoutineTableSize
                                  ? RoutineTable[static_cast<std::size_t>(routine)]
                                  : nullptr;
    if (routine > 0 && !r) return {};
    // What the compile touches outside its own context is given back.
    TModuleRecord* const module = CurrentModule;
    TEquationRecord* const lastEquation = module ? module->LastEquation : nullptr;
    const uint8_t mainHasEquations = CurrentCompile().MainHasEquations;
    const TRunFlagScope solved(SolutionAvailable, SolutionAvailable);
    const TRunNumberScope error(ErrorCode, 0);
    const TRunStateScope<std::string> message(MessageText, MessageText);
    const TRunNumberScope inRoutine(CurrentRoutine, routine);
    // No name is written back into the Equations text in another letter case.
    const TRunFlagScope loading(LoadingFile, 1);
    // No library procedure runs for it.
    const TRunStateScope<std::function<void(TEquationRecord*)>> run(CompileHooks.RunWhileCompiling, nullptr);
    const TModuleCalls calls;
    uint8_t recompiled = 0;
    std::array<uint8_t, 2> flags{};
    TParamRecord* lastLocal = nullptr;
    if (r) {
        for (TParamRecord* p = r->Params; p; p = p->Next) lastLocal = p;
        localsBefore_.emplace(r, TLocalsBefore{lastLocal, r->Locals.size()});  // later templates add after it
        recompiled = r->Recompiled;
        flags = r->CompileFlags;
    }
    std::vector<TEquationRecord*> made;
    {
        // A context of its own: no IF, REPEAT, DUPLICATE or CALL state of the model's
        // compile is read or changed.
        const TNestedCompile aside("");
        TCompileContext& compile = CurrentCompile();
        compile.CompileWithoutReuse = 1;
        compile.MadeAside = &made;
        compile.InstanceNames = instanceNames ? 1 : 0;
        std::string text = statement.substr(0, 255);
        // As a copy of the block is compiled: in a routine an IF line is taken apart
        // into its condition and its jump.
        if (routine < 1 || !HandleIfStatementAt(text, TStatementRange{-1, -1, -1}))
            CompileStatement(text, 255, -1, -1, -1);
        compile.MadeAside = nullptr;
        if (ErrorCode != 0) Dispose(made);
        DisposeCallChain(compile.PendingCallRecords);
    }
    CurrentCompile().MainHasEquations = mainHasEquations;
    if (module) module->LastEquation = lastEquation;
    if (r) {
        r->Recompiled = recompiled;
        r->CompileFlags = flags;
        // The locals it named are found by their number while it is drawn.
        for (TParamRecord* p = lastLocal ? lastLocal->Next : r->Params; p; p = p->Next) {
            const std::size_t number = static_cast<std::size_t>(std::max(p->Number, 0));
            if (r->Locals.size() <= number) r->Locals.resize(number + 1, nullptr);
            r->Locals[number] = p;
        }
    }
    for (TEquationRecord* e : made) e->Next = nullptr;
    return made;
}

std::string StatementText(const std::string& text, int32_t start, int32_t end) {
    const std::size_t from = static_cast<std::size_t>(std::clamp<int32_t>(start, 0, static_cast<int32_t>(text.size())));
    const std::size_t to = static_cast<std::size_t>(std::clamp<int32_t>(end, static_cast<int32_t>(from),
                                                                          static_cast<int32_t>(text.size())));
    std::string out;
    char closing = 0;  // the end of the comment being passed over
    for (std::size_t i = from; i < to; ++i) {
        const char c = text[i];
        if (closing) {
            if (c == closing) closing = 0;
        } else if (c == '{') {
            closing = '}';
        } else if (c == '"') {
            closing = '"';
        } else if (c != '\r' && c != '\n') {
            out += c;
        }
    }
    while (!out.empty() && (out.back() == ' ' || out.back() == '\t' || out.back() == ';')) out.pop_back();
    return out;
}

}  // namespace qel
