// PDF files read back as a person reads them: their text by pdftotext (pages apart,
// or each word with its box), and the system's print support with no printer, so
// that every print goes to a PDF file whatever the machine has.
#pragma once
#include <algorithm>
#include <array>
#include <cstdio>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>
#include "platform/qt/QtPrinters.h"

namespace qel::test {

// What a shell command writes to its standard output.
inline std::string CommandOutput(const std::string& command) {
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        std::array<char, 4096> buffer;
        while (std::size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) out.append(buffer.data(), n);
        pclose(pipe);
    }
    return out;
}

// The text of a PDF file by pdftotext, pages separated by form feeds.
inline std::string PdfText(const std::string& pdf) {
    return CommandOutput("pdftotext -layout '" + pdf + "' - 2>/dev/null");
}

inline std::vector<std::string> Pages(const std::string& text) {
    std::vector<std::string> pages;
    std::size_t from = 0;
    for (std::size_t ff; (ff = text.find('\f', from)) != std::string::npos; from = ff + 1)
        pages.push_back(text.substr(from, ff - from));
    return pages;
}

// A word of a PDF page and its box, in points from the page's top-left corner.
struct PdfWord {
    double Left = 0, Top = 0, Right = 0, Bottom = 0;
    std::string Text;
    double Width() const { return Right - Left; }
    double Height() const { return Bottom - Top; }
    double CentreX() const { return (Left + Right) / 2; }
    double CentreY() const { return (Top + Bottom) / 2; }
};

struct PdfPage {
    double Width = 0, Height = 0;
    std::vector<PdfWord> Words;
};

inline std::string XmlUnescaped(std::string s) {
    for (const auto& [from, to] : {std::pair{"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}})
        for (std::size_t at; (at = s.find(from)) != std::string::npos;) s.replace(at, std::string(from).size(), to);
    return s;
}

// Every page of a PDF file with its words' boxes (pdftotext -bbox).
inline std::vector<PdfPage> PdfWords(const std::string& pdf) {
    const std::string xhtml = CommandOutput("pdftotext -bbox '" + pdf + "' - 2>/dev/null");
    std::vector<PdfPage> pages;
    static const std::regex page(R"re(<page width="([0-9.]+)" height="([0-9.]+)">)re");
    static const std::regex word(
        R"re(<word xMin="([-0-9.]+)" yMin="([-0-9.]+)" xMax="([-0-9.]+)" yMax="([-0-9.]+)">([^<]*)</word>)re");
    std::istringstream lines(xhtml);
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        if (std::regex_search(line, m, page)) {
            pages.push_back({std::stod(m[1]), std::stod(m[2]), {}});
        } else if (std::regex_search(line, m, word) && !pages.empty()) {
            pages.back().Words.push_back(
                {std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), std::stod(m[4]), XmlUnescaped(m[5])});
        }
    }
    return pages;
}

inline const PdfWord* FindWord(const PdfPage& page, const std::string& text) {
    for (const PdfWord& w : page.Words)
        if (w.Text == text) return &w;
    return nullptr;
}

// The pairs of words on a page whose boxes overlap by more than touch points both
// ways (boxes hold their font's whole ascent and descent, so neighbours may touch).
inline std::vector<std::pair<const PdfWord*, const PdfWord*>> OverlappingWords(const PdfPage& page, double touch) {
    std::vector<std::pair<const PdfWord*, const PdfWord*>> found;
    for (std::size_t i = 0; i < page.Words.size(); ++i)
        for (std::size_t j = i + 1; j < page.Words.size(); ++j) {
            const PdfWord &a = page.Words[i], &b = page.Words[j];
            const double across = std::min(a.Right, b.Right) - std::max(a.Left, b.Left);
            const double down = std::min(a.Bottom, b.Bottom) - std::max(a.Top, b.Top);
            if (across > touch && down > touch) found.push_back({&a, &b});
        }
    return found;
}

// The system's print support with no printer installed: every print goes to a PDF.
class NoPrinters : public platform::QtPrinters {
public:
    std::vector<std::string> Names() override { return {}; }
    std::string CurrentPrinter() override { return {}; }
};

}  // namespace qel::test
