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
        UnitSettings = savedUnits_;  // a model's $UNITS holds for itself only
        warnings_.clear();
        solveReached_ = false;
        Solve(ReadFileText(folder_ + "/" + model + ".txt"));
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

}  // namespace
}  // namespace qel::test
