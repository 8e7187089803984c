#include "solver/newton/FailedBlock.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <algorithm>
#include <string>
#include <vector>
#include "core/base/RunState.h"
#include "core/errors/ErrorState.h"
#include "core/errors/MessageIds.h"
#include "core/model/EquationRecords.h"
#include "core/model/VariableTable.h"
#include "solver/newton/StopRules.h"
#include "solver/newton/StructuralAnalysis.h"

namespace qel {

namespace {

// The names of a long block stop here on the desktop, whose boxes hold 255
// characters; the rest are counted.
constexpr int32_t kNamesShown = 6;
// An unattended report lists this many lines of each kind at most.
constexpr int32_t kLinesListed = 50;

// A message filled with its own parameters, leaving those of the error standing.
std::string Filled(int32_t id, const std::string& p1, const std::string& p2, const std::string& p3) {
    const std::array<std::string, 5> kept = MessageParams;
    SetMessageParam(1, p1);
    SetMessageParam(2, p2);
    SetMessageParam(3, p3);
    std::string text = LoadMessageText(id);
    MessageParams = kept;
    return text;
}

std::string Number(Extended value) {
    char text[48];
    std::snprintf(text, sizeof text, "%.10Lg", static_cast<long double>(value));
    return text;
}

// A relative residual, or that the equation was not evaluated (its evaluation failed,
// or the iteration stopped before it).
std::string ResidualText(Extended residual) {
    return std::fabs(residual) < BlankValue ? Number(residual) : LoadMessageText(MsgResidualNotEvaluated);
}

// "line 4: y = 3*x - b" (the statement as compiled, blanks removed).
std::string EquationLabel(const TEquationRecord& e) {
    return "line " + std::to_string(e.Line) + ": " + e.Text;
}

std::string More(int32_t count) { return "    ... " + std::to_string(count) + " more\n"; }

// "u is at its upper bound 1." when a bound holds the variable (its value on the
// bound, or within 1E-8 of it: steps pulled back from a bound approach it only as
// near as the rule on small changes lets them); empty otherwise.
std::string BoundNote(const TVariableRecord& v) {
    const auto near = [&](Extended bound) {
        return std::fabs(bound) < InfiniteValue && std::fabs(v.Value - bound) <= 1E-8L * std::fabs(bound) + 2E-100L;
    };
    const std::string name = VariableDisplayName(v.Name);
    if (near(v.Upper)) return Filled(MsgAtUpperBound, name, Number(v.Upper), "");
    if (near(v.Lower)) return Filled(MsgAtLowerBound, name, Number(v.Lower), "");
    return {};
}

}  // namespace

int32_t DescribableError() {
    const int32_t code = ErrorCode;
    return code > 0 && code != ErrCancelled && code != ErrOutOfMemory ? code : 0;
}

void DescribeFailedBlock(const TModuleRecord& module, int32_t code) {
    const TModuleRecord* m = &module;
    const std::string block = std::to_string(m->CurrentBlock), blocks = std::to_string(m->BlockCount);
    std::string names, values, residuals, bounds;
    int32_t named = 0, listed = 0;
    for (int32_t i = m->BlockFirst; i <= m->BlockLast; ++i) {
        const TVariableRecord* v = VariableAt(m, ColumnVariable(m, i));
        if (!v) continue;
        const std::string name = VariableDisplayName(v->Name);
        if (named++ < kNamesShown) names += (names.empty() ? "" : ", ") + name;
        if (listed++ < kLinesListed) values += "    " + name + " = " + Number(v->Value) + "\n";
        if (const std::string note = BoundNote(*v); !note.empty()) bounds += "\n" + note;
    }
    if (named > kNamesShown) names += " and " + std::to_string(named - kNamesShown) + " more";
    if (listed > kLinesListed) values += More(listed - kLinesListed);
    listed = 0;
    for (int32_t row = m->BlockFirst; row <= m->BlockLast; ++row) {
        const TEquationRecord* e = RowEquation(m, row);
        if (e && listed++ < kLinesListed) residuals += "    " + ResidualText(e->Residual) + " in " + EquationLabel(*e) + "\n";
    }
    if (listed > kLinesListed) residuals += More(listed - kLinesListed);
    if (!AutomationRun) {
        SetErrorDetail(code, Filled(MsgFailedBlockNamed, block, blocks, names) + bounds);
        return;
    }
    std::string detail = Filled(MsgFailedBlockValues, block, blocks, "") + "\n" + values + residuals;
    detail.pop_back();  // the last line end: the report ends its lines itself
    SetErrorDetail(code, detail + bounds);
}

void DescribeEquationsOutsideTolerance(const TModuleRecord& module, const TStopCriteria& stop, int32_t code) {
    std::string bounds;
    for (int32_t i = 1; i <= module.NumVariables && i < static_cast<int32_t>(module.Variables.size()); ++i)
        if (const TVariableRecord* v = module.Variables[static_cast<std::size_t>(i)]; v && !v->IsString)
            if (const std::string note = BoundNote(*v); !note.empty()) bounds += "\n" + note;
    if (!AutomationRun) {
        if (!bounds.empty()) SetErrorDetail(code, bounds.substr(1));
        return;
    }
    std::string lines, values;
    int32_t listed = 0, valuesListed = 0;
    std::vector<uint8_t> named(static_cast<std::size_t>(std::max<int32_t>(module.NumVariables, 0)) + 1, 0);
    for (const TEquationRecord* e = module.FirstEquation; e; e = e->Next) {
        if (ResidualWithinTolerance(stop, e->Residual)) continue;
        if (listed++ < kLinesListed) lines += "    " + ResidualText(e->Residual) + " in " + EquationLabel(*e) + "\n";
        // The variables of the equation, each once, with the values they ended at.
        ForEachVariableOperand(e->Tokens, [&](int32_t index) {
            if (index < 1 || index >= static_cast<int32_t>(named.size()) || named[static_cast<std::size_t>(index)]) return;
            named[static_cast<std::size_t>(index)] = 1;
            const TVariableRecord* v = VariableAt(&module, index);
            if (!v || v->IsString) return;
            if (valuesListed++ < kLinesListed) values += "    " + VariableDisplayName(v->Name) + " = " + Number(v->Value) + "\n";
        });
    }
    if (listed > kLinesListed) lines += More(listed - kLinesListed);
    if (valuesListed > kLinesListed) values += More(valuesListed - kLinesListed);
    if (lines.empty()) {
        if (!bounds.empty()) SetErrorDetail(code, bounds.substr(1));
        return;
    }
    std::string detail = LoadMessageText(MsgEquationsOutsideTolerance) + "\n" + lines;
    if (!values.empty()) detail += LoadMessageText(MsgOutsideToleranceValues) + "\n" + values;
    detail.pop_back();  // the last line end: the report ends its lines itself
    SetErrorDetail(code, detail + bounds);
}

void DescribeFailedUnknown(const TVariableRecord& v, int32_t code) {
    std::string detail = Filled(MsgUnknownLastValue, VariableDisplayName(v.Name), Number(v.Value), "");
    if (const std::string note = BoundNote(v); !note.empty()) detail += "\n" + note;
    SetErrorDetail(code, detail);
}

}  // namespace qel
