// A block whose guesses already hold its equations exactly takes a step of 0, which
// says nothing of whether the equations fix its values there. A singular block (a
// constant field solves every grid with insulated sides; a row that is another's
// multiple) never ends solved without the warning that the solution may not be
// unique, small or large (a large grid takes another factorisation): it ends with the
// warning or with a message; a regular one at the same start ends solved without it.
// Which is which follows from how each is built.
#include <gtest/gtest.h>
#include <string>
#include "support/SolvedTextTest.h"

namespace qel::test {
namespace {

class SingularAtStartTest : public SolvedTextTest {};

// An N x N grid of the array name around its insulated sides (each side's value equal to its
// neighbour's), five- or nine-point, with convection; react adds react*(u - 1) to each
// cell, which makes the block regular. Every cell's guess (1) solves it exactly.
std::string Grid(const std::string& name, int n, bool ninePoint, const std::string& react) {
    std::string text = "N = " + std::to_string(n) + "\r\n";
    text += "DUPLICATE j=1,N\r\n u[0,j] - u[1,j] = 0\r\n u[N+1,j] - u[N,j] = 0\r\nEND\r\n";
    text += "DUPLICATE i=1,N\r\n u[i,0] - u[i,1] = 0\r\n u[i,N+1] - u[i,N] = 0\r\nEND\r\n";
    const std::string diffusion =
        ninePoint ? "(4*(u[i-1,j] + u[i+1,j] + u[i,j-1] + u[i,j+1]) + u[i-1,j-1] + u[i+1,j-1] + u[i-1,j+1] + "
                    "u[i+1,j+1] - 20*u[i,j])/6"
                  : "u[i-1,j] + u[i+1,j] + u[i,j-1] + u[i,j+1] - 4*u[i,j]";
    // Corners enter only the nine-point stencil.
    if (ninePoint)
        text += "u[0,0] = 0.5*(u[1,0] + u[0,1])\r\nu[N+1,0] = 0.5*(u[N,0] + u[N+1,1])\r\n"
                "u[0,N+1] = 0.5*(u[1,N+1] + u[0,N])\r\nu[N+1,N+1] = 0.5*(u[N,N+1] + u[N+1,N])\r\n";
    text += "DUPLICATE i=1,N\r\n DUPLICATE j=1,N\r\n  0.0001*" + diffusion +
            " - 4.5E-5*(u[i+1,j] - u[i-1,j]) + 1E-5*(u[i,j+1] - u[i,j-1])" +
            (react.empty() ? "" : " + " + react + "*(u[i,j] - 1)") + " = 0\r\n END\r\nEND\r\n";
    // Each grid its own array: the values a solve leaves are no other grid's start.
    for (std::size_t at; (at = text.find("u[")) != std::string::npos;) text.replace(at, 1, name);
    return text;
}

TEST_F(SingularAtStartTest, AnExactStartSaysWhetherItsBlockFixesItsValues) {
    const struct {
        std::string name;
        std::string text;
        bool singular;
    } cases[] = {
        {"a row twice", "x + y = 2\r\n2*x + 2*y = 4\r\n", true},
        {"a regular pair", "p + q = 2\r\np - q = 0\r\n", false},
        {"a product and its square", "v*w = 1\r\n(v*w)^2 = 1\r\n", true},
        {"five-point 6", Grid("a", 6, false, ""), true},
        {"five-point 16", Grid("b", 16, false, ""), true},
        {"nine-point 16", Grid("c", 16, true, ""), true},
        {"nine-point 24", Grid("d", 24, true, ""), true},
        {"five-point 16, reacting", Grid("e", 16, false, "0.001"), false},
        {"nine-point 24, reacting", Grid("f", 24, true, "1E-6"), false},
    };
    for (const auto& c : cases) {
        // Guesses of 1 hold every one of them exactly. A block that fails is not asked
        // to go on.
        platform_.answers.assign(1, platform::mrCancel);
        platform_.shownBoxes.clear();
        const TDispatchSummary summary = Solve(c.text);
        const bool solved = summary.Solved && platform_.shownBoxes.empty();
        const bool warned = summary.MessageText.find("Jacobian is singular") != std::string::npos;
        if (c.singular) {
            EXPECT_TRUE(!solved || warned) << c.name << ": " << summary.MessageText;
        } else {
            EXPECT_TRUE(solved) << c.name << ": " << summary.MessageText;
            EXPECT_FALSE(warned) << c.name << ": " << summary.MessageText;
        }
    }
}

}  // namespace
}  // namespace qel::test
