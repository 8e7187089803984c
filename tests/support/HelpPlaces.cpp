/*
 * Looks a help place up in the files themselves: first the page, then the section's id in its
 * text.
 */
#include "support/HelpPlaces.h"

#include <filesystem>
#include "support/QelTest.h"

namespace qel::test {

bool HelpPlaceInstalled(const std::string& place) {
    const std::size_t hash = place.find('#');
    const std::filesystem::path page = std::filesystem::path(ProgramDataFolder()) / "help" / place.substr(0, hash);
    if (place.empty() || hash == 0 || !std::filesystem::is_regular_file(page)) return false;
    // Without a '#' the whole place was the page name, so the page is enough.
    if (hash == std::string::npos) return true;
    return ReadFileText(page.string()).find("id=\"" + place.substr(hash + 1) + "\"") != std::string::npos;
}

}  // namespace qel::test
