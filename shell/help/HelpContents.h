// The help pages as the program's own help window finds its way through them, apart
// from any widget: the path of a page, and the index of the pages' titles and
// of their headings that carry an anchor, searched by a part of a title.
#pragma once
#include <string>
#include <vector>

namespace qel {

// One entry of the index: a page's title, or a heading of a page with its anchor.
struct HelpIndexEntry {
    std::string Title;  // as the page writes it, entities read ("&amp;" is "&")
    std::string Page;   // the file name inside the help folder
    std::string Anchor;  // empty for the page itself
    std::string PageTitle;  // the title of the page a heading stands on
    bool operator==(const HelpIndexEntry&) const = default;
};

class HelpContents {
public:
    // Reads the titles and anchored headings of every .html page of the folder.
    explicit HelpContents(std::string folder);

    const std::string& Folder() const { return folder_; }
    // The full path of a page of the folder ("#section" may follow).
    std::string PathOf(const std::string& page) const;
    // The pages' titles first, then the headings, each group sorted by title without
    // regard to case.
    const std::vector<HelpIndexEntry>& Index() const { return index_; }
    // The entries whose title holds every word of text (case ignored); all of them
    // for a text without words.
    std::vector<HelpIndexEntry> Search(const std::string& text) const;
    // The title of a page of the folder ("" when it is not indexed).
    std::string TitleOf(const std::string& page) const;

private:
    std::string folder_;
    std::vector<HelpIndexEntry> index_;
};

// The title and the anchored headings (h1 to h3 with an id) of one page's HTML text.
std::vector<HelpIndexEntry> IndexEntriesOfPage(const std::string& html, const std::string& page);

}  // namespace qel
