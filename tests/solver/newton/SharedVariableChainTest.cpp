// A chain of explicit equations that all share one parameter besides the link to the
// one before, x[i] = a*x[i-1] + 1/(1 + x[i-1]^2), solved from its text in several
// line orders: every x[i] must be the recurrence computed here by plain arithmetic,
// and the equations must be solved in the order of a walk over the lines, pass after
// pass, that solves each equation once the variables it reads are known (computed here
// from the line order alone).
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>
#include "core/model/EquationRecords.h"
#include "solver/newton/SingleUnknownSolver.h"
#include "support/SolvedTextTest.h"

namespace qel::test {
namespace {

constexpr int kLinks = 200;
constexpr long double kA = 0.7L, kX0 = 0.5L;

// Line k of the model: -2 is "a = 0.7", -1 is "x[0] = 0.5", i >= 1 the link giving x[i].
std::string Line(int k) {
    if (k == -2) return "a = 0.7";
    if (k == -1) return "x[0] = 0.5";
    const std::string p = "x[" + std::to_string(k - 1) + "]";
    return "x[" + std::to_string(k) + "] = a*" + p + " + 1/(1 + " + p + "^2)";
}

// The block numbers a walk over the lines gives, pass after pass: -1, -2, ... in the
// order the equations become solvable. The compiler settles the two constant
// assignments when it reads them, without a number; the walk's first pass is the
// compile's, so the links above them wait for the second.
std::vector<int32_t> WalkedBlocks(const std::vector<int>& lines) {
    std::vector<int32_t> blocks(lines.size(), 0);
    bool aKnown = false;
    std::vector<bool> xKnown(kLinks + 1, false);
    int32_t counter = 0;
    for (bool progress = true; progress;) {
        progress = false;
        for (std::size_t j = 0; j < lines.size(); ++j) {
            const int k = lines[j];
            if (blocks[j] != 0) continue;
            const bool ready = k < 0 || (aKnown && xKnown[static_cast<std::size_t>(k - 1)]);
            if (!ready) continue;
            blocks[j] = k < 0 ? ShortcutBlockNumber : --counter;
            if (k == -2) aKnown = true;
            else xKnown[static_cast<std::size_t>(std::max(k, 0))] = true;
            progress = true;
        }
    }
    return blocks;
}

class SharedVariableChainTest : public SolvedTextTest {};

TEST_F(SharedVariableChainTest, EveryLineOrderGivesTheRecurrenceInTheWalksOrder) {
    std::vector<int> forward;
    for (int k = 1; k <= kLinks; ++k) forward.push_back(k);
    std::vector<int> shuffled = forward;
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(86));
    std::vector<int> backward(forward.rbegin(), forward.rend());
    auto with = [](std::vector<int> chain, bool sharedFirst) {
        chain.insert(sharedFirst ? chain.begin() : chain.end(), {-2, -1});
        return chain;
    };
    // Parameter in the middle: the links before it wait for it.
    std::vector<int> middle = forward;
    middle.insert(middle.begin() + kLinks / 2, {-1, -2});
    const struct {
        const char* name;
        std::vector<int> lines;
    } orders[] = {
        {"parameters first", with(forward, true)},
        // A compile at the same clock tick as the last one numbers its equations anew.
        {"parameters first, solved again", with(forward, true)},
        {"parameters last", with(forward, false)},
        {"back to front", with(backward, false)},
        {"shuffled", with(shuffled, false)},
        {"parameters in the middle", middle},
    };

    std::vector<long double> expected(kLinks + 1, kX0);
    for (int i = 1; i <= kLinks; ++i) {
        const long double p = expected[static_cast<std::size_t>(i - 1)];
        expected[static_cast<std::size_t>(i)] = kA * p + 1 / (1 + p * p);
    }
    for (const auto& order : orders) {
        std::string text;
        for (int k : order.lines) text += Line(k) + "\r\n";
        Solve(text);
        ASSERT_EQ(ErrorCode, 0) << order.name;
        for (int i = 0; i <= kLinks; ++i) {
            const long double x = ValueOf("x[" + std::to_string(i) + "]");
            ASSERT_NEAR(static_cast<double>(x), static_cast<double>(expected[static_cast<std::size_t>(i)]), 1e-15)
                << order.name << ", x[" << i << "]";
        }
        std::vector<int32_t> blocks;
        for (TEquationRecord* e = MainModule->FirstEquation; e; e = e->Next) blocks.push_back(e->BlockNumber);
        EXPECT_EQ(blocks, WalkedBlocks(order.lines)) << order.name;
        EXPECT_EQ(MainModule->NumSolve, 0) << order.name;
    }
}

}  // namespace
}  // namespace qel::test
