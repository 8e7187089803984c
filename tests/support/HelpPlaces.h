// Whether a place of the program's help is installed, for tests of what a window opens.
#pragma once
#include <string>

namespace qel::test {

// "page.html" or "page.html#section": the page in the help folder of the program
// folder the tests run in and, with a section, an element of the page with that id.
bool HelpPlaceInstalled(const std::string& place);

}  // namespace qel::test
