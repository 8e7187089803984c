// Engineering models whose roots were computed apart (tests/data/roots; the roots in
// references.tsv come from tools/roots/make_references.py, mpmath at 50 digits). Each
// model, solved as an unattended Solve, ends at its root within the tolerance, or
// fails with a message; a status 0 at any other point is the fault this catches. The
// files of one model (MODEL.txt and its twins MODEL.*.txt, written in other units, with
// the lines reordered or after an unrelated block) must end alike. The faults today's
// solver still has are listed in known-faults.tsv: a listed fault must still occur and
// every fault must be listed, so the list shrinks as the solver is mended.
#include <gtest/gtest.h>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>
#include "support/SolvedTextTest.h"

namespace qel::test {
namespace {

struct TReferenceValue {
    std::string name;
    long double root = 0;
    long double tolerance = 0;
};

// What references.tsv says of one model file.
struct TReferences {
    bool noRoot = false;    // no root within the bounds: the solve must fail
    std::string held;       // then the variable a bound holds, which the failure must name
    bool singular = false;  // the Jacobian is singular at the root: a point off it may come with a warning
    std::map<int, std::vector<TReferenceValue>> roots;  // by set
};

std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::istringstream in(line);
    for (std::string field; std::getline(in, field, '\t');) fields.push_back(field);
    return fields;
}

std::map<std::string, TReferences> ReadReferences(const std::string& path) {
    std::map<std::string, TReferences> references;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#' || line.rfind("model\t", 0) == 0) continue;
        const std::vector<std::string> f = Fields(line);
        if (f.size() < 5) continue;
        TReferences& r = references[f[0]];
        if (f[3] == "none") {
            r.noRoot = true;
            if (f[2] != "-") r.held = f[2];
        }
        else if (f[3] == "singular") r.singular = true;
        else if (f[2] != "-")
            r.roots[std::atoi(f[1].c_str())].push_back({f[2], std::strtold(f[3].c_str(), nullptr),
                                                        std::strtold(f[4].c_str(), nullptr)});
    }
    return references;
}

// "MODEL<TAB>fault" lines: the faults today's solver is known to have.
std::set<std::string> ReadKnownFaults(const std::string& path) {
    std::set<std::string> faults;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        const std::vector<std::string> f = Fields(line);
        if (f.size() >= 2) faults.insert(f[0] + ": " + f[1]);
    }
    return faults;
}

// The word stands in the text, not as part of a longer name.
bool NamesWord(const std::string& text, const std::string& word) {
    const auto isNamePart = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
        const std::size_t end = at + word.size();
        if ((at == 0 || !isNamePart(text[at - 1])) && (end == text.size() || !isNamePart(text[end]))) return true;
    }
    return false;
}

std::string Number(long double x) {
    char text[48];
    std::snprintf(text, sizeof text, "%.10Lg", x);
    return text;
}

// How one file's solve ended: at which root (set), or failed with a message; or the
// fault, with what shows it.
struct TOutcome {
    // "root N", "failed", or a fault: "wrong point", "failed without a message", "failed
    // without naming the bound", "not solved"
    std::string ending;
    std::string detail;
    bool Fault() const { return ending.rfind("root", 0) != 0 && ending != "failed"; }
};

class RootCorpusTest : public SolvedTextTest {
protected:
    void SetUp() override {
        SolvedTextTest::SetUp();
        folder_ = TestDataFolder() + "/roots";
        // The models read their guesses and bounds with $INCLUDE NAME.var, found beside them.
        startFolder_ = std::filesystem::current_path();
        std::filesystem::current_path(folder_);
        AutomationRun = 1;  // as qelsolve: errors stay in ErrorCode, nobody is asked
        CompileHooks.UnattendedWarning = [this](const std::string& text) { warnings_.push_back(text); };
        // A model that stops in its compile never reaches the solve: a fault of the model file.
        dispatch_ = CompileHooks.SolveDispatcher;
        CompileHooks.SolveDispatcher = [this](TCompileIntent intent) {
            solveReached_ = true;
            dispatch_(intent);
        };
    }
    void TearDown() override {
        CompileHooks.SolveDispatcher = dispatch_;
        CompileHooks.UnattendedWarning.Reset();
        std::filesystem::current_path(startFolder_);
        SolvedTextTest::TearDown();
    }

    TOutcome SolveFile(const std::string& model, const TReferences& references) {
        return SolveText(ReadFileText(folder_ + "/" + model + ".txt"), references);
    }
    TOutcome SolveText(const std::string& text, const TReferences& references) {
        UnitSettings = savedUnits_;  // a model's $UNITS holds for itself only
        warnings_.clear();
        solveReached_ = false;
        Solve(text);
        if (!solveReached_) return {"not solved", "the compile stopped: " + ErrorBoxText(ErrorCode)};
        if (ErrorCode > 0) {
            const std::string message = ErrorBoxText(ErrorCode);
            if (message.empty()) return {"failed without a message", "error " + std::to_string(ErrorCode)};
            if (!references.held.empty() && !(NamesWord(message, references.held) && NamesWord(message, "bound")))
                return {"failed without naming the bound", message.substr(0, message.find('\n'))};
            return {"failed", message.substr(0, message.find('\n'))};
        }
        if (ErrorCode < 0) warnings_.push_back(ErrorBoxText(ErrorCode));
        if (references.noRoot) return {"wrong point", "status 0 where no root lies within the bounds"};
        // The root the point matches, else the nearest one (by its worst deviation in tolerances).
        std::string nearest;
        long double nearestWorst = INFINITY;
        for (const auto& [set, values] : references.roots) {
            long double worst = 0;
            std::string where;
            for (const TReferenceValue& v : values) {
                TVariableRecord* record = Var(v.name);
                if (!record) return {"not solved", "the model has no variable " + v.name};
                const long double off = std::fabs(record->Value - v.root) / v.tolerance;
                if (!(off <= worst)) {
                    worst = off;
                    where = v.name + " = " + Number(record->Value) + " where the root is " + Number(v.root) +
                            " (tolerance " + Number(v.tolerance) + ")";
                }
            }
            if (worst <= 1) return {"root " + std::to_string(set), ""};
            if (!(worst >= nearestWorst)) {
                nearestWorst = worst;
                nearest = where;
            }
        }
        // At a singular root a point off it is no fault when a warning says so.
        if (references.singular && !warnings_.empty()) return {"root 1", "with the warning " + warnings_.front()};
        return {"wrong point", "status 0 with " + nearest};
    }

    std::string folder_;
    std::filesystem::path startFolder_;
    std::vector<std::string> warnings_;
    std::function<void(TCompileIntent)> dispatch_;
    bool solveReached_ = false;
};

TEST_F(RootCorpusTest, EveryModelSolvesToItsReferenceOrFailsWithAMessageAndItsFilesAgree) {
    const std::map<std::string, TReferences> references = ReadReferences(folder_ + "/references.tsv");
    const std::set<std::string> known = ReadKnownFaults(folder_ + "/known-faults.tsv");
    ASSERT_GE(references.size(), 80u);
    std::vector<std::string> models;
    for (const auto& entry : std::filesystem::directory_iterator(folder_))
        if (entry.path().extension() == ".txt") models.push_back(entry.path().stem().string());
    std::sort(models.begin(), models.end());
    for (const std::string& model : models) EXPECT_TRUE(references.count(model)) << model << " has no references";

    std::map<std::string, std::string> faults;  // "MODEL: fault" -> what shows it
    std::map<std::string, std::map<std::string, std::string>> groups;  // group -> file -> ending
    for (const auto& [model, reference] : references) {
        const TOutcome outcome = SolveFile(model, reference);
        if (outcome.Fault()) faults[model + ": " + outcome.ending] = outcome.detail;
        groups[model.substr(0, model.find('.'))][model] = outcome.ending;
    }
    for (const auto& [group, endings] : groups) {
        std::set<std::string> distinct;
        std::string all;
        for (const auto& [file, ending] : endings) {
            distinct.insert(ending);
            all += (all.empty() ? "" : ", ") + file + ": " + ending;
        }
        if (distinct.size() > 1) faults[group + ": files differ"] = all;
    }
    for (const auto& [fault, detail] : faults)
        EXPECT_TRUE(known.count(fault)) << fault << ": " << detail;
    for (const std::string& fault : known)
        EXPECT_TRUE(faults.count(fault)) << fault << " no longer occurs: take it off known-faults.tsv";
}

// The corpus's models from other guesses and in other forms: each variable with a
// reference root guessed at 0.5, 2 and 10 times that root and at 0, and each equation
// as written, with every term moved to its left side, and with a quotient multiplied
// out. A model must end at one of its roots or fail with a message: a status 0 anywhere
// else is the fault this catches. (How many solve depends on the guesses; none may
// pass for solved off its roots.)
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    for (const char c : text) {
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else if (c != '\r') {
            line += c;
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

// The top-level positions of ch in text (outside parentheses and brackets).
std::vector<std::size_t> TopLevel(const std::string& text, const std::string& chars) {
    std::vector<std::size_t> at;
    int depth = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '(' || c == '[') ++depth;
        if (c == ')' || c == ']') --depth;
        if (depth == 0 && chars.find(c) != std::string::npos) at.push_back(i);
    }
    return at;
}

// A line that is one plain equation "L = R" (no comment, unit, directive, keyword or
// second statement): its two sides.
bool PlainEquation(const std::string& line, std::string& left, std::string& right) {
    if (line.find_first_of("{}\"$;:") != std::string::npos) return false;
    std::string upper;
    for (const char c : line) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (const char* word : {"DUPLICATE", "END", "CALL", "FUNCTION", "PROCEDURE", "MODULE", "IF", "SUM(", "PRODUCT(",
                             "INTEGRAL", "<", ">"})
        if (upper.find(word) != std::string::npos) return false;
    const std::vector<std::size_t> equals = TopLevel(line, "=");
    if (equals.size() != 1) return false;
    left = line.substr(0, equals[0]);
    right = line.substr(equals[0] + 1);
    return left.find_first_not_of(' ') != std::string::npos && right.find_first_not_of(' ') != std::string::npos;
}

// "N/D" at the top level of side, with no sum and nothing multiplied or divided after
// D: its numerator and divisor.
bool TopLevelQuotient(const std::string& side, std::string& numerator, std::string& divisor) {
    const std::size_t first = side.find_first_not_of(' ');
    for (const std::size_t at : TopLevel(side, "+-"))
        if (at != first && side[at - 1] != 'E' && side[at - 1] != 'e') return false;
    if (first != std::string::npos && side[first] == '-') return false;
    const std::vector<std::size_t> divides = TopLevel(side, "/");
    if (divides.empty()) return false;
    const std::size_t at = divides.back();
    for (const std::size_t after : TopLevel(side, "*/"))
        if (after > at) return false;
    numerator = side.substr(0, at);
    divisor = side.substr(at + 1);
    return true;
}

// The model's text in a form: 0 as written, 1 every term on the left, 2 a quotient
// on either side multiplied out.
std::string InForm(const std::string& text, int form) {
    std::string out;
    for (const std::string& line : Lines(text)) {
        std::string left, right, numerator, divisor;
        std::string written = line;
        if (form != 0 && PlainEquation(line, left, right)) {
            if (form == 1)
                written = "(" + left + ") - (" + right + ") = 0";
            else if (TopLevelQuotient(right, numerator, divisor))
                written = "(" + left + ")*(" + divisor + ") = " + numerator;
            else if (TopLevelQuotient(left, numerator, divisor))
                written = numerator + " = (" + right + ")*(" + divisor + ")";
        }
        out += written + "\r\n";
    }
    return out;
}

std::string Digits(long double x) {
    char text[48];
    std::snprintf(text, sizeof text, "%.19Lg", x);
    return text;
}

// The values of the variables with references, "name=value" with tabs between: what
// tools/roots/other_roots.py checks for a root of the model's equations.
std::string PointOf(const TReferences& references, const std::function<TVariableRecord*(const std::string&)>& var) {
    std::string point;
    if (references.roots.empty()) return point;
    for (const TReferenceValue& v : references.roots.begin()->second)
        if (const TVariableRecord* record = var(v.name)) point += "\t" + v.name + "=" + Digits(record->Value);
    return point;
}

TEST_F(RootCorpusTest, EveryModelFromOtherGuessesAndFormsEndsAtARootOrFails) {
    // The references' roots, and other roots of the same equations that these starts
    // reach (tools/roots/other_roots.py found each with mpmath from the point a solve
    // ended at, and lists how).
    // Sets from 201 on are roots only of the form with its quotients multiplied out.
    std::map<std::string, TReferences> references = ReadReferences(folder_ + "/references.tsv");
    std::map<std::string, TReferences> multipliedOut;
    for (const auto& [model, other] : ReadReferences(folder_ + "/other-roots.tsv"))
        for (const auto& [set, values] : other.roots) (set >= 201 ? multipliedOut : references)[model].roots[set] = values;
    // "MODEL<TAB>guesses xF<TAB>why": starts known to end off every root without a word.
    std::set<std::string> known;
    for (const std::string& line : Lines(ReadFileText(folder_ + "/known-faults-other-guesses.tsv"))) {
        const std::vector<std::string> f = Fields(line);
        if (f.size() >= 2 && !f[0].empty() && f[0][0] != '#') known.insert(f[0] + ", " + f[1]);
    }
    std::set<std::string> knownMet;
    const char* dump = std::getenv("QEL_OTHER_POINTS");  // where to write the points off every listed root
    const std::string scratch = MakeTempFolder();
    std::map<std::string, std::string> faults;
    int solved = 0;
    for (const auto& [model, reference] : references) {
        if (reference.roots.empty() || reference.roots.begin()->second.empty()) continue;
        const std::string text = ReadFileText(folder_ + "/" + model + ".txt");
        const std::string varName = model + ".var";
        const std::string include = "$INCLUDE " + varName;
        const std::size_t includeAt = text.find(include);
        if (includeAt == std::string::npos) continue;
        // The .var file's lines by variable: guesses replaced, bounds kept.
        std::map<std::string, std::vector<std::string>> varLines;
        std::vector<std::string> order;
        for (const std::string& line : Lines(ReadFileText(folder_ + "/" + varName))) {
            const std::vector<std::string> f = Fields(line);
            if (f.size() < 4) continue;
            varLines[f[0]] = f;
            order.push_back(f[0]);
        }
        for (const long double factor : {0.5L, 2.0L, 10.0L, 0.0L}) {
            std::string var;
            for (const std::string& name : order) {
                std::vector<std::string> f = varLines[name];
                for (const TReferenceValue& v : reference.roots.begin()->second)
                    if (v.name == name) f[1] = Digits(v.root * factor);
                for (std::size_t k = 0; k < f.size(); ++k) var += f[k] + (k + 1 < f.size() ? "\t" : "\r\n");
            }
            const std::string varPath = scratch + "/guesses.var";
            std::ofstream(varPath, std::ios::binary) << var;
            std::string moved = text;
            moved.replace(includeAt, include.size(), "$INCLUDE " + varPath);
            for (int form = 0; form < 3; ++form) {
                TReferences forForm = reference;
                if (form == 2 && multipliedOut.count(model))
                    for (const auto& [set, values] : multipliedOut.at(model).roots) forForm.roots[set] = values;
                const TOutcome outcome = SolveText(InForm(moved, form), forForm);
                solved += outcome.ending.rfind("root", 0) == 0 ? 1 : 0;
                const std::string start = model + ", guesses x" + Digits(factor);
                if (outcome.Fault() && known.count(start)) {
                    knownMet.insert(start);
                } else if (outcome.Fault() && outcome.ending != "not solved") {
                    faults[start + ", form " + std::to_string(form)] = outcome.ending + ": " + outcome.detail;
                }
                if (dump && outcome.ending == "wrong point")
                    std::ofstream(dump, std::ios::app)
                        << model << "\t" << form << PointOf(reference, [this](const std::string& n) { return Var(n); })
                        << "\n";
            }
        }
    }
    for (const auto& [what, detail] : faults) ADD_FAILURE() << what << ": " << detail;
    for (const std::string& start : known)
        EXPECT_TRUE(knownMet.count(start)) << start << " no longer ends off its roots: take it off the list";
    EXPECT_GT(solved, 0);
}

}  // namespace
}  // namespace qel::test
