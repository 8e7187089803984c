/*
 * Builds the text of the debug window as a list of positioned lines, in one of three reports
 * chosen by mode. The counts report compares unknowns with equations, lets Analyse mark the
 * variables likely to be involved and prints them under an explanation. The other two list
 * variables at their limits with equations left unsatisfied, and equations with unit problems.
 * Rows carry a variable index, a line to jump to or an equation pointer for the clicks. Those
 * pointers refer to the model's own records, so a report must not be used after these are gone.
 */
#include "windows/DebugReport.h"

#include <cmath>
#include <map>
#include "core/base/Types.h"
#include "core/errors/ErrorState.h"
#include "core/model/EquationRecords.h"
#include "core/model/ModelStore.h"
#include "core/model/VariableTable.h"
#include "core/settings/Settings.h"
#include "core/text/DisplayNames.h"
#include "core/text/TextNumbers.h"
#include "core/text/TextSearch.h"
#include "core/units/UnitCheck.h"

namespace qel {

namespace {

// Each array is indexed by variable index and as long as the module's Variables; 0 means no mark,
// and entry 0 is unused because indices start at 1.
struct TDebugMarks {
    std::vector<int32_t> once;          // editor line of the only equation using it, -1 more than one
    std::vector<int32_t> suspectLine;   // > 0 suspect's line, < 0 minus the determining block
    std::vector<int32_t> suspectBlock;
};

template <class Visit>
void ForEachEquation(const TModuleRecord& m, Visit&& visit) {
    // The guard ends the walk after 9,999,999 equations, so a list linked back into itself cannot
    // hang the report.
    std::size_t guard = 0;
    for (const TEquationRecord* e = m.FirstEquation; e && ++guard < 10000000; e = e->Next) visit(*e);
}

// Lists each variable once, in order of first appearance. Without this, x used twice in a single
// equation would be counted by Analyse as used in two.
std::vector<int32_t> DistinctVariables(const TEquationRecord& e) {
    std::vector<int32_t> out;
    ForEachVariableOperand(e.Tokens, [&](int32_t index) {
        for (int32_t seen : out)
            if (seen == index) return;
        out.push_back(index);
    });
    return out;
}

// First notes where each variable is used, then marks suspects. With a positive shortfall the
// marks come from the block numbers, otherwise from equations that have neither a block nor a
// residual.
TDebugMarks Analyse(const TModuleRecord& m, int32_t shortfall) {
    TDebugMarks k;
    const std::size_t n = m.Variables.size();
    k.once.assign(n, 0), k.suspectLine.assign(n, 0), k.suspectBlock.assign(n, 0);
    auto valid = [&](int32_t i) { return i >= 1 && static_cast<std::size_t>(i) < n && m.Variables[static_cast<std::size_t>(i)]; };
    ForEachEquation(m, [&](const TEquationRecord& e) {
        for (int32_t i : DistinctVariables(e))
            if (valid(i)) k.once[static_cast<std::size_t>(i)] = k.once[static_cast<std::size_t>(i)] != 0 ? -1 : e.Line;
    });
    // The first mark wins: a variable already determined or suspected is not marked again, so the
    // order of the passes below decides the result. Variables without a positive SolvePos are left
    // out.
    auto markable = [&](int32_t i) {
        return valid(i) && k.suspectLine[static_cast<std::size_t>(i)] == 0 && m.Variables[static_cast<std::size_t>(i)]->SolvePos > 0;
    };
    auto determined = [&](const TEquationRecord& e) {
        for (int32_t i : DistinctVariables(e))
            if (markable(i)) k.suspectLine[static_cast<std::size_t>(i)] = -e.BlockNumber;
    };
    auto suspects = [&](const TEquationRecord& e) {
        for (int32_t i : DistinctVariables(e))
            if (markable(i)) k.suspectLine[static_cast<std::size_t>(i)] = e.Line, k.suspectBlock[static_cast<std::size_t>(i)] = e.BlockNumber;
    };
    if (shortfall > 0) {
        std::map<int32_t, std::vector<const TEquationRecord*>> byBlock;
        ForEachEquation(m, [&](const TEquationRecord& e) { byBlock[e.BlockNumber].push_back(&e); });
        // Runs through the blocks numbered without a gap from 1, marking the variables of each
        // block's first equation as determined; b ends as the first missing number. With blocks 1,
        // 2, 4 and 5, b becomes 3.
        int32_t b = 1;
        while (byBlock.count(b)) determined(*byBlock[b].front()), ++b;
        // The block just after the gap, 4 in that example, gives the first suspects: those of its
        // variables not determined earlier.
        if (byBlock.count(b + 1))
            for (const TEquationRecord* e : byBlock[b + 1]) suspects(*e);
        // Later blocks are visited in ascending order, as the map sorts them. An equation that
        // uses a suspect makes its unmarked variables suspects too, so the marks spread forward
        // from one equation to the next.
        for (auto it = byBlock.upper_bound(b + 1); it != byBlock.end(); ++it) {
            for (const TEquationRecord* e : it->second) {
                bool usesSuspect = false;
                for (int32_t i : DistinctVariables(*e))
                    if (valid(i) && k.suspectLine[static_cast<std::size_t>(i)] > 0) usesSuspect = true;
                if (usesSuspect) suspects(*e);
            }
        }
    } else {
        ForEachEquation(m, [&](const TEquationRecord& e) {
            if (e.BlockNumber == 0 && e.RawResidual == BlankValue) suspects(e);
        });
    }
    return k;
}

std::string DisplayName(const TVariableRecord& v) {
    std::string name;
    FormatModuleVariableName(v.Name, name);
    return name;
}

template <class Visit>
void ForEachUsed(const TModuleRecord& m, Visit&& visit) {
    // UsedList counts from 1. Both NumUsed and the list's real size bound the loop, and entries
    // without a variable record are skipped.
    for (int32_t u = 1; u <= m.NumUsed && static_cast<std::size_t>(u) < m.UsedList.size(); ++u) {
        const int32_t index = m.UsedList[static_cast<std::size_t>(u)];
        if (const TVariableRecord* v = VariableAt(m, index)) visit(index, *v);
    }
}

// Writes the variables used in one equation only, then the suspects, then the closing hints. line
// is the row on screen; add does not advance it, so raising line without adding anything leaves
// blank rows.
void CountsReport(TDebugReport& r, const TModuleRecord& m, bool french) {
    const int32_t d = EquationShortfall(m);
    const TDebugMarks k = Analyse(m, d);
    int32_t line = 0;
    // Each piece begins with its column. The reference returned is meant for use before the next
    // add, since a further push_back may move the lines.
    auto add = [&](std::vector<TDebugPiece> pieces) -> TDebugLine& {
        r.Lines.push_back({line, std::move(pieces), 0, 0, nullptr, false});
        return r.Lines.back();
    };
    bool first = true;
    ForEachUsed(m, [&](int32_t index, const TVariableRecord& v) {
        const int32_t once = k.once[static_cast<std::size_t>(index)];
        // Drops both unused variables (0) and those in several equations (-1).
        if (once <= 0) return;
        // The headings wait for the first hit, so an empty section prints none.
        if (first) {
            add({{1, LoadMessageText(MsgOnceOnlyVariables), 3}});
            ++line;
            add({{1, LoadMessageText(MsgVariableColumn), 2}, {31, LoadMessageText(MsgLineColumn), 2}});
            ++line;
            first = false;
        }
        TDebugLine& row = add({{2, DisplayName(v), 1}, {32, std::to_string(once), 1}});
        row.Variable = index, row.JumpLine = once;
        ++line;
    });
    ++line;
    bool anySuspect = false;
    ForEachUsed(m, [&](int32_t index, const TVariableRecord& v) {
        const int32_t suspect = k.suspectLine[static_cast<std::size_t>(index)];
        // Negative marks belong to variables already determined by a block and are not listed.
        if (suspect <= 0) return;
        if (!anySuspect) {
            for (const std::string& s : DebugExplanation(d, french)) add({{1, s, 3}}), ++line;
            std::vector<TDebugPiece> titles = {{1, LoadMessageText(MsgVariableColumn), 2}, {31, LoadMessageText(MsgLineColumn), 2}};
            // Without a shortfall, suspects come only from equations with block number 0, so a
            // block column would tell nothing.
            if (d > 0) titles.push_back({41, LoadMessageText(MsgBlockColumn), 2});
            add(titles);
            ++line;
            anySuspect = true;
        }
        std::vector<TDebugPiece> pieces = {{2, DisplayName(v), 1}, {32, std::to_string(suspect), 1}};
        if (d > 0) pieces.push_back({43, std::to_string(k.suspectBlock[static_cast<std::size_t>(index)]), 1});
        TDebugLine& row = add(pieces);
        row.Variable = index, row.JumpLine = suspect;
        ++line;
    });
    // With the last row on 8, line is already 9 and becomes 11, leaving 9 and 10 blank.
    line += 2;
    if (!anySuspect) {
        add({{1, LoadMessageText(MsgNoDebugInformation), 3}});
        return;
    }
    add({{1, LoadMessageText(MsgClickVariableToJump), 3}});
    line += 2;
    if (french) {
        add({{1, LoadMessageText(MsgBlockingOrderHint), 3}});
        return;
    }
    const std::string lead = "The blocking order in the ";
    // The lead is 26 characters long, so the link starts in column 27; "Residuals" takes 9 and the
    // rest of the sentence follows in column 36.
    const int32_t link = 1 + static_cast<int32_t>(lead.size());
    TDebugLine& hint = add({{1, lead, 3}, {link, "Residuals", 4}, {link + 9, " window may also help identify the problem.", 3}});
    hint.ResidualsLink = true;
}

void ConstrainedReport(TDebugReport& r, const TModuleRecord& m) {
    int32_t line = 0;
    auto add = [&](std::vector<TDebugPiece> pieces) -> TDebugLine& {
        r.Lines.push_back({line, std::move(pieces), 0, 0, nullptr, false});
        return r.Lines.back();
    };
    // Uses the variable's own display format, so value and limits read alike.
    auto number = [](Extended value, const TVariableRecord& v) { return CutCopy(FormatNumberStrict(value, v.Format), 30); };
    bool first = true;
    ForEachUsed(m, [&](int32_t index, const TVariableRecord& v) {
        // Lists a variable lying on or beyond a limit. The margin matters only near zero: 5 -
        // 1E-99 rounds back to 5, so a value of 5 needs a limit equal to it or past it.
        if (!(v.Lower >= v.Value - 1E-99L || v.Upper <= v.Value + 1E-99L)) return;
        if (first) {
            add({{21, LoadMessageText(MsgConstrainedVariables), 2}});
            ++line;
            add({{1, LoadMessageText(MsgVariableTitle), 21}, {21, LoadMessageText(MsgValueTitle), 21},
                 {36, LoadMessageText(MsgLowerTitle), 21}, {51, LoadMessageText(MsgUpperTitle), 21}});
            ++line;
            first = false;
        }
        TDebugLine& row = add({{1, DisplayName(v), 1}, {21, number(v.Value, v), 1}, {36, number(v.Lower, v), 1}, {51, number(v.Upper, v), 1}});
        row.Variable = index;
        ++line;
    });
    line += 2;
    // Printed even when no equation follows, unlike the heading for the variables.
    add({{21, LoadMessageText(MsgConstrainedEquations), 2}});
    ++line;
    ForEachEquation(m, [&](const TEquationRecord& e) {
        // The negated comparison also skips a residual that is not a number, since every such
        // comparison is false.
        if (e.Residual == BlankValue || !(std::fabs(e.Residual) > StopCriteria.MaxRelResidual)) return;
        // A copy, because the leading "~" characters are removed for display while the record must
        // keep its text.
        std::string text = e.Text;
        while (!text.empty() && text[0] == '~') text.erase(0, 1);
        TDebugLine& row = add({{1, text, 1}});
        row.Equation = &e;
        ++line;
    });
    line += 2;
    add({{1, LoadMessageText(MsgClickVariableForInfo), 3}});
    ++line;
    add({{1, LoadMessageText(MsgClickEquationToMove), 3}});
}

// Check Units: each equation of the main program whose units disagree, its text and
// on the next line the checker's message; a click on the text moves to the equation.
void UnitsReport(TDebugReport& r) {
    int32_t line = 0;
    auto add = [&](std::vector<TDebugPiece> pieces) -> TDebugLine& {
        r.Lines.push_back({line, std::move(pieces), 0, 0, nullptr, false});
        return r.Lines.back();
    };
    const std::vector<TUnitCheckProblem> problems = CheckMainProgramUnits();
    for (const TUnitCheckProblem& p : problems) {
        // Advancing first leaves row 0 blank: the first problem takes rows 1 and 2, the second 3
        // and 4, and the closing hint comes on 5.
        ++line;
        TDebugLine& row = add({{1, p.Text, 1}});
        row.Equation = p.Equation;
        ++line;
        add({{1, p.Message, 3}});
    }
    ++line;
    if (problems.empty()) {
        add({{1, LoadMessageText(MsgNoUnitProblems), 4}});
        return;
    }
    add({{1, LoadMessageText(MsgClickEquationToMove), 4}});
    ++line;
    add({{1, LoadMessageText(MsgRightClickForVariableInfo), 4}});
}

}  // namespace

// Positive when equations are missing, negative when there are too many. Outside the main module
// the inputs count as known: 10 variables used, 3 inputs and 6 equations give 1.
int32_t EquationShortfall(const TModuleRecord& m) {
    if (&m == MainModule) return m.NumSolve - m.NumEquations;
    return m.NumUsed - m.NumInputs - m.NumEquations;
}

// Each string returned becomes one row in CountsReport. The sign of d picks the wording and its
// absolute value the number shown.
std::vector<std::string> DebugExplanation(int32_t d, bool french) {
    const int32_t n = d < 0 ? -d : d;
    const std::string count = std::to_string(n);
    if (french) {
        if (d > 0) return {"Il manque probablement \xE0 votre probl\xE8me " + count + "\xE9quation(s), utilisant " + " la ou les",
                           "variable(s) suivante(s) :"};
        // The literals are split after \xE9 because a hex escape takes every hex digit that
        // follows; joined up, the next "e" would become part of the character code.
        return {"Votre probl\xE8me contient " + count + " \xE9quation(s) de trop. " +
                    (n == 1 ? "L'\xE9quation suspect\xE9" "e contient la ou les " : "Les \xE9quations suspect\xE9" "es contiennent la ou les  "),
                "variable(s) suivante(s) :"};
    }
    if (d > 0)
        return {"Your problem definition is missing " +
                    (n == 1 ? std::string("one equation that likely involves") : count + " equations that likely involve") + " one or more ",
                "of the following variables."};
    return {"Your problem definition contains " + count + " too many equations.  The extraneous",
            std::string(n == 1 ? "equation likely involves " : "equations likely involve ") + "the following variables."};
}

// Any mode other than dmConstrained and dmUnits gives the counts report. The units report ignores
// module, as it checks the main program, and the captions do not depend on french.
TDebugReport BuildDebugReport(int32_t mode, const TModuleRecord& module, bool french) {
    TDebugReport r;
    if (mode == dmConstrained) {
        r.Caption = "Constrained Variable Information";
        ConstrainedReport(r, module);
    } else if (mode == dmUnits) {
        r.Caption = "Check Units";
        UnitsReport(r);
    } else {
        r.Caption = "Debug";
        CountsReport(r, module, french);
    }
    return r;
}

int32_t FindVariableFromLine(const std::string& text, int32_t line, const std::string& name) {
    // The start of the line (1-based), then one character back.
    int32_t start = 0;
    for (int32_t l = 1, p = 0; l < line && p < static_cast<int32_t>(text.size()); ++p)
        if (text[static_cast<std::size_t>(p)] == '\n') ++l, start = p + 1;
    if (start > 0) --start;
    return SearchTextBuffer(text.data(), static_cast<int32_t>(text.size()), start, 0, name, FindDown | FindWholeWord);
}

}  // namespace qel
