/*
 * Builds a searchable index of the help pages by scanning their HTML text directly. The
 * constructor reads the folder once, gathers titles and anchored headings page by page, sorts the
 * two groups and joins them; searches and title lookups then work on that list in memory. Files
 * changed later are not noticed.
 */
#include "shell/help/HelpContents.h"

#include <algorithm>
#include <cctype>
#include <utility>
#include "core/base/WholeFiles.h"
#include "platform/FileNames.h"
#include "platform/FolderListing.h"

namespace qel {

namespace {

// Changes one byte at a time and keeps the length, so a position found in the lowered copy is
// valid in the original text. The cast is needed because tolower is undefined for negative char
// values.
std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The text of an element's content: inner tags dropped, the usual entities read,
// runs of white space made one blank.
std::string PlainText(const std::string& html) {
    static const std::pair<const char*, const char*> entities[] = {
        {"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#39;", "'"}, {"&nbsp;", " "}};
    std::string text;
    bool inTag = false;
    for (std::size_t i = 0; i < html.size(); ++i) {
        const char c = html[i];
        if (c == '<') inTag = true;
        else if (c == '>') inTag = false;
        else if (!inTag && c == '&') {
            bool read = false;
            for (const auto& [name, value] : entities) {
                // Tested at this position of the source, so a decoded "<" never opens a tag and
                // "&amp;lt;" is read once, to "&lt;".
                if (html.compare(i, std::char_traits<char>::length(name), name) == 0) {
                    text += value;
                    // Stops on the last character of the entity, since the loop's own step passes
                    // it: "&lt;" adds 3 here and 1 there.
                    i += std::char_traits<char>::length(name) - 1;
                    read = true;
                    break;
                }
            }
            // An entity outside the table keeps its "&", and the rest of it follows as plain text.
            if (!read) text += c;
        } else if (!inTag) {
            // A blank is added only after a character that is not one, which drops leading blanks
            // and shortens runs; the loop at the end removes a last one.
            const bool blank = std::isspace(static_cast<unsigned char>(c)) != 0;
            if (!blank) text += c;
            else if (!text.empty() && text.back() != ' ') text += ' ';
        }
    }
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

// The value of attribute name inside a start tag ("" when it has none).
std::string Attribute(const std::string& tag, const std::string& name) {
    const std::string lower = Lower(tag);
    for (std::size_t p = lower.find(name + "="); p != std::string::npos; p = lower.find(name + "=", p + 1)) {
        // The name must follow white space, so a search for "id" passes over "data-id=" and goes
        // on to a real "id=".
        if (p > 0 && !std::isspace(static_cast<unsigned char>(lower[p - 1]))) continue;
        std::size_t v = p + name.size() + 1;
        if (v >= tag.size()) return {};
        const char quote = tag[v];
        if (quote == '"' || quote == '\'') {
            const std::size_t end = tag.find(quote, v + 1);
            // A quote that is never closed gives an empty value, which the caller treats as no
            // anchor.
            return end == std::string::npos ? std::string() : tag.substr(v + 1, end - v - 1);
        }
        std::size_t end = v;
        while (end < tag.size() && !std::isspace(static_cast<unsigned char>(tag[end])) && tag[end] != '>') ++end;
        return tag.substr(v, end - v);
    }
    return {};
}

bool ByTitle(const HelpIndexEntry& a, const HelpIndexEntry& b) {
    const std::string la = Lower(a.Title), lb = Lower(b.Title);
    // Equal titles are ordered by page and anchor, so the order does not depend on how the folder
    // was listed.
    return la != lb ? la < lb : a.Page + "#" + a.Anchor < b.Page + "#" + b.Anchor;
}

}  // namespace

std::vector<HelpIndexEntry> IndexEntriesOfPage(const std::string& html, const std::string& page) {
    std::vector<HelpIndexEntry> entries;
    const std::string lower = Lower(html);
    std::string pageTitle;
    const std::size_t open = lower.find("<title>");
    // A missing start tag passes npos on, so one test below covers both tags. The 7 there is the
    // length of "<title>".
    const std::size_t close = open == std::string::npos ? open : lower.find("</title>", open);
    if (close != std::string::npos) pageTitle = PlainText(html.substr(open + 7, close - open - 7));
    if (!pageTitle.empty()) entries.push_back({pageTitle, page, "", pageTitle});
    for (std::size_t p = lower.find("<h"); p != std::string::npos; p = lower.find("<h", p + 2)) {
        // Lets h1 to h3 through and skips "<head", "<hr" and "<html", whose third character is no
        // digit from 1 to 3.
        if (p + 2 >= lower.size() || lower[p + 2] < '1' || lower[p + 2] > '3') continue;
        const std::size_t tagEnd = lower.find('>', p);
        if (tagEnd == std::string::npos) break;
        const std::string anchor = Attribute(html.substr(p, tagEnd - p), "id");
        // The end tag must have the same level, so "<h2" is closed by "</h2>" and tags inside the
        // heading are left to PlainText.
        const std::string closing = std::string("</h") + lower[p + 2] + ">";
        const std::size_t end = lower.find(closing, tagEnd);
        if (anchor.empty() || end == std::string::npos) continue;
        const std::string title = PlainText(html.substr(tagEnd + 1, end - tagEnd - 1));
        if (!title.empty()) entries.push_back({title, page, anchor, pageTitle});
    }
    return entries;
}

HelpContents::HelpContents(std::string folder) : folder_(std::move(folder)) {
    std::vector<HelpIndexEntry> pages, headings;
    for (const std::string& name : platform::ListFilesWithExtension(folder_, ".HTML")) {
        std::vector<uint8_t> bytes;
        // A page that can't be read is left out and the others are still indexed.
        if (!ReadWholeFile(platform::JoinPath(folder_, name), bytes)) continue;
        for (HelpIndexEntry& e : IndexEntriesOfPage(std::string(bytes.begin(), bytes.end()), name))
            (e.Anchor.empty() ? pages : headings).push_back(std::move(e));
    }
    std::sort(pages.begin(), pages.end(), ByTitle);
    std::sort(headings.begin(), headings.end(), ByTitle);
    index_ = std::move(pages);
    index_.insert(index_.end(), headings.begin(), headings.end());
}

std::string HelpContents::PathOf(const std::string& page) const {
    return platform::JoinPath(folder_, page);
}

std::vector<HelpIndexEntry> HelpContents::Search(const std::string& text) const {
    std::vector<std::string> words;
    std::string word;
    // The added blank ends the last word, which would otherwise never be stored.
    for (const char c : Lower(text) + " ") {
        if (!std::isspace(static_cast<unsigned char>(c))) {
            word += c;
        } else if (!word.empty()) {
            words.push_back(word);
            word.clear();
        }
    }
    std::vector<HelpIndexEntry> found;
    for (const HelpIndexEntry& e : index_) {
        const std::string title = Lower(e.Title);
        // Words match as parts of the title in any order, so "cur pump" finds "Pump curves". With
        // no words all_of is true and the whole index is returned.
        if (std::all_of(words.begin(), words.end(), [&](const std::string& w) { return title.find(w) != std::string::npos; }))
            found.push_back(e);
    }
    return found;
}

std::string HelpContents::TitleOf(const std::string& page) const {
    // The empty anchor picks the page's own entry, not one of its headings; page must match the
    // listed file name in case too.
    for (const HelpIndexEntry& e : index_)
        if (e.Anchor.empty() && e.Page == page) return e.Title;
    return {};
}

}  // namespace qel
