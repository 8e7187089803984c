// A print device for tests: a page of fixed size in pixels, every character 10
// pixels wide, text lines 30 pixels high (25 of text: the baseline 22 below the top,
// capitals 12 high); it keeps each text drawn with its page and position, and each
// line.
#pragma once
#include <string>
#include <vector>
#include "platform/PrintDevice.h"

namespace qel::test {

struct PrintedText {
    int32_t Page = 1;
    int32_t X = 0, Y = 0;
    std::string Text;
    platform::PrintFontDesc Font;
};

struct PrintedLine {
    int32_t X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
};

class RecordingPrintDevice : public platform::PrintDevice {
public:
    bool beginFails = false;
    bool endFails = false;
    int32_t width = 2480, height = 3508;  // A4 at 300 pixels per inch
    std::vector<PrintedText> texts;
    int32_t page = 1;
    bool ended = false;
    // Where the texts and the end go when the device is destroyed (a job that owns it).
    std::vector<PrintedText>* keepTexts = nullptr;
    bool* keepEnded = nullptr;
    ~RecordingPrintDevice() override {
        if (keepTexts) *keepTexts = texts;
        if (keepEnded) *keepEnded = ended;
    }

    // A PDF device's file (empty: a printer); its bytes are the texts drawn, one a line.
    std::string outputFile;
    std::string failure;  // what the print engine noted
    std::string OutputFile() override { return outputFile; }
    std::vector<uint8_t> TakeOutput() override {
        std::string bytes = "%PDF stand-in\n";
        for (const PrintedText& t : texts) bytes += t.Text + "\n";
        return {bytes.begin(), bytes.end()};
    }
    void NoteFailure(const std::string& text) override { failure = text; }
    std::string FailureText() override { return failure; }

    bool Begin(const std::string&, int32_t) override { return !beginFails; }
    int32_t PageWidth() override { return width; }
    int32_t PageHeight() override { return height; }
    double LongSideMillimetres() override { return 297.0; }
    void SetFont(const platform::PrintFontDesc& font) override { font_ = font; }
    platform::PrintFontMetrics Metrics() override { return {25, 0, 10, 22, 12}; }
    int32_t TextWidth(const std::string& text) override { return 10 * static_cast<int32_t>(text.size()); }
    void SetColor(uint32_t rgb) override { colours.push_back(rgb); }
    std::vector<uint32_t> colours;  // every colour set, in order
    void DrawText(int32_t x, int32_t y, const std::string& text) override { texts.push_back({page, x, y, text, font_}); }
    std::vector<PrintedLine> lines;
    void DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2) override { lines.push_back({x1, y1, x2, y2}); }
    int32_t EndPage(bool) override {
        ++page;
        return 0;
    }
    bool End() override {
        ended = true;
        return !endFails;
    }

    // The texts of one page, top to bottom.
    std::vector<PrintedText> OnPage(int32_t p) const {
        std::vector<PrintedText> out;
        for (const PrintedText& t : texts)
            if (t.Page == p) out.push_back(t);
        return out;
    }

private:
    platform::PrintFontDesc font_;
};

}  // namespace qel::test
