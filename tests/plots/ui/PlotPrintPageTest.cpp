// A plot window printed to a PDF file is the window's own drawing laid into its frame
// of the page. Read back from the file's text boxes (pdftotext -bbox): no two texts
// overlap, every text lies on the page, each is the window's text times the frame's
// scale, and the vertical titles stand turned. The page rendered to an image
// (pdftoppm) at the resolution that makes the frame the window's size shows the ink
// of the window's own painting, within a pixel or two.
#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <memory>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>
#include "core/functions/Substances.h"
#include "core/settings/Settings.h"
#include "platform/qt/QtPictureClipboard.h"
#include "platform/qt/QtPrinters.h"
#include "plots/model/DrawObject.h"
#include "plots/model/PlotAreaMapping.h"
#include "plots/model/PlotWindowModel.h"
#include "plots/property/PropPlotDialogModel.h"
#include "plots/property/PropertyPlotUnits.h"
#include "plots/ui/PlotForm.h"
#include "plots/view/PlotPrint.h"
#include "shell/ui/PrintDlg.h"
#include "shell/ui/PrintPreview.h"
#include "support/DesktopUiTest.h"
#include "support/PdfPages.h"
#include "windows/ChildWindow.h"
#include "platform/PrintDevice.h"
#include "windows/print/PrintJob.h"
#include "windows/ui/EquationForm.h"

namespace qel::test {
namespace {

class PlotPrintPageTest : public DesktopUiTest {
protected:
    void SetUp() override {
        DesktopUiTest::SetUp();
        platform::InstallPrinters(&printers_);
        folder_ = MakeTempFolder();
        saved_ = Preferences;
        Preferences.PrintInColor = 1;
    }
    void TearDown() override {
        Preferences = saved_;
        platform::InstallPrinters(nullptr);
        DesktopUiTest::TearDown();
    }
    static PlotForm* Form(int32_t n) { return dynamic_cast<PlotForm*>(WindowOfKind(PlotWindowKind(n))); }

    // Pump head and efficiency against flow on a white window: head on the left axis,
    // efficiency on the right, each axis titled (the Y titles written upwards), a
    // legend and a 12 pt note set at an angle.
    static TPlotWindow& PumpPlot() {
        TPlotWindow& w = *PlotWindow(2);
        w.Settings.PlotArea = {90, 40, 490, 340};
        w.Settings.AxisTextColor = {1, 0, 0, 0};
        w.Settings.AxisTextSize = {0, 10, 10, 10};
        TPlotCurve head;
        head.PointCount = 5;
        head.XData = {0, 10, 20, 30, 40};
        head.YData = {650, 620, 540, 410, 240};
        head.AxisMin = {0, 0};
        head.AxisMax = {40, 700};
        head.Intervals = {4, 7};
        head.LabelFormat = {1, 1};
        head.LineStyle = 3;
        head.Color = 12;  // blue
        TPlotCurve efficiency = head;
        efficiency.CurveNumber = 2;
        efficiency.AxisSide = 2;
        efficiency.YData = {0, 45, 68, 72, 60};
        efficiency.AxisMax = {40, 80};
        efficiency.Intervals = {4, 4};
        efficiency.LineStyle = 4;
        efficiency.Color = 9;  // red
        w.Curves = {head, efficiency};
        auto text = [&](const char* s, uint8_t orientation, int16_t legend, int16_t size, int16_t left, int16_t top) {
            TPlotTextItem& t = w.NewText(s, orientation, legend, 0, size, 0, 0, 0);
            t.Extent = {left, top, UnmeasuredExtent, UnmeasuredExtent};
            return std::ref(t);
        };
        text("Flow rate [m3/h]", 0, 0, 12, 240, 372);
        text("Head [kPa]", 1, 0, 12, 30, 130);
        text("Efficiency [%]", 1, 0, 12, 530, 120);
        text("Pump head against flow", 0, 0, 14, 200, 8);
        text("Head", 0, 1, 9, 300, 60);
        text("Efficiency", 0, 2, 9, 300, 80);
        TPlotTextItem& note = text("best efficiency", 2, 0, 12, 250, 250);
        note.Angle = 30;
        TPlotTextItem title;
        title.Text = "Pump";
        w.SetCaption(title);
        w.Show();
        return w;
    }

    // The window painted as it shows (its texts measured), at its own size.
    static QImage Painted(int32_t n) {
        PlotForm* form = Form(n);
        if (auto* sub = dynamic_cast<QMdiSubWindow*>(form)) sub->resize(900, 700);
        return form->Canvas()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    std::string PrintToPdf(int32_t n, const std::string& name) {
        PrintDlg dialog(Frame().Equations()->Model(), "/tmp/pump.QEL", &Frame());
        for (int32_t kind : {wkEquations, wkSolution, wkResiduals})
            if (QCheckBox* box = dialog.BoxOf(kind)) box->setChecked(false);
        dialog.BoxOf(PlotWindowKind(n))->setChecked(true);
        const std::string pdf = folder_ + "/" + name;
        dialog.SetPdfFile(pdf);
        dialog.Print();
        return pdf;
    }
    // The page of a job on the PDF printer, as the print above had it.
    void MeasurePdfPage(TPrintJob& job) {
        std::unique_ptr<platform::PrintDevice> device = printers_.OpenDevice(folder_ + "/measured.pdf");
        ASSERT_TRUE(job.BeginPrintJob(*device, "measured", 1));
        job.EndPrintJob();
    }

    NoPrinters printers_;
    std::string folder_;
    TPreferences saved_;
};

// Where the window's drawing lies on the page, read from the page itself: the X
// scale labels stand centred at their ticks, and the plot's title has its top where
// the window has it.
struct PageFrame {
    double Scale = 0;  // points per window pixel
    double OriginX = 0, OriginY = 0;
    double X(double x) const { return OriginX + Scale * x; }
    double Y(double y) const { return OriginY + Scale * y; }
};

const TPlotTextItem& TextOf(const TPlotWindow& w, const std::string& text) {
    for (const TPlotTextItem& t : w.Texts)
        if (t.Text == text) return t;
    return w.Texts.front();
}

PageFrame FrameOnPage(const PdfPage& page, const TPlotWindow& w, const std::string& title) {
    const PdfWord* first = nullptr;
    const PdfWord* last = nullptr;
    // The X labels are the lowest "0" and "40" of the plot.
    for (const PdfWord& word : page.Words) {
        if (word.Text == "0" && (!first || word.Top > first->Top)) first = &word;
        if (word.Text == "40" && (!last || word.Top > last->Top)) last = &word;
    }
    const PdfWord* top = FindWord(page, title.substr(0, title.find(' ')));
    if (!first || !last || !top) return {};
    const TIntRect a = PlotAreaOf(w);
    PageFrame f;
    f.Scale = (last->CentreX() - first->CentreX()) / (a.Right - a.Left);
    // A centred label's box is 4 pixels wider than its text: the text stands 2 left.
    f.OriginX = first->CentreX() - f.Scale * (a.Left - 2);
    f.OriginY = top->Top - f.Scale * TextHitRect(TextOf(w, title)).Top;
    return f;
}

// A text's height in the window: its font's ascent and descent.
double FontHeight(int32_t size) {
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(size);
    const QFontMetricsF metrics(font);
    return metrics.ascent() + metrics.descent();
}

// The box of a phrase of words on the page: the words of its text, in order, joined.
bool PhraseBox(const PdfPage& page, const std::string& phrase, PdfWord& box) {
    std::vector<std::string> parts;
    std::istringstream in(phrase);
    for (std::string p; in >> p;) parts.push_back(p);
    for (std::size_t i = 0; i + parts.size() <= page.Words.size(); ++i) {
        bool all = true;
        box = page.Words[i];
        for (std::size_t k = 0; k < parts.size() && all; ++k) {
            const PdfWord& w = page.Words[i + k];
            all = w.Text == parts[k];
            box.Left = std::min(box.Left, w.Left);
            box.Top = std::min(box.Top, w.Top);
            box.Right = std::max(box.Right, w.Right);
            box.Bottom = std::max(box.Bottom, w.Bottom);
        }
        if (all) return true;
    }
    return false;
}

TEST_F(PlotPrintPageTest, APrintedPlotsTextsAreTheWindowsScaledApartAndOnThePage) {
    TPlotWindow& w = PumpPlot();
    Painted(2);
    const std::string pdf = PrintToPdf(2, "pump.pdf");
    const std::vector<PdfPage> pages = PdfWords(pdf);
    ASSERT_EQ(pages.size(), 1u) << pdf;
    const PdfPage& page = pages[0];
    for (const char* label : {"0", "10", "20", "30", "40", "700", "400", "80", "Flow", "Head", "Efficiency"})
        EXPECT_NE(FindWord(page, label), nullptr) << label;
    const PageFrame frame = FrameOnPage(page, w, "Pump head against flow");
    ASSERT_GT(frame.Scale, 0.5);

    for (const PdfWord& word : page.Words) {
        EXPECT_GE(word.Left, 0) << word.Text;
        EXPECT_GE(word.Top, 0) << word.Text;
        EXPECT_LE(word.Right, page.Width) << word.Text;
        EXPECT_LE(word.Bottom, page.Height) << word.Text;
    }
    // Boxes hold their font's whole ascent and descent: texts set side by side may
    // touch by a window pixel. The turned note's letters stand in boxes of their own.
    const TIntRect note = TextHitRect(TextOf(w, "best efficiency"));
    auto inNote = [&](const PdfWord& word) {
        return word.CentreX() > frame.X(note.Left) && word.CentreX() < frame.X(note.Right) &&
               word.CentreY() > frame.Y(note.Top) && word.CentreY() < frame.Y(note.Bottom);
    };
    for (const auto& [a, b] : OverlappingWords(page, 1.5 * frame.Scale))
        EXPECT_TRUE(inNote(*a) && inNote(*b)) << "\"" << a->Text << "\" over \"" << b->Text << "\"";

    // Each text stands where the window has it and is as long, times the frame's scale.
    for (const char* phrase : {"Flow rate [m3/h]", "Pump head against flow", "Efficiency"}) {
        PdfWord box;
        ASSERT_TRUE(PhraseBox(page, phrase, box)) << phrase;
        const TIntRect shown = TextHitRect(TextOf(w, phrase));
        EXPECT_NEAR(box.Left, frame.X(shown.Left), 2 * frame.Scale) << phrase;
        EXPECT_NEAR(box.Top, frame.Y(shown.Top), 2 * frame.Scale) << phrase;
        EXPECT_NEAR(box.Width() / frame.Scale, shown.Right - shown.Left - 1, (shown.Right - shown.Left) * 0.05) << phrase;
        EXPECT_NEAR(box.Height() / frame.Scale, FontHeight(TextOf(w, phrase).Size), 1) << phrase;
    }
    // The Y titles are written upwards: tall and narrow, as tall as the window's.
    for (const auto& [phrase, words] : {std::pair{"Head [kPa]", std::vector<std::string>{"Head", "[kPa]"}},
                                        std::pair{"Efficiency [%]", std::vector<std::string>{"Efficiency", "[%]"}}}) {
        const TIntRect shown = TextHitRect(TextOf(w, phrase));
        PdfWord box{1e9, 1e9, -1e9, -1e9, phrase};
        for (const PdfWord& word : page.Words) {
            const bool part = std::find(words.begin(), words.end(), word.Text) != words.end();
            // Only the title's own words: upright boxes beside the plot, not the legend's.
            if (!part || word.Height() <= word.Width() || word.CentreX() < frame.X(shown.Left - 5) ||
                word.CentreX() > frame.X(shown.Right + 5))
                continue;
            box = {std::min(box.Left, word.Left), std::min(box.Top, word.Top), std::max(box.Right, word.Right),
                   std::max(box.Bottom, word.Bottom), phrase};
        }
        ASSERT_LT(box.Top, box.Bottom) << phrase << " is not turned";
        EXPECT_NEAR(box.Height() / frame.Scale, shown.Bottom - shown.Top - 1, (shown.Bottom - shown.Top) * 0.05) << phrase;
        EXPECT_NEAR(box.Width() / frame.Scale, FontHeight(TextOf(w, phrase).Size), 1) << phrase;
        EXPECT_NEAR(box.Top, frame.Y(shown.Top), 2 * frame.Scale) << phrase;
    }
}

// A legend that stands beside the plot (no corner was free) prints on the page with
// the plot, right of the right axis's title, however long its entry.
TEST_F(PlotPrintPageTest, ALegendBesideThePlotPrintsOnThePage) {
    TPlotWindow& w = PumpPlot();
    TPlotTextItem& legend = w.NewText("eta = 0.32206 + 1.0805E-05\xB7P_high \x96 3.1032E-10\xB7P_high\\u2\\", 0, 2, 0,
                                      9, 0, 0, 1);
    legend.Extent = {580, 40, UnmeasuredExtent, UnmeasuredExtent};
    Painted(2);
    const std::string pdf = PrintToPdf(2, "beside.pdf");
    const std::vector<PdfPage> pages = PdfWords(pdf);
    ASSERT_EQ(pages.size(), 1u) << pdf;
    const PdfPage& page = pages[0];
    const PdfWord* eta = FindWord(page, "eta");
    const PdfWord* title = FindWord(page, "[%]");
    ASSERT_NE(eta, nullptr);
    ASSERT_NE(title, nullptr);
    EXPECT_GT(eta->Left, title->Right) << "right of the right axis's title";
    for (const PdfWord& word : page.Words) {
        EXPECT_GE(word.Left, 0) << word.Text;
        EXPECT_LE(word.Right, page.Width) << word.Text;
    }
}

// The property charts print as their windows show them: a steam P-h diagram with its
// quality lines and the psychrometric chart, each on its page, every text on the
// page, none over another, each at one of the window's text sizes times the frame's
// scale (the plot as wide as the page allows, never past 8/7 of its screen size).
TEST_F(PlotPrintPageTest, PrintedPropertyChartsKeepTheirTextsApartAndAtTheWindowsSizes) {
    auto chart = [](const char* substance, int32_t kind) {
        TPropPlotDialogModel dialog;
        dialog.Activate();
        dialog.SelectSubstance(Substances[FindSubstance(substance)].AlphaPosition - 1);
        if (kind != pkPsychro) dialog.ChooseKind(kind);
        dialog.SetQualityLines(true);
        return dialog.Ok().Outcome == TPropPlotOutcome::Plotted;
    };
    for (const auto& [substance, kind] : {std::pair{"Steam", pkPh}, std::pair{"AirH2O", pkPsychro}}) {
        DisposeAllPlotWindows();
        PlotWindow(1)->Settings.PlotArea = {90, 40, 520, 560};
        ASSERT_TRUE(chart(substance, kind)) << substance;
        TPlotWindow& w = *PlotWindow(1);
        Painted(1);
        const std::string pdf = PrintToPdf(1, std::string(substance) + ".pdf");
        if (const char* keep = std::getenv("QEL_PRINTED_PLOT"))
            std::filesystem::copy_file(pdf, std::string(keep) + "." + substance + ".pdf",
                                       std::filesystem::copy_options::overwrite_existing);
        const std::vector<PdfPage> pages = PdfWords(pdf);
        ASSERT_EQ(pages.size(), 1u) << substance;
        const PdfPage& page = pages[0];
        ASSERT_GT(page.Words.size(), 20u) << substance;
        const TIntRect drawn = PlotDrawnExtent(w);
        TPrintJob measured;
        MeasurePdfPage(measured);
        const double scale = PlotPrintScale(measured.PrintPageWidth, measured.PrintLeftMargin, measured.PrintRightMargin,
                                            drawn.Right - drawn.Left, measured.PrintDotsPerInch,
                                            std::max<int32_t>(1, w.Settings.ResolutionX)) *
                             72.0 / measured.PrintDotsPerInch;
        // The sizes the window's texts and scale labels are drawn at.
        std::vector<double> heights;
        for (std::size_t k = 1; k <= 3; ++k) heights.push_back(FontHeight(w.Settings.AxisTextSize[k]));
        for (const TPlotTextItem& t : w.Texts) heights.push_back(FontHeight(t.Size));
        const PdfWord* header = FindWord(page, "Page");
        for (const PdfWord& word : page.Words) {
            EXPECT_GE(word.Left, 0) << substance << " " << word.Text;
            EXPECT_GE(word.Top, 0) << substance << " " << word.Text;
            EXPECT_LE(word.Right, page.Width) << substance << " " << word.Text;
            EXPECT_LE(word.Bottom, page.Height) << substance << " " << word.Text;
            if (header && word.Bottom <= header->Bottom + 1) continue;  // the page's header
            // Upright words are a font high, turned ones (and the pieces pdftotext
            // makes of words set at an angle) a font wide.
            const double across = word.Width() / scale;
            const double along = word.Height() / scale;
            const bool sized = std::any_of(heights.begin(), heights.end(), [&](double h) {
                return std::abs(along - h) < 1.5 || std::abs(across - h) < 1.5;
            });
            EXPECT_TRUE(sized) << substance << " \"" << word.Text << "\" " << word.Width() / scale << " x " << along;
        }
        for (const auto& [a, b] : OverlappingWords(page, 1.5 * scale))
            ADD_FAILURE() << substance << ": \"" << a->Text << "\" over \"" << b->Text << "\"";
    }
    DisposeAllPlotWindows();
}

// The window's ink (pixels darker than a light grey) and the share of it that lies
// within two pixels of the other image's ink.
double InkCovered(const QImage& a, const QImage& b) {
    auto ink = [](const QImage& image, int32_t x, int32_t y) {
        return x >= 0 && y >= 0 && x < image.width() && y < image.height() && qGray(image.pixel(x, y)) < 160;
    };
    std::size_t all = 0, covered = 0;
    for (int32_t y = 0; y < a.height(); ++y)
        for (int32_t x = 0; x < a.width(); ++x) {
            if (!ink(a, x, y)) continue;
            ++all;
            bool near = false;
            for (int32_t dy = -2; dy <= 2 && !near; ++dy)
                for (int32_t dx = -2; dx <= 2 && !near; ++dx) near = ink(b, x + dx, y + dy);
            covered += near;
        }
    return all == 0 ? 0 : static_cast<double>(covered) / all;
}

TEST_F(PlotPrintPageTest, APrintedPlotLooksAsTheWindowShowsIt) {
    TPlotWindow& w = PumpPlot();
    // A hatched box among the curves.
    TDrawObject box;
    box.Kind = DrawRectangle;
    box.FillStyle = 4;
    SetSmallRect(box.Bounds, 120, 220, 220, 300);
    SetObjectHandles(box);
    w.Objects.push_back(box);
    const QImage window = Painted(2);
    const std::string pdf = PrintToPdf(2, "look.pdf");
    const std::vector<PdfPage> pages = PdfWords(pdf);
    ASSERT_EQ(pages.size(), 1u);
    const PageFrame frame = FrameOnPage(pages[0], w, "Pump head against flow");
    ASSERT_GT(frame.Scale, 0.5);
    // At 72 / scale pixels per inch one window pixel is one pixel of the page.
    const std::string stem = folder_ + "/look";
    CommandOutput("pdftoppm -png -singlefile -r " + std::to_string(72 / frame.Scale) + " '" + pdf + "' '" + stem + "'");
    const QImage page(QString::fromStdString(stem + ".png"));
    ASSERT_FALSE(page.isNull());
    // The window's drawing with a margin, against the same box of the page.
    TIntRect drawn = PlotAreaOf(w);
    for (const TPlotTextItem& t : w.Texts) {
        const TIntRect r = TextHitRect(t);
        drawn = {std::min(drawn.Left, r.Left), std::min(drawn.Top, r.Top), std::max(drawn.Right, r.Right),
                 std::max(drawn.Bottom, r.Bottom)};
    }
    drawn = {std::max(0, drawn.Left - 10), std::max(0, drawn.Top - 10), drawn.Right + 10, drawn.Bottom + 20};
    const QImage shown = window.copy(drawn.Left, drawn.Top, drawn.Right - drawn.Left, drawn.Bottom - drawn.Top);
    const auto left = static_cast<int32_t>(std::lround(frame.X(drawn.Left) / frame.Scale));
    const auto top = static_cast<int32_t>(std::lround(frame.Y(drawn.Top) / frame.Scale));
    // The best match within a few pixels of where the page's texts put it.
    double best = 0, bestBack = 0;
    QImage bestPrinted;
    for (int32_t dy = -3; dy <= 3; ++dy)
        for (int32_t dx = -3; dx <= 3; ++dx) {
            const QImage printed = page.copy(left + dx, top + dy, shown.width(), shown.height());
            const double covered = InkCovered(shown, printed), back = InkCovered(printed, shown);
            if (covered + back > best + bestBack) {
                best = covered;
                bestBack = back;
                bestPrinted = printed;
            }
        }
    // The window's ink is on the page, and the page has next to no ink of its own.
    EXPECT_GT(best, 0.9);
    EXPECT_GT(bestBack, 0.9);
    if (const char* keep = std::getenv("QEL_PRINTED_PLOT")) {
        std::filesystem::copy_file(pdf, keep, std::filesystem::copy_options::overwrite_existing);
        shown.save(QString::fromStdString(std::string(keep) + ".window.png"));
        bestPrinted.save(QString::fromStdString(std::string(keep) + ".page.png"));
    }
}

// Print Preview shows the page that prints: the previewed page and the PDF page
// rendered at the preview's size carry the same ink, turned titles turned alike.
TEST_F(PlotPrintPageTest, ThePreviewShowsThePlotAsItPrints) {
    PumpPlot();
    Painted(2);
    const std::string pdf = PrintToPdf(2, "preview.pdf");
    PrintDlg dialog(Frame().Equations()->Model(), "/tmp/pump.QEL", &Frame());
    for (int32_t kind : {wkEquations, wkSolution, wkResiduals})
        if (QCheckBox* box = dialog.BoxOf(kind)) box->setChecked(false);
    dialog.BoxOf(PlotWindowKind(2))->setChecked(true);
    QImage previewed;
    QTimer look;
    look.setInterval(10);
    QObject::connect(&look, &QTimer::timeout, [&] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* preview = qobject_cast<PrintPreviewWindow*>(top);
            if (!preview || !preview->isVisible() || preview->PageCount() == 0) continue;
            if (const QLabel* page = preview->findChild<QLabel*>(); page && previewed.isNull())
                previewed = page->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
            preview->CancelButton()->click();
        }
    });
    look.start();
    dialog.Preview();
    look.stop();
    ASSERT_FALSE(previewed.isNull());
    const std::string stem = folder_ + "/preview";
    CommandOutput("pdftoppm -png -singlefile -scale-to-x " + std::to_string(previewed.width()) + " -scale-to-y " +
                  std::to_string(previewed.height()) + " '" + pdf + "' '" + stem + "'");
    const QImage printed = QImage(QString::fromStdString(stem + ".png")).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(printed.size(), previewed.size());
    // Below the page's header (its time may differ by a second).
    const int32_t below = previewed.height() / 12;
    const QRect body(0, below, previewed.width(), previewed.height() - below);
    // The two pages agree all but pixel for pixel.
    EXPECT_GT(InkCovered(previewed.copy(body), printed.copy(body)), 0.98);
    EXPECT_GT(InkCovered(printed.copy(body), previewed.copy(body)), 0.98);
}

// Copy Plot's SVG picture: the vertical titles turned about their corners, every text
// inside the picture's view box, the texts at the window's sizes.
TEST_F(PlotPrintPageTest, ACopiedPlotsSvgTurnsItsTitlesAndKeepsThemInside) {
    platform::QtPictureClipboard clipboard;
    platform::PictureClipboard* saved = platform::CurrentPictureClipboard();
    platform::InstallPictureClipboard(&clipboard);
    PumpPlot();
    Painted(2);
    Form(2)->Copy();
    platform::InstallPictureClipboard(saved);
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    const std::string svg = data->data("image/svg+xml").toStdString();
    std::smatch m;
    ASSERT_TRUE(std::regex_search(svg, m, std::regex(R"re(viewBox="0 0 ([0-9]+) ([0-9]+)")re"))) << svg;
    const int32_t width = std::stoi(m[1]), height = std::stoi(m[2]);
    static const std::regex text(
        R"re(<text x="(-?[0-9]+)" y="(-?[0-9]+)"[^>]* font-size="([0-9]+)"[^>]*?( transform="rotate\((-?[0-9]+) [^"]*\)")?>([^<]*)</text>)re");
    std::map<std::string, std::pair<int32_t, int32_t>> turned;  // text: angle, size
    int32_t texts = 0;
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), text); it != std::sregex_iterator(); ++it) {
        const std::smatch& t = *it;
        ++texts;
        const int32_t x = std::stoi(t[1]), y = std::stoi(t[2]);
        EXPECT_GE(x, 0) << t[6];
        EXPECT_GE(y, 0) << t[6];
        EXPECT_LE(x, width) << t[6];
        EXPECT_LE(y, height) << t[6];
        turned[t[6]] = {t[5].matched ? std::stoi(t[5]) : 0, std::stoi(t[3])};
    }
    EXPECT_GT(texts, 10);
    for (const char* title : {"Head [kPa]", "Efficiency [%]"}) {
        EXPECT_EQ(turned[title].first, -90) << title;
        EXPECT_EQ(turned[title].second, 12) << title;
    }
    EXPECT_EQ(turned["best efficiency"].first, -30);
    EXPECT_EQ(turned["Flow rate [m3/h]"].first, 0);
    EXPECT_EQ(turned["Pump head against flow"].second, 14);
    // The bitmap beside it.
    EXPECT_TRUE(data->hasImage());
}

}  // namespace
}  // namespace qel::test
