// Base fixture: installs the scripted platform and puts the global state back to a
// fresh program's before every test.
#pragma once
#include <gtest/gtest.h>
#include <string>
#include "support/ScriptedPlatform.h"

namespace qel::test {

class QelTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    platform::ScriptedPlatform platform_;
};

// Puts every global of the model core back to its start value and every hook back to
// the state the program's start-up leaves.
void ResetGlobalState();
// A fresh temporary folder for one test, removed with its contents when the test
// ends (a QelTest) or at the latest when the test program ends.
std::string MakeTempFolder();
// A file's bytes as a string; empty when it cannot be read.
std::string ReadFileText(const std::string& path);
// The folder that holds the test fixtures (tests/data).
std::string TestDataFolder();
// The program folder the tests run in: links to the shipped data files (the build's
// program folder), in a temporary folder of this test program's own.
std::string ProgramDataFolder();
// The build's program folder itself, for what lies beside it (the test libraries).
std::string BuiltProgramFolder();

}  // namespace qel::test
