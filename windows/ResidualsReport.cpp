/*
 * Turns the equations held in ModuleList into report lines made of text pieces with columns.
 * BuildResidualReport passes one running line number through AddModuleReport, module by module
 * with the main program last; there RowOrder sorts the equations and MarkedText marks the
 * variables in each text. The block that finds a variable is the first one met, so marking has to
 * follow the sorted order. Lines hold plain pointers to equation records, so a report must not be
 * used after its model is gone. Copying reads the model again, while Find and EquationOnLine work
 * on a finished report.
 */
#include "windows/ResidualsReport.h"

#include <cmath>
#include <algorithm>
#include <utility>
#include "core/base/Types.h"
#include "core/compiler/CharacterSets.h"
#include "core/errors/ErrorState.h"
#include "core/model/EquationRecords.h"
#include "core/model/ModelStore.h"
#include "core/model/VariableTable.h"
#include "core/text/TextCase.h"
#include "core/text/TextNumbers.h"
#include "solver/newton/SingleUnknownSolver.h"
#include "windows/ElementReferences.h"

namespace qel {

namespace {

// Means that no block has marked the variable yet. A block with this very number would leave its
// variables open to later blocks.
constexpr int32_t kNotMarked = 32766;
constexpr int16_t kTableInputSolvePos = -2;
constexpr TNumberFormat kScreenResidual{FormatExponential, 3};
constexpr TNumberFormat kCopiedResidual{FormatExponential, 4};

// The test is made as a double, so a value beyond the range of double also counts as not computed
// and shows as asterisks.
bool Computed(Extended value) { return std::isfinite(static_cast<double>(value)) && value != BlankValue; }

std::string WithoutTildes(std::string text) {
    std::size_t n = 0;
    while (n < text.size() && text[n] == '~') ++n;
    return text.substr(n);
}

// "@3\" (a per-call module reference) becomes the module's name and "\".
std::string ReplaceModuleReferences(std::string text) {
    // The limit ends the loop even if a module's name brings a new reference into the text.
    for (int guard = 0; guard < 100; ++guard) {
        const std::size_t at = text.find('@');
        if (at == std::string::npos) break;
        std::size_t p = at + 1;
        while (p < text.size() && text[p] >= '0' && text[p] <= '9') ++p;
        // A number that does not read (none, or too long for a module) stops the replacement.
        if (p == at + 1 || p - at > 6 || p >= text.size() || text[p] != '\\') break;
        // At most five digits reach this point, so the conversion cannot overflow.
        const std::size_t number = std::stoul(text.substr(at + 1, p - at - 1));
        if (number >= ModuleList.size() || !ModuleList[number]) break;
        text.replace(at, p - at, ModuleList[number]->Name);
    }
    return text;
}

// A mark stands between words like a delimiter.
bool EndsWord(char c) { return c == ResidualBoldMark || c == ResidualRedMark || IsDelimiter(c); }

// Wraps every whole-word occurrence of name (case ignored) in the mark.
void MarkName(std::string& text, const std::string& name, char mark) {
    // An empty name would be found at every position.
    if (name.empty()) return;
    const std::string upperName = UpperCaseAscii(name);
    std::size_t from = 0;
    for (;;) {
        // Made anew in each pass, because the inserted marks shift the positions.
        const std::string upper = UpperCaseAscii(text);
        const std::size_t at = upper.find(upperName, from);
        if (at == std::string::npos) return;
        const std::size_t end = at + name.size();
        const bool before = at == 0 || EndsWord(text[at - 1]);
        const bool after = end >= text.size() || EndsWord(text[end]);
        if (before && after) {
            // The closing mark goes in first, so that the opening position still holds. With a
            // one-letter name at 4, the marks end up at 4 and 6 and the search goes on at 7.
            text.insert(end, 1, mark);
            text.insert(at, 1, mark);
            from = end + 2;
        } else {
            from = at + 1;
        }
    }
}

// Wraps name wherever it stands in text: a plain name as a whole word, an array
// element also where index expressions spell its subscripts (T[N+1] for T[4]).
void MarkVariable(std::string& text, const TModuleRecord& m, const std::string& name, char mark) {
    if (name.find('[') == std::string::npos) {
        MarkName(text, name, mark);
        return;
    }
    const auto valueOf = [&m](const std::string& upperName) -> std::optional<Extended> {
        for (const TVariableRecord* v : m.Variables)
            if (v && v->UpperName == upperName) return v->Value;
        return std::nullopt;
    };
    const std::vector<TTextSpan> spans = FindElementReferences(text, name, valueOf, EndsWord);
    // From the last span to the first: with the spans in text order, an insertion then leaves the
    // earlier start positions valid.
    for (auto span = spans.rbegin(); span != spans.rend(); ++span) {
        text.insert(span->Start + span->Length, 1, mark);
        text.insert(span->Start, 1, mark);
    }
}

// The rows of a module in report order: settled equations, single-unknown equations
// by their negative block numbers (-1, -2, ...), block 0, then blocks 1 to n. Every
// equation is listed once, also one whose number lies outside these runs (an
// equation solved while the text was compiled counts on from an earlier compile).
std::vector<const TEquationRecord*> RowOrder(const TModuleRecord& m) {
    std::vector<const TEquationRecord*> all;
    std::size_t guard = 0;
    // The guard ends the walk if the list is linked in a circle.
    for (const TEquationRecord* e = m.FirstEquation; e && ++guard < 10000000; e = e->Next) all.push_back(e);
    // Blocks 2, -2, 0, -1 and 1 come out as -1, -2, 0, 1, 2. The shortcut number is tested before
    // the sign, so it leads whatever its value is.
    auto rank = [](int32_t b) {
        if (b == ShortcutBlockNumber) return std::make_pair(0, 0);
        if (b < 0) return std::make_pair(1, -b);
        return std::make_pair(2, b);
    };
    // The stable sort keeps the equations of one block in their list order.
    std::stable_sort(all.begin(), all.end(), [&](const TEquationRecord* a, const TEquationRecord* b) {
        return rank(a->BlockNumber) < rank(b->BlockNumber);
    });
    return all;
}

// Made anew for each module, because variable indices count within a module.
struct TMarking {
    std::vector<int32_t> residualBlock;  // by variable index: the block that marked it first
};

// Relies on being called in report order with the same marks object for all rows of a module,
// since each call records which block has claimed a variable.
std::string MarkedText(const TModuleRecord& m, const TEquationRecord& e, TMarking& marks, bool& redUsed) {
    std::string text = WithoutTildes(e.Text);
    if (e.PartKind == 1) text = "(i)  " + text;
    else if (m.ComplexMode) text = "(r)  " + text;
    // Done before the marking, so that names are looked for in the text as it will be shown.
    text = ReplaceModuleReferences(text);
    const int32_t block = e.BlockNumber;
    std::vector<int32_t> seen;
    // MarkVariable already wraps each occurrence in the text. A second call for the same variable
    // would add a second pair of marks, and as marks toggle, the bold would cancel itself.
    ForEachVariableOperand(e.Tokens, [&](int32_t index) {
        for (int32_t s : seen)
            if (s == index) return;
        seen.push_back(index);
        const TVariableRecord* v = VariableAt(m, index);
        if (!v || static_cast<std::size_t>(index) >= marks.residualBlock.size()) return;
        // A table run's input is given by its cell: no block finds it.
        if (v->SolvePos == kTableInputSolvePos) return;
        int32_t& rb = marks.residualBlock[static_cast<std::size_t>(index)];
        // Red does not depend on the block and claims nothing in marks, so an integration variable
        // is red in each equation that holds it.
        if (v->SolvePos == -3) {
            MarkVariable(text, m, v->Name, ResidualRedMark);
            redUsed = true;
        } else if (rb == kNotMarked || rb == block) {
            // The first block in report order that holds the variable finds it.
            MarkVariable(text, m, v->Name, ResidualBoldMark);
            // A variable first met in block 1 stays bold in the other equations of block 1, but is
            // plain in block 2, where the stored 1 differs from 2.
            rb = block;
        }
    });
    return WithoutTildes(text);
}

// On entry line is the header's line; on return it lies two below the last row, which leaves a
// blank line before the next module's header.
void AddModuleReport(TResidualReport& r, int32_t moduleIndex, int32_t origin, int32_t& line) {
    const TModuleRecord& m = *ModuleList[static_cast<std::size_t>(moduleIndex)];
    const std::vector<const TEquationRecord*> rows = RowOrder(m);
    bool addedBlock = false;
    // The equations numbered zero or below are all shown as block 0, so together they add one
    // block to the count.
    for (const TEquationRecord* e : rows) addedBlock = addedBlock || e->BlockNumber <= 0;
    std::string ending;
    if (moduleIndex > 0) ending = " in Module " + m.Name + ".";
    else if (ModuleList.size() <= 1) ending = ".";
    else ending = " in the Main program.";
    r.Lines.push_back({line, {{origin, ResidualsHeader(static_cast<int32_t>(rows.size()), m.BlockCount, addedBlock, ending), 3}}, nullptr, {}});
    ++line;
    r.Lines.push_back({line,
                       {{origin, "Blk", 2}, {origin + 6, "Rel. Res.", 2}, {origin + 20, "Abs. Res.", 2}, {origin + 34, "Equation", 2}},
                       nullptr,
                       {}});
    TMarking marks;
    marks.residualBlock.assign(m.Variables.size(), kNotMarked);
    for (const TEquationRecord* e : rows) {
        ++line;
        TResidualLine row;
        row.Line = line;
        row.Equation = e;
        // Negative numbers serve the order of the rows; the reader sees 0.
        row.Pieces.push_back({origin + 1, std::to_string(e->BlockNumber < 0 ? 0 : e->BlockNumber), 1});
        row.Pieces.push_back({origin + 6, Computed(e->Residual) ? FormatNumberStrict(std::fabs(e->Residual), kScreenResidual) : "*****", 1});
        if (Computed(e->RawResidual)) {
            // The minus is a piece of its own one column to the left, so that the digits of
            // positive and negative values start in the same column.
            if (e->RawResidual < 0) row.Pieces.push_back({origin + 19, "-", 1});
            row.Pieces.push_back({origin + 20, FormatNumberStrict(std::fabs(e->RawResidual), kScreenResidual), 1});
        } else {
            row.Pieces.push_back({origin + 20, "*****", 1});
        }
        std::string text = MarkedText(m, *e, marks, r.RedUsed);
        row.Pieces.push_back({origin + 34, text, 0});
        // The searched text keeps its marks, and EndsWord accepts them as the edge of a word.
        row.SearchText = text;
        // The marks are counted too, although they are not drawn, so the width can come out a
        // little larger than needed.
        r.WidthChars = std::max<int32_t>(r.WidthChars, origin + 34 + static_cast<int32_t>(text.size()) + 1);
        r.Lines.push_back(std::move(row));
    }
    line += 2;
    // The main program comes last, so by now RedUsed also covers the modules before it.
    if (moduleIndex == 0) {
        r.Lines.push_back({line, {{origin, LoadMessageText(MsgBoldFindsBlockVariables), 4}}, nullptr, {}});
        if (r.RedUsed) {
            ++line;
            r.Lines.push_back({line, {{origin, LoadMessageText(MsgRedIntegrationVariables), 2}}, nullptr, {}});
        }
    }
}

}  // namespace

// With 3 equations, 1 block and addedBlock set, the text speaks of 3 equations in 2 blocks.
std::string ResidualsHeader(int32_t equations, int32_t blocks, bool addedBlock, const std::string& ending) {
    const int32_t shownBlocks = blocks + (addedBlock ? 1 : 0);
    // The word agrees with the number shown, and the full stop follows it.
    const std::string blockWord = shownBlocks == 1 ? "block" : "blocks";
    if (equations == 1)
        return "There is a total of 1 equation in " + std::to_string(shownBlocks) + " " + blockWord + ending;
    return "There are a total of " + std::to_string(equations) + " equations in " + std::to_string(shownBlocks) + " " +
           blockWord + ending;
}

TResidualReport BuildResidualReport(int32_t origin) {
    TResidualReport r;
    r.WidthChars = origin + 50;
    int32_t line = -1;
    ++line;
    for (std::size_t m = 1; m < ModuleList.size(); ++m) {
        const TModuleRecord* module = ModuleList[m];
        // Libraries, unused modules and instanced ones get no section.
        if (module && !module->IsLibrary && module->IsUsed && !module->IsInstanced)
            AddModuleReport(r, static_cast<int32_t>(m), origin, line);
    }
    if (!ModuleList.empty() && ModuleList[0]) AddModuleReport(r, 0, origin, line);
    r.LastLine = line;
    return r;
}

// Goes through ModuleList from its start, so the main program comes first here, and it passes over
// null entries only. The equation text is copied as stored, without prefixes or marks.
std::string ResidualsCopyText() {
    std::string text;
    // The relative residual is copied as a magnitude, the absolute one with its sign.
    auto number = [](Extended v, bool magnitude) {
        if (!Computed(v)) return std::string("*****");
        return FormatNumberStrict(magnitude ? std::fabs(v) : v, kCopiedResidual);
    };
    for (const TModuleRecord* m : ModuleList) {
        if (!m) continue;
        for (const TEquationRecord* e : RowOrder(*m)) {
            text += std::to_string(e->BlockNumber < 0 ? 0 : e->BlockNumber) + " \t" + number(e->Residual, true) + " \t" +
                    number(e->RawResidual, false) + " \t" + e->Text + "\r\n";
        }
    }
    return text;
}

const TEquationRecord* EquationOnLine(const TResidualReport& report, int32_t line) {
    for (const TResidualLine& l : report.Lines)
        if (l.Line == line) return l.Equation;
    return nullptr;
}

int32_t FindInResiduals(const TResidualReport& report, const std::string& text, int32_t afterLine, bool wholeWord,
                        bool matchCase) {
    if (text.empty()) return 0;
    const std::string wanted = matchCase ? text : UpperCaseAscii(text);
    for (const TResidualLine& l : report.Lines) {
        // Headings and legends have no search text and are passed over. Giving the last hit as
        // afterLine continues below it.
        if (l.Line <= afterLine || l.SearchText.empty()) continue;
        const std::string hay = matchCase ? l.SearchText : UpperCaseAscii(l.SearchText);
        // Moves on by one character, so that an occurrence failing the whole-word test does not
        // hide a later one overlapping it.
        for (std::size_t at = hay.find(wanted); at != std::string::npos; at = hay.find(wanted, at + 1)) {
            if (!wholeWord) return l.Line;
            const std::size_t end = at + wanted.size();
            const bool before = at == 0 || EndsWord(hay[at - 1]);
            const bool after = end >= hay.size() || EndsWord(hay[end]);
            if (before && after) return l.Line;
        }
    }
    return 0;
}

// Each mark toggles its own state, so bold and red can overlap. A bold mark, X, a bold mark and
// "=2" give a bold run "X" and a plain run "=2".
std::vector<TMarkedRun> SplitResidualMarks(const std::string& text) {
    std::vector<TMarkedRun> runs;
    TMarkedRun run;
    for (char c : text) {
        if (c != ResidualBoldMark && c != ResidualRedMark) {
            run.Text += c;
            continue;
        }
        // Marks standing side by side, or at the start, leave no empty run.
        if (!run.Text.empty()) runs.push_back(run);
        run.Text.clear();
        if (c == ResidualBoldMark) run.Bold = !run.Bold;
        else run.Red = !run.Red;
    }
    if (!run.Text.empty()) runs.push_back(run);
    return runs;
}

}  // namespace qel
