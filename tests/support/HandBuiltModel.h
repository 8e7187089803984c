// Equations of the main program built by hand from postfix words, for solver tests
// that must not depend on the compiler.
#pragma once
#include <gtest/gtest.h>
#include <cstdlib>
#include <sstream>
#include <string>
#include <unordered_map>
#include "core/model/EquationRecords.h"
#include "core/base/Handles.h"
#include "core/model/ModelStore.h"
#include "core/model/VariableTable.h"

namespace qel::test {

// UseMainModule has to come first, since Var and Eq go through m_, which is null until then.
// Declare a name with Unknown or Fixed before an equation uses it, because Eq resolves @name
// through names_.
class HandBuiltModel {
public:
    // Starts over on the current main program.
    void UseMainModule() {
        m_ = MainModule;
        // With no tail, the next Eq is stored as the module's FirstEquation instead of being
        // linked behind an earlier one.
        tail_ = nullptr;
        names_.clear();
    }
    int32_t Unknown(const std::string& name, Extended guess = 1) {
        const int32_t index = AddVariable(name);
        names_[name] = index;
        RegisterVariableUse(index, name);
        Var(index).Guess = guess;
        return index;
    }
    // Unlike Unknown, this sets Value and SolvePos -1 instead of a Guess, and does not register a
    // use.
    int32_t Fixed(const std::string& name, Extended value) {
        const int32_t index = AddVariable(name);
        names_[name] = index;
        Var(index).Value = value;
        Var(index).SolvePos = -1;
        return index;
    }
    TVariableRecord& Var(int32_t index) { return *m_->Variables[index]; }
    // at throws for a name not declared here, so a misspelt name cannot add an entry.
    TVariableRecord& Var(const std::string& name) { return Var(names_.at(name)); }
    Extended Value(const std::string& name) { return Var(name).Value; }

    // Postfix words: c<value> constant, @name variable, + - * / ^ = neg, run
    // (TABLERUN#), #<n> any raw word. The equation is chained after the last one.
    TEquationRecord* Eq(const std::string& words, const std::string& text = {}) {
        auto* e = NewRecord<TEquationRecord>();
        e->Text = text;
        std::istringstream in(words);
        std::string w;
        while (in >> w) {
            if (w == "+") e->Tokens.push_back(tkPlus);
            else if (w == "-") e->Tokens.push_back(tkMinus);
            else if (w == "*") e->Tokens.push_back(tkTimes);
            else if (w == "/") e->Tokens.push_back(tkDivide);
            else if (w == "^") e->Tokens.push_back(tkPower);
            else if (w == "=") e->Tokens.push_back(tkEquals);
            else if (w == "neg") e->Tokens.push_back(tkNegate);
            else if (w == "run") e->Tokens.push_back(tkTableRun);
            else if (w[0] == '#') e->Tokens.push_back(std::stoi(w.substr(1)));
            else if (w[0] == 'c') {
                // The number goes to Constants and only a marker to Tokens: with x at index 5, "@x
                // c2 * c6 =" gives tkVariable, 5, tkConstant, tkTimes, tkConstant, tkEquals and
                // Constants {2, 6}. A negative constant is written c-3.
                e->Constants.push_back(std::strtold(w.c_str() + 1, nullptr));
                e->Tokens.push_back(tkConstant);
            } else if (w[0] == '@') {
                const auto found = names_.find(w.substr(1));
                // An undeclared name becomes index 0 and fails the expectation below, yet the
                // equation is still built and chained.
                const int32_t index = found == names_.end() ? 0 : found->second;
                EXPECT_GT(index, 0) << w;
                e->Tokens.push_back(tkVariable);
                e->Tokens.push_back(index);
            } else {
                ADD_FAILURE() << "unknown word " << w;
            }
        }
        (tail_ ? tail_->Next : m_->FirstEquation) = e;
        // Must follow the linking above, which needs the old tail.
        tail_ = e;
        ++m_->NumEquations;
        return e;
    }

    TModuleRecord* m_ = nullptr;
    TEquationRecord* tail_ = nullptr;
    std::unordered_map<std::string, int32_t> names_;
};

}  // namespace qel::test
