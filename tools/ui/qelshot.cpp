// Screenshots of the main window, for looking at the windows without a desktop:
// `qelshot [MODEL [FOLDER]]` (`--help` or `-h`: the usage) starts the program's main
// window (under Xvfb, or with Qt's offscreen platform when no display is set), solves
// the model (by default, or for an empty MODEL, a small built-in example), and writes
// PNG pictures of the frame with the Solution
// window, the Residuals window and, for a model one equation short, the Debug window
// into FOLDER (by default "screenshots" in the build folder, beside bin/). Then it
// opens a Parametric table of ten runs over the model's first two numeric variables
// and shows the Solve Table dialog over the frame with the model in it: on a display
// the picture is the whole screen, as the user sees it. Each picture written is
// printed with the model or table it shows. Then the New Parametric Table dialog over
// the same model, its first two variables taken into the table
// (qel-new-parametric.png), and the New Lookup Table dialog (qel-new-lookup.png). Last
// a solved Parametric table with its sum row, colours, a border and the run marker
// (qel-parametric.png), a Lookup table opened from a lookup file (qel-lookup.png), the
// Curve Fit dialog after a fit (qel-curve-fit.png) with the plot that shows the fitted
// curve and its equation (qel-curve-fit-plot.png), Linear Regression (qel-regression.png;
// its coefficients qel-regression-stats.png; before its fit with a term excluded,
// qel-regression-terms.png),
// the table editing dialogs (qel-format-column.png, qel-alter-column.png,
// qel-alter-values.png, qel-insert-runs.png, qel-insert-columns.png),
// the Arrays table of the solved model, or of a built-in model of array variables
// when it has none (qel-arrays.png), Insert/Modify Array over it (qel-insert-array.png),
// Function Information with Enthalpy of Steam
// chosen (qel-function-info.png), the Macro window recording a Solve and two
// copies (qel-macro.png), the Tolerances (qel-tolerances.png), Unit System
// (qel-unit-system.png), Preferences (qel-preferences.png), Constants
// (qel-constants.png), Variable Information (qel-varinfo.png), Default Variable
// Information (qel-default-info.png) and Make Distributable Program
// (qel-distributable.png) dialogs, and the Formatted Equations window
// (qel-formatted-equations.png), the diagram window after its Calculate button solved
// the model (qel-diagram.png) and the same diagram with Save, Load and Print buttons
// just made from its tool bar (qel-diagram-new-buttons.png). An X-Y plot of the Parametric table with a left and a
// right overlay, a legend and a log axis is qel-plot.png; Plot Setup over the same table
// is qel-plot-setup.png; Modify Plot and Modify Axis on the plot are qel-modify-plot.png
// and qel-modify-axis.png; the same plot edited with arrows, a box, a legend and a turned
// note is qel-plot-edited.png, its print preview qel-plot-preview.png and the plot
// printed to a PDF file qel-plot-printed.pdf. The print preview of the solved model's
// Equations and Solution is qel-preview.png.
// A P-h diagram of steam with quality lines beside a psychrometric chart is
// qel-property-plot.png (both printed: qel-property-plot-printed.pdf), the Property Plot dialog qel-property-plot-dialog.png, T-s and
// P-h diagrams of R134a_ha beside CarbonDioxide qel-property-plot-ha-ts.png and
// qel-property-plot-ha-ph.png, Steam's h-s beside its T-s qel-property-plot-steam-hs-ts.png,
// its T-v beside its P-v qel-property-plot-steam-tv-pv.png, R134a's T-s beside its P-h
// qel-property-plot-r134a.png, labelled contour lines beside a banded contour plot with
// its colour key qel-contour-plot.png, the Contour Plot dialog qel-contour-plot-dialog.png.
#include <algorithm>
#include <cmath>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QToolButton>
#include <QPointer>
#include <QTimer>
#include <QListWidget>
#include <QDir>
#include <QMdiArea>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QScreen>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>
#include "core/base/RunState.h"
#include "core/base/WholeFiles.h"
#include "core/base/ShellServices.h"
#include "core/model/ModelStore.h"
#include "core/text/TextCase.h"
#include "core/model/TableWindows.h"
#include "core/model/VariableTable.h"
#include "core/settings/Settings.h"
#include "diagram/model/DiagramModel.h"
#include "diagram/picture/MetafileRecords.h"
#include "diagram/picture/MetafileWriter.h"
#include "diagram/ui/DiagramEditHost.h"
#include "diagram/ui/DiagramButtonDlgs.h"
#include "diagram/view/DiagramButtons.h"
#include "diagram/ui/DiagramForm.h"
#include "tables/OpenTables.h"
#include "plots/model/DrawObject.h"
#include "plots/ui/ModifyAxisDlg.h"
#include "plots/ui/ModifyPlotDlg.h"
#include "plots/model/NewPlotCurves.h"
#include "core/functions/Substances.h"
#include "plots/contour/ContourPlotRun.h"
#include "plots/ui/ContourSetupDlg.h"
#include "plots/property/PropPlotDialogModel.h"
#include "plots/property/PropertyPlotUnits.h"
#include "plots/ui/PropPlotDlg.h"
#include "plots/ui/PlotSetupDlg.h"
#include "tables/SolveTable.h"
#include "tables/TableForm.h"
#include "tables/ui/AlterValuesDlg.h"
#include "tables/fit/CurveFitDialogModel.h"
#include "tables/ui/CurveFitDlg.h"
#include "tables/ui/FormatTableDlg.h"
#include "tables/ui/InsertDeleteDlg.h"
#include "tables/ui/LinearRegressionDlg.h"
#include "tables/ui/NewLookupDlg.h"
#include "tables/ui/NewTableDlg.h"
#include "plots/model/CurveFitOnPlot.h"
#include "tables/ui/SolveTableDlg.h"
#include "tables/ui/TableChgDlg.h"
#include "platform/HeadlessPlatform.h"
#include "shell/TableCommands.h"
#include "shell/DocumentFile.h"
#include "shell/ui/DesktopSession.h"
#include "shell/ui/LookupFileDlg.h"
#include "shell/ui/MacroForm.h"
#include "shell/ui/MainFrame.h"
#include "shell/ui/PrintDlg.h"
#include "shell/ui/PrintPreview.h"
#include "platform/qt/QtPlatformNotes.h"
#include "platform/qt/QtPrinters.h"
#include <QTabWidget>
#include "shell/distributable/ui/StandAloneDlg.h"
#include "shell/ui/DVarInfoDlg.h"
#include "shell/ui/PreferencesDlg.h"
#include "shell/ui/StopCritDlg.h"
#include "shell/ui/UnitSysDlg.h"
#include "windows/ChildWindow.h"
#include "windows/ui/ConstantDlg.h"
#include "windows/ui/EquationForm.h"
#include "windows/ui/FuncInfoDlg.h"
#include "windows/ui/VarInfoDlg.h"
#include "windows/ui/InsertArrayDlg.h"
#include "windows/ui/SolutionForm.h"

namespace {

using namespace qel;

constexpr const char* kExample =
    "{ Two circles cross where the block of two equations holds }\r\n"
    "x^2 + y^2 = 25\r\n"
    "(x - 6)^2 + y^2 = 16\r\n"
    "Area = pi * r^2 \"[m^2]\"\r\n"
    "r = 0.5\r\n"
    "Name$ = 'crossing'\r\n"
    "d = sqrt(x^2 + y^2)\r\n"
    "T_in = 20 \"[C]\"\r\n"
    "T_out = T_in + 5\r\n";
// The Formatted Equations window's example (examples/formatted-equations.txt).
constexpr const char* kFormattedExample =
    "\"!Formatted Equations: fractions, roots, an integral, a sum, Greek names, a DUPLICATE block and routines\"\r\n"
    "FUNCTION eta_fin(m, L)\r\n"
    "  IF (m*L > 0.001) THEN\r\n"
    "    eta_fin := tanh(m*L)/(m*L)\r\n"
    "  ELSE\r\n"
    "    eta_fin := 1\r\n"
    "  ENDIF\r\n"
    "END\r\n"
    "\r\n"
    "PROCEDURE Roots(a, b, c : x_1, x_2)\r\n"
    "  d := sqrt(b^2 - 4*a*c)\r\n"
    "  IF (a <> 0) THEN\r\n"
    "    x_1 := (-b + d)/(2*a)\r\n"
    "    x_2 := (-b - d)/(2*a)\r\n"
    "  ELSE\r\n"
    "    x_1 := -c/b\r\n"
    "    x_2 := x_1\r\n"
    "  ENDIF\r\n"
    "END\r\n"
    "\r\n"
    "\"A pin fin of conductivity k_fin and diameter D_fin\"\r\n"
    "k_fin = 200;  h_conv = 25\r\n"
    "D_fin = 0.005;  L_fin = 0.05\r\n"
    "\"!m^2 = 4 h/(k D)\" m_fin = sqrt(4*h_conv/(k_fin*D_fin))\r\n"
    "eta_f = eta_fin(m_fin, L_fin)\r\n"
    "theta_b = 60;  rho_Al = 2700\r\n"
    "Q_dot = eta_f*h_conv*3.14159265359*D_fin*L_fin*theta_b\r\n"
    "DELTAT = theta_b/2\r\n"
    "omega_1 = 2*3.14159265359*50\r\n"
    "\r\n"
    "CALL Roots(1, -5, 6 : r_1, r_2)\r\n"
    "\r\n"
    "\"Five temperatures T[j] and the sum of their squares\"\r\n"
    "DUPLICATE j=1,5\r\n"
    "  T[j] = 300 + 10*j\r\n"
    "END\r\n"
    "S_T = SUM(T[j]^2, j=1,5)\r\n"
    "\r\n"
    "{ Velocity and distance of a falling body }\r\n"
    "v = g# * t\r\n"
    "Distance = INTEGRAL(v, t, 0, 3)\r\n"
    "h_1 = Enthalpy(Air, T=T[1])\r\n";
constexpr const char* kShort = "a = 1\r\nb = a + c\r\nd = 2*b\r\n";
// The Parametric table's picture: runs of a pipe's diameter.
constexpr const char* kTableExample =
    "{ Flow through a pipe at a given speed }\r\n"
    "A = pi * D^2 / 4 \"[m^2]\"\r\n"
    "V_dot = A * v \"[m^3/s]\"\r\n"
    "v = 2 \"[m/s]\"\r\n"
    "m_dot = rho * V_dot \"[kg/s]\"\r\n"
    "rho = 1000 \"[kg/m^3]\"\r\n";
// The Arrays table's picture when the model has no arrays: the temperatures at the
// faces of a wall of five layers.
constexpr const char* kArraysExample =
    "{ Heat flowing through a wall of five layers }\r\n"
    "q = 40 \"[W/m^2]\"\r\n"
    "T[0] = 20 \"[C]\"\r\n"
    "DUPLICATE i = 1, 5\r\n"
    "  R[i] = 0.05 * i \"[m^2-K/W]\"\r\n"
    "  T[i] = T[i-1] - q * R[i]\r\n"
    "END\r\n";

void Settle() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

bool Grab(MainFrame& frame, const std::string& path) {
    Settle();
    const bool ok = frame.grab().save(QString::fromStdString(path), "PNG");
    std::printf("%s %s\n", ok ? "wrote" : "could not write", path.c_str());
    return ok;
}

// An X-Y plot of the solved pipe example's Parametric table: the cross-section on a
// log axis with the volume flow beside it on the left, the mass flow on the right,
// with a legend, in plot window 1.
bool GrabPlot(MainFrame& frame, const std::string& path) {
    const std::vector<TPlotColumn> columns = PlotColumnsOfTable(ParametricTableKind);
    auto column = [&](const char* name) -> const TPlotColumn* {
        for (const TPlotColumn& c : columns)
            if (c.Name == name) return &c;
        return nullptr;
    };
    const TPlotColumn *d = column("D"), *a = column("A"), *v = column("V_dot"), *m = column("m_dot");
    if (!d || !a || !v || !m) {
        std::fprintf(stderr, "qelshot: the Parametric table has no columns to plot\n");
        return false;
    }
    // A plot area larger than a new window's, for a picture that shows its details.
    if (TPlotWindow* w = PlotWindow(1)) w->Settings.PlotArea = {90, 40, 690, 440};
    TNewPlotRequest q;
    q.Window = 1;
    q.Legend = true;
    q.AutoSymbol = q.AutoColor = true;
    q.FirstRow = 1;
    q.LastRow = 10;
    q.X = d;
    q.Y = {a, v};
    q.Template.LogAxis = {0, 1};
    q.Template.AxisMin = {0, 1E-5L};
    q.Template.AxisMax = {0.1L, 0.1L};
    q.Template.Intervals = {5, 4};
    q.Template.LabelFormat = {1, 0};
    q.Template.LabelDigits = {2, 0};
    q.Template.LineStyle = 1;
    q.Template.Spline = 1;
    bool made = MakePlotCurves(q).CurvesMade == 2;
    q.Overlay = true;
    q.Y = {m};
    q.AutoSymbol = q.AutoColor = false;
    q.Template.Symbol = 3;
    q.Template.Color = 2;
    q.Template.LineStyle = 4;
    q.Template.LogAxis = {0, 0};
    q.Template.AxisMin = {0, 0};
    q.Template.AxisMax = {0.1L, 16};
    q.Template.Intervals = {5, 8};
    q.Template.LabelFormat = {1, 1};
    q.Template.LabelDigits = {2, 0};
    made = MakePlotCurves(q).CurvesMade == 1 && made;
    if (auto* plot = dynamic_cast<QMdiSubWindow*>(WindowOfKind(PlotWindowKind(1)))) plot->showMaximized();
    return Grab(frame, path) && made;
}

// The plot of GrabPlot edited as an engineer would: two arrows pointing at the
// curves, a rounded hatched box behind a legend, and a note turned by 30 degrees.
bool GrabEditedPlot(MainFrame& frame, const std::string& path) {
    TPlotWindow* w = PlotWindow(1);
    if (!w || !w->HasPlot()) return false;
    auto line = [&](int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint8_t head, int32_t color) {
        TDrawObject o;
        o.Kind = DrawLine;
        o.ArrowType = head;
        o.ArrowSize = 4;
        o.LineType = 2;
        o.LineColor = color;
        SetSmallRect(o.Bounds, x1, y1, x2, y2);
        SetObjectHandles(o);
        w->Objects.push_back(o);
    };
    line(560, 120, 470, 200, 1, 0x0000FF);
    line(250, 390, 330, 330, 2, 0x800000);
    TDrawObject box;
    box.Kind = DrawRectangle;
    box.ArrowSize = 16;
    box.FillStyle = 2;
    box.FillColor = 0xC0C0C0;
    SetSmallRect(box.Bounds, 420, 370, 630, 440);
    SetObjectHandles(box);
    w->Objects.insert(w->Objects.begin(), box);
    w->NewText("A  [m^2]", 0, 1, 1, 10, 0, 0, 0).Extent = {460, 382, UnmeasuredExtent, UnmeasuredExtent};
    w->NewText("m_dot  [kg/s]", 0, 3, 1, 10, 0, 2, 0).Extent = {460, 410, UnmeasuredExtent, UnmeasuredExtent};
    TPlotTextItem& note = w->NewText("laminar flow ends here", 2, 0, 2, 12, 2, 12, 0);
    note.Angle = 30;
    note.Extent = {470, 140, UnmeasuredExtent, UnmeasuredExtent};
    PlotWindowChanged(1);
    if (auto* plot = dynamic_cast<QMdiSubWindow*>(WindowOfKind(PlotWindowKind(1)))) {
        plot->showMaximized();
        plot->mdiArea()->setActiveSubWindow(plot);
    }
    return Grab(frame, path);
}

// A dialog shown over the frame: on a display the whole screen, else the dialog.
bool GrabDialog(QDialog& dialog, const std::string& path);

// Plot windows 1 and 2 side by side over the other windows.
void PlotWindowsSideBySide() {
    auto* left = dynamic_cast<QMdiSubWindow*>(WindowOfKind(PlotWindowKind(1)));
    auto* right = dynamic_cast<QMdiSubWindow*>(WindowOfKind(PlotWindowKind(2)));
    if (!left || !right || !left->parentWidget()) return;
    const QSize area = left->parentWidget()->size();
    left->showNormal();
    right->showNormal();
    left->setGeometry(0, 0, area.width() / 2, area.height());
    right->setGeometry(area.width() / 2, 0, area.width() - area.width() / 2, area.height());
    left->raise();
    right->raise();
}

// The windows of the given kinds printed into a PDF file, as File > Print writes it.
bool PrintToPdf(MainFrame& frame, const std::string& path, const std::vector<int32_t>& kinds, const char* what) {
    PrintDlg dialog(frame.Equations()->Model(), frame.DocumentFile(), &frame);
    for (int32_t kind = 1; kind <= WindowKindCount; ++kind)
        if (QCheckBox* box = dialog.BoxOf(kind)) box->setChecked(std::find(kinds.begin(), kinds.end(), kind) != kinds.end());
    std::filesystem::remove(path);
    // To the file whatever printers the machine has.
    for (QComboBox* printers : dialog.findChildren<QComboBox*>())
        if (const int pdf = printers->findText(PrintDlg::PdfEntry()); pdf >= 0) printers->setCurrentIndex(pdf);
    dialog.SetPdfFile(path);
    dialog.Print();
    const bool ok = std::filesystem::exists(path);
    std::printf("%s %s: %s printed\n", ok ? "wrote" : "could not write", path.c_str(), what);
    return ok;
}

// A P-h diagram of steam with quality lines beside a psychrometric chart, each drawn
// by the Property Plot dialog's OK with its default lines.
bool GrabPropertyPlots(MainFrame& frame, const std::string& folder) {
    DisposeAllPlotWindows();
    for (int32_t n : {1, 2})
        if (TPlotWindow* w = PlotWindow(n)) w->Settings.PlotArea = {90, 40, 520, 560};
    auto plot = [](const char* substance, int32_t kind) {
        TPropPlotDialogModel dialog;
        dialog.Activate();
        dialog.SelectSubstance(Substances[FindSubstance(substance)].AlphaPosition - 1);
        if (kind != pkPsychro) dialog.ChooseKind(kind);
        dialog.SetQualityLines(true);
        return dialog.Ok().Outcome == TPropPlotOutcome::Plotted;
    };
    const bool made = plot("Steam", pkPh) && plot("AirH2O", pkPsychro);
    PlotWindowsSideBySide();
    bool ok = Grab(frame, folder + "/qel-property-plot.png") && made;
    ok = PrintToPdf(frame, folder + "/qel-property-plot-printed.pdf", {PlotWindowKind(1), PlotWindowKind(2)},
                    "the steam P-h diagram and the psychrometric chart") && ok;
    PropPlotDlg dialog({}, &frame);
    ok = GrabDialog(dialog, folder + "/qel-property-plot-dialog.png") && ok;
    // Two diagrams side by side in one picture.
    auto pair = [&](const char* left, int32_t leftKind, const char* right, int32_t rightKind, const std::string& name) {
        DisposeAllPlotWindows();
        for (int32_t n : {1, 2})
            if (TPlotWindow* w = PlotWindow(n)) w->Settings.PlotArea = {90, 40, 520, 560};
        const bool both = plot(left, leftKind) && plot(right, rightKind);
        PlotWindowsSideBySide();
        return Grab(frame, folder + "/" + name) && both;
    };
    // High-accuracy fluids: R134a_ha beside CarbonDioxide, in T-s and in P-h.
    ok = pair("R134a_ha", pkTs, "CarbonDioxide", pkTs, "qel-property-plot-ha-ts.png") && ok;
    ok = pair("R134a_ha", pkPh, "CarbonDioxide", pkPh, "qel-property-plot-ha-ph.png") && ok;
    // Steam's h-s beside its T-s, its T-v beside its P-v, and R134a's T-s beside its P-h.
    ok = pair("Steam", pkHs, "Steam", pkTs, "qel-property-plot-steam-hs-ts.png") && ok;
    ok = pair("Steam", pkTv, "Steam", pkPv, "qel-property-plot-steam-tv-pv.png") && ok;
    ok = pair("R134a", pkTs, "R134a", pkPh, "qel-property-plot-r134a.png") && ok;
    return ok;
}

// Labelled contour lines beside a banded plot of Franke's test function sampled on a
// 12 × 12 grid of table rows.
bool GrabContourPlots(MainFrame& frame, const std::string& folder) {
    DisposeAllPlotWindows();
    TContourRequest request;
    for (int i = 0; i < 12; ++i)
        for (int j = 0; j < 12; ++j) {
            const double x = i / 11.0, y = j / 11.0;
            const double z = 0.75 * std::exp(-(std::pow(9 * x - 2, 2) + std::pow(9 * y - 2, 2)) / 4) +
                             0.75 * std::exp(-std::pow(9 * x + 1, 2) / 49 - (9 * y + 1) / 10) +
                             0.5 * std::exp(-(std::pow(9 * x - 7, 2) + std::pow(9 * y - 3, 2)) / 4) -
                             0.2 * std::exp(-std::pow(9 * x - 4, 2) - std::pow(9 * y - 7, 2));
            request.Points.X.push_back(x);
            request.Points.Y.push_back(y);
            request.Points.Z.push_back(z);
            request.Rows.push_back(static_cast<int32_t>(request.Rows.size() + 1));
        }
    request.Template.AxisMin = {0, 0};
    request.Template.AxisMax = {1, 1};
    request.Template.LabelFormat = {1, 1};
    request.Template.LabelDigits = {1, 1};
    request.Template.Intervals = {5, 5};
    request.XTitle = "x";
    request.YTitle = "y";
    request.ContourMin = 0;
    request.ContourMax = 1.2L;
    request.ContourInterval = 0.1L;
    for (int32_t n : {1, 2})
        if (TPlotWindow* w = PlotWindow(n)) w->Settings.PlotArea = {80, 40, 480, 520};
    bool made = RunContourPlot(request, 1) == TContourOutcome::Plotted;
    request.Bands = true;
    made = RunContourPlot(request, 2) == TContourOutcome::Plotted && made;
    PlotWindowsSideBySide();
    bool ok = Grab(frame, folder + "/qel-contour-plot.png") && made;
    // The dialog as Plot > Contour Plot opens it over the tables there are.
    ContourSetupDlg dialog(3, &frame);
    ok = GrabDialog(dialog, folder + "/qel-contour-plot-dialog.png") && ok;
    return ok;
}

bool GrabDialog(QDialog& dialog, const std::string& path) {
    dialog.show();
    Settle();
    const QPixmap screen = std::getenv("DISPLAY") ? QGuiApplication::primaryScreen()->grabWindow(0) : dialog.grab();
    const bool saved = screen.save(QString::fromStdString(path), "PNG");
    std::printf("%s %s\n", saved ? "wrote" : "could not write", path.c_str());
    dialog.close();
    return saved;
}


// The Curve Fit dialog after a quadratic fit of plot window 1's first curve
// (qel-curve-fit.png) and its Stats (qel-curve-fit-stats.png), then the plot with the
// fitted curve and its equation (qel-curve-fit-plot.png).
bool GrabCurveFit(MainFrame& frame, const std::string& folder) {
    CurrentPlotWindow = 1;
    CurveFitDlg dialog(CurveFitSourceOf(1), &frame);
    dialog.FormButton(FitPolynomial)->setChecked(true);
    dialog.SpinDIG()->setValue(2);
    dialog.OKBtn()->click();
    dialog.LegendBox()->setChecked(true);
    bool ok = GrabDialog(dialog, folder + "/qel-curve-fit.png");
    // Its Stats: every value and error whole.
    {
        const TCurveFit& fit = dialog.Session().Fit();
        CFStatsDlg stats(CurveFitStatisticsLines(fit), CurveFitStatsRows(fit), &frame);
        ok = GrabDialog(stats, folder + "/qel-curve-fit-stats.png") && ok;
    }
    ok = dialog.Session().Plot(true) && ok;
    if (TPlotWindow* w = PlotWindow(1)) w->Show();
    frame.ShowChildWindow(PlotWindowKind(1));
    if (auto* plot = dynamic_cast<QMdiSubWindow*>(WindowOfKind(PlotWindowKind(1)))) plot->showMaximized();
    PlotWindowChanged(1);
    return Grab(frame, folder + "/qel-curve-fit-plot.png") && ok;
}

// The Linear Regression dialog after a quadratic fit of the Lookup table's second
// column on its first, then its coefficients (qel-regression-stats.png beside it).
bool GrabRegression(MainFrame& frame, const std::string& path) {
    LinearRegressionDlg dialog(&frame);
    dialog.TableButton(LookupTableKind)->setChecked(true);
    dialog.ListBox1()->setCurrentRow(1);
    if (dialog.ListBox2()->count() > 0) dialog.ListBox2()->item(0)->setSelected(true);
    dialog.SpinDIG()->setValue(2);
    dialog.OKBtn()->click();
    bool ok = GrabDialog(dialog, path);
    const std::string stats = path.substr(0, path.size() - 4) + "-stats.png";
    return GrabDialog(*dialog.MakeStatsDialog(), stats) && ok;
}

// The Linear Regression dialog before its fit, as a user leaves out a term: the
// quadratic term clicked and excluded (crossed out in red), then the linear term
// clicked (framed) (qel-regression-terms.png).
bool GrabRegressionTerms(MainFrame& frame, const std::string& path) {
    LinearRegressionDlg dialog(&frame);
    dialog.TableButton(LookupTableKind)->setChecked(true);
    dialog.ListBox1()->setCurrentRow(1);
    if (dialog.ListBox2()->count() > 0) dialog.ListBox2()->item(0)->setSelected(true);
    dialog.SpinDIG()->setValue(2);
    dialog.show();
    Settle();
    const auto click = [&](std::size_t term) {
        if (term >= dialog.Picture().TermRects().size()) return;
        const TTermRect r = dialog.Picture().TermRects()[term];
        const QPointF at((r.Left + r.Right) / 2.0, (r.Top + r.Bottom) / 2.0);
        QMouseEvent press(QEvent::MouseButtonPress, at, dialog.Image()->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(dialog.Image(), &press);
    };
    click(2);
    dialog.ExcludeBtn()->click();
    click(1);
    return GrabDialog(dialog, path);
}

// The dialogs that edit the tables, nothing changed: Format of the Lookup table's
// second column (qel-format-column.png), Alter Values of the Parametric table's first
// column (qel-alter-column.png), the Tables menu's Alter Values (qel-alter-values.png),
// Insert/Delete Runs (qel-insert-runs.png) and Insert/Delete Lookup Cols
// (qel-insert-columns.png).
bool GrabTableEditDialogs(MainFrame& frame, const std::string& folder) {
    bool ok = true;
    if (TTableForm* lookup = TableFormOf(LookupTableKind); lookup && lookup->FindColumn(2)) {
        FormatTableDlg format(*lookup, 2, {2, 1, 2, 1}, &frame);
        ok = GrabDialog(format, folder + "/qel-format-column.png") && ok;
        InsertDeleteDlg columns(TReshapeItems::LookupColumns, &frame);
        ok = GrabDialog(columns, folder + "/qel-insert-columns.png") && ok;
    }
    if (TTableForm* runs = TableFormOf(ParametricTableKind); runs && runs->FindColumn(1)) {
        TableChgDlg change(*runs, 1, {1, 2, 1, 5}, true, &frame);
        ok = GrabDialog(change, folder + "/qel-alter-column.png") && ok;
        AlterValuesDlg alter(*runs, &frame);
        ok = GrabDialog(alter, folder + "/qel-alter-values.png") && ok;
        InsertDeleteDlg rows(TReshapeItems::ParametricRuns, &frame);
        ok = GrabDialog(rows, folder + "/qel-insert-runs.png") && ok;
    }
    return ok;
}

// The diagram window in run mode after its Calculate button solved the model: the
// diagram of the document given, or a small heater with an input and an output.
const char* const kDiagramExample = "m = 2\r\ncp = 4.18\r\nT1 = 20\r\nQ = m*cp*(T2 - T1)\r\n";

diagram::TMetafilePicture HeaterPicture() {
    using namespace diagram;
    MetafileWriter w;
    w.SetWindowOrg(0, 0);
    w.SetWindowExt(400, 200);
    w.Record(MetaCreatePenIndirect, {0, 3, 0, 0x8000, 0});        // dark green, 3 wide
    w.Record(MetaCreateBrushIndirect, {0, 0xFFFF, 0x00E0, 0});     // light yellow
    w.Record(MetaSelectObject, {0});
    w.Record(MetaSelectObject, {1});
    w.Record(MetaRoundRect, {20, 20, 150, 260, 50, 140});          // the heater
    w.Record(MetaMoveTo, {100, 20});                                 // pipe in
    w.Record(MetaLineTo, {100, 140});
    w.Record(MetaMoveTo, {100, 260});                                // pipe out
    w.Record(MetaLineTo, {100, 380});
    w.Record(MetaPolygon, {3, 370, 92, 380, 100, 370, 108});         // the flow's arrow
    TMetafilePicture p;
    p.MapMode = MapAnisotropic;
    p.XExt = 10160;  // 400 units
    p.YExt = 5080;
    p.Bits = w.Finish();
    return p;
}

bool GrabDiagram(MainFrame& frame, const std::string& document, const std::string& path) {
    diagram::TDiagramModel& d = diagram::Diagram();
    if (!document.empty() && ReadDocumentFile(false, document) && !d.TextItems.empty()) {
        // The document's own diagram.
    } else {
        frame.Equations()->Model().SetText(kDiagramExample);
        const int32_t t2 = FindOrAddVariable("T2");
        const int32_t q = FindOrAddVariable("Q");
        d.Reset();
        d.Main.Picture = HeaterPicture();
        d.ShowsMessage = false;
        diagram::TDiagramTextItem label;
        label.Text = "Heater";
        label.FontSize = 16;
        label.FontStyle = 1;
        label.Opaque = 0;
        label.Bounds = {165, 75, diagram::NotMeasured, diagram::NotMeasured};
        diagram::TDiagramTextItem input;
        input.Kind = diagram::ItemInput;
        input.VarIndex = static_cast<int16_t>(t2);
        input.Text = "60";
        input.Value = 60;
        input.Bounds = {250, 20, diagram::NotMeasured, diagram::NotMeasured};
        VariableAt(MainModule, t2)->Value = 60;
        diagram::TDiagramTextItem output = input;
        output.Kind = diagram::ItemOutput;
        output.VarIndex = static_cast<int16_t>(q);
        output.TextColor = 0x0000C0;  // dark red, stored as 0x00BBGGRR
        output.Bounds = {250, 130, diagram::NotMeasured, diagram::NotMeasured};
        d.TextItems = {label, input, output};
        d.Main.Calculate.Visible = true;
        d.Main.Calculate.Bounds = {20, 220, 110, 245};
    }
    frame.Action("DiagramWindow1")->trigger();
    auto* form = dynamic_cast<DiagramForm*>(WindowOfKind(wkDiagram));
    if (!form) return false;
    form->showMaximized();
    form->Canvas()->Sync();
    Settle();
    if (d.Main.Calculate.Visible) form->Canvas()->CalculateButton()->click();
    else frame.SolveCommand();
    Settle();
    return Grab(frame, path);
}

// The diagram of the last picture in edit mode: its tool bar shown, an item and a
// drawn rectangle selected (red frame, grab squares); back in run mode afterwards.
bool GrabDiagramEdit(MainFrame& frame, const std::string& path) {
    auto* form = dynamic_cast<DiagramForm*>(WindowOfKind(wkDiagram));
    if (!form) return false;
    diagram::TDiagramModel& d = diagram::Diagram();
    const std::vector<TDrawObject> objects = d.Objects;
    // The bar below the example's items, where it hides none of them.
    d.Main.ToolBar.Bounds.Left = 130;
    d.Main.ToolBar.Bounds.Top = 280;
    if (!form->ToolBarShown()) form->ToggleToolBar();
    TDrawObject box;
    box.Kind = DrawRectangle;
    box.LineType = 2;
    box.LineColor = 0x808000;
    box.FillColor = 0xFFFFFF;
    box.Bounds = {240, 120, 420, 170};
    box.Selected = 1;
    SetObjectHandles(box);
    d.Objects.push_back(box);
    if (!d.TextItems.empty()) d.TextItems.front().Selected = 1;
    form->Canvas()->Sync();
    Settle();
    const bool ok = Grab(frame, path);
    d.Objects = objects;
    form->Canvas()->EditHost()->Editing().UnselectAll();
    form->ToggleToolBar();
    Settle();
    return ok;
}

// New buttons made with the tool bar's Save, Load and Print tools, each in a free place
// of the window (none under the tool bar or on another); the diagram's buttons are
// put back afterwards.
bool GrabDiagramNewButtons(MainFrame& frame, const std::string& path) {
    auto* form = dynamic_cast<DiagramForm*>(WindowOfKind(wkDiagram));
    if (!form) return false;
    diagram::TDiagramModel& d = diagram::Diagram();
    const diagram::TDiagramModel kept = d;
    d.Main.ToolBar.Bounds.Left = 15;
    d.Main.ToolBar.Bounds.Top = 15;
    if (!form->ToolBarShown()) form->ToggleToolBar();
    DiagramToolBar* bar = form->Canvas()->EditHost()->ToolBar();
    for (const char* tool : {"MakeSaveButton", "MakeLoadButton", "MakePrintButton"}) bar->Button(tool)->click();
    Settle();
    const bool ok = Grab(frame, path);
    form->ToggleToolBar();
    d = kept;
    form->Canvas()->Sync();
    Settle();
    return ok;
}

}  // namespace

// The diagram's button and hot-area dialogs, filled from the diagram (a hot area is
// made for its dialog when the diagram has none), and the Print dialog's choice of
// diagram windows (qel-diagram-print-windows.png).
bool GrabDiagramButtonDialogs(const std::string& folder) {
    diagram::TDiagramModel& d = diagram::Diagram();
    if (d.HotAreas.empty()) {
        diagram::THotArea a;
        a.Name = "Heater details";
        a.Bounds = {150, 60, 260, 110};
        a.Window.WindowNumber = 1;
        d.HotAreas.push_back(a);
    }
    ModifyHotAreaDlg hotArea(d, 1);
    bool ok = GrabDialog(hotArea, folder + "/qel-diagram-hot-area.png");
    diagram::TPlotButtonDialogModel plot;
    plot.Open([](int32_t n) { return PlotWindow(n) && PlotWindow(n)->HasPlot(); });
    DiagPlotButtonDlg plotDialog(plot);
    ok = GrabDialog(plotDialog, folder + "/qel-diagram-plot-button.png") && ok;
    std::string caption = "Help", file = "heater.txt";
    bool bitmap = true, skip = false;
    HelpButtonInfoDlg help(caption, file, bitmap);
    ok = GrabDialog(help, folder + "/qel-diagram-help-button.png") && ok;
    diagram::TLinkButtonDialogModel link;
    link.Open(d);
    DiagLinkButtonDlg linkDialog(link);
    ok = GrabDialog(linkDialog, folder + "/qel-diagram-link-button.png") && ok;
    std::string calcCaption = "Calculate";
    int16_t action = diagram::CalcSolve;
    CalcButtonDlg calc(calcCaption, action, bitmap, skip);
    ok = GrabDialog(calc, folder + "/qel-diagram-calculate-button.png") && ok;
    // The Print dialog's choice of diagram windows (the diagram has a child window).
    LookupFileDlg printWindows(nullptr, LookupFileDlg::Mode::DiagramWindows);
    return GrabDialog(printWindows, folder + "/qel-diagram-print-windows.png") && ok;
}

// The print preview of the windows of the given kinds: its first page.
bool GrabPreview(MainFrame& frame, const std::string& path, const std::vector<int32_t>& kinds, const char* what) {
    PrintDlg dialog(frame.Equations()->Model(), frame.DocumentFile(), &frame);
    for (int32_t kind = 1; kind <= WindowKindCount; ++kind)
        if (QCheckBox* box = dialog.BoxOf(kind)) box->setChecked(std::find(kinds.begin(), kinds.end(), kind) != kinds.end());
    bool ok = false;
    QTimer shot;
    shot.setInterval(20);
    QObject::connect(&shot, &QTimer::timeout, [&] {
        // The list is looked at once, before events run: the events of the picture
        // and of Cancel close and delete windows that a list kept longer would name.
        QPointer<PrintPreviewWindow> preview;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* shown = qobject_cast<PrintPreviewWindow*>(w);
            if (shown && shown->isVisible()) {
                preview = shown;
                break;
            }
        }
        if (!preview) return;
        shot.stop();
        Settle();
        if (!preview) return;
        const QPixmap screen =
            std::getenv("DISPLAY") ? QGuiApplication::primaryScreen()->grabWindow(0) : preview->grab();
        ok = screen.save(QString::fromStdString(path), "PNG");
        if (ok) std::printf("wrote %s: the print preview of %s\n", path.c_str(), what);
        if (preview) preview->CancelButton()->click();
    });
    shot.start();
    dialog.Preview();
    return ok;
}


constexpr const char* kUsage =
    "usage: qelshot [MODEL [FOLDER]]\n"
    "Starts the program's main window (on the display, or offscreen without one), solves\n"
    "MODEL (an equation text, or a .QEL, .LIB or .XPT document; an empty MODEL or none:\n"
    "a small built-in example) and writes PNG pictures of the windows and dialogs into\n"
    "FOLDER (default: screenshots beside the program's bin folder), printing each one.\n"
    "Status 0 when every picture was written, 1 when one was not, 2 for a MODEL it\n"
    "cannot read.\n";

namespace {

// What the command line asks: the model's text (and its file), the pictures' folder.
struct TShotOptions {
    std::string Model = kExample;
    std::string ModelFile;  // empty for the built-in example
    std::string Folder;
};

// Reads the command line; false with the exit status for help (0) or a MODEL that
// cannot be read (2).
bool ReadArguments(int argc, char** argv, TShotOptions& options, int& status) {
    const std::string first = argc > 1 ? argv[1] : "";
    if (first == "--help" || first == "-h") {
        std::fputs(kUsage, stdout);
        status = 0;
        return false;
    }
    // An empty MODEL keeps the example, so that a FOLDER can follow it.
    if (!first.empty()) {
        std::vector<uint8_t> bytes;
        if (!ReadWholeFile(argv[1], bytes)) {
            std::fprintf(stderr, "qelshot: cannot read %s (a regular file of at most 64 MB)\n", argv[1]);
            status = 2;
            return false;
        }
        options.Model.assign(bytes.begin(), bytes.end());
        options.ModelFile = first;
    }
    options.Folder = argc > 2 && *argv[2]
                         ? argv[2]
                         : (std::filesystem::path(platform::ExecutableFolder()).parent_path() / "screenshots").string();
    return true;
}

// The model's file type, upper case (".QEL"); empty for the built-in example.
std::string ModelExtension(const TShotOptions& options) {
    return options.ModelFile.empty() ? ""
                                     : UpperCaseAscii(std::filesystem::path(options.ModelFile).extension().string());
}

// A document holds its equations among its other sections: open it as File > Open
// does and take the equations from the window. False when it cannot be opened.
bool TakeDocumentEquations(MainFrame& frame, TShotOptions& options) {
    const std::string extension = ModelExtension(options);
    if (extension != ".QEL" && extension != ".LIB" && extension != ".XPT") return true;
    if (!ReadDocumentFile(false, options.ModelFile)) {
        std::fprintf(stderr, "qelshot: cannot open the document %s\n", options.ModelFile.c_str());
        return false;
    }
    options.Model = frame.Equations()->Model().Text();
    return true;
}

// The model solved with its Solution, Residuals and print preview; then a model one
// equation short, whose count question takes its first button: the Debug window.
bool GrabSolvedModel(MainFrame& frame, const TShotOptions& options) {
    const std::string& folder = options.Folder;
    frame.Equations()->Model().SetText(options.Model);
    // The pictures name the model's file as the program names an opened one.
    if (!options.ModelFile.empty()) frame.SetDocumentFile(std::filesystem::absolute(options.ModelFile).string());
    frame.SolveCommand();
    frame.Area()->tileSubWindows();
    bool ok = Grab(frame, folder + "/qel-solution.png");
    frame.Action("Residuals1")->trigger();
    frame.Area()->tileSubWindows();
    ok = Grab(frame, folder + "/qel-residuals.png") && ok;
    ok = GrabPreview(frame, folder + "/qel-preview.png", {wkEquations, wkSolution}, "the Equations and Solution windows") && ok;

    frame.Equations()->Model().SetText(kShort);
    frame.SolveCommand();
    frame.Area()->tileSubWindows();
    return Grab(frame, folder + "/qel-debug.png") && ok;
}

// The model's first two numeric variables as the Parametric table's columns; their
// names, joined by commas.
std::string ChooseParametricColumns() {
    ParametricColumnVars.clear();
    std::string columns;
    if (const TModuleRecord* main = ModuleList.empty() ? nullptr : ModuleList[0]) {
        for (int32_t k = 1; k <= main->NumUsed && ParametricColumnVars.size() < 2; ++k) {
            const TVariableRecord* v = VariableAt(main, main->UsedList[static_cast<std::size_t>(k)]);
            if (!v || v->IsString) continue;
            ParametricColumnVars.push_back(main->UsedList[static_cast<std::size_t>(k)]);
            columns += (columns.empty() ? "" : ", ") + v->Name;
        }
    }
    return columns;
}

// The Solve Table dialog over the model with a Parametric table of ten runs (on a
// display the whole screen, as the user sees it); then the New Parametric Table dialog
// with the first two variables taken into the table, and New Lookup Table. saved says
// whether the Solve Table picture was written.
bool GrabTableDialogs(MainFrame& frame, const TShotOptions& options, bool& saved) {
    const std::string& folder = options.Folder;
    frame.Equations()->Model().SetText(options.Model);
    frame.CheckCommand();
    const std::string columns = ChooseParametricColumns();
    TableRows[ParametricTableKind] = 10;
    TableCols[ParametricTableKind] = static_cast<int32_t>(ParametricColumnVars.size());
    std::unique_ptr<TTableForm> table = TTableForm::Create(ParametricTableKind);
    FirstRun = 1;
    LastRun = 10;
    frame.RefreshCalculateMenu();
    SolveTableDlg dialog(false, &frame);
    dialog.show();
    Settle();
    const QPixmap screen = std::getenv("DISPLAY") ? QGuiApplication::primaryScreen()->grabWindow(0) : dialog.grab();
    const std::string path = folder + "/qel-solvetable.png";
    saved = screen.save(QString::fromStdString(path), "PNG");
    std::printf("%s %s: Solve Table over %s\n", saved ? "wrote" : "could not write", path.c_str(),
                columns.empty() ? "no variables" : columns.c_str());
    dialog.close();

    NewTableDlg newTable(0, &frame);
    for (int i = 0; i < 2 && i < newTable.VarList()->count(); ++i) newTable.VarList()->item(i)->setSelected(true);
    newTable.IncludeBtn()->click();
    bool ok = GrabDialog(newTable, folder + "/qel-new-parametric.png");
    NewLookupDlg newLookup(&frame);
    return GrabDialog(newLookup, folder + "/qel-new-lookup.png") && ok;
}

// The Parametric table of the pipe example solved, with its sum row, a coloured column
// and row, a border and the run marker; null when it could not be made.
TTableForm* SolvedParametricTable(MainFrame& frame) {
    frame.Equations()->Model().SetText(kTableExample);
    frame.CheckCommand();
    Preferences.TableSumRow = 1;
    ParametricColumnVars = {static_cast<int16_t>(FindVariable("D")), static_cast<int16_t>(FindVariable("A")),
                            static_cast<int16_t>(FindVariable("V_dot")), static_cast<int16_t>(FindVariable("m_dot"))};
    TableRows[ParametricTableKind] = 10;
    TableCols[ParametricTableKind] = 4;
    TTableForm* runs = KeepTableForm(TTableForm::Create(ParametricTableKind));
    if (!runs) return nullptr;
    for (int32_t r = 1; r <= 10; ++r) runs->SetmyCell(ParametricTableKind, r, 1, 0.01L * r, 1);
    runs->FindColumn(4)->ColorIndex = 7;
    runs->RowInfo[2].Border = 1;
    runs->RowInfo[5].ColorIndex = 1;
    FirstRun = 1;
    LastRun = 10;
    RunSolveTable(kTableExample);
    frame.ShowTable(ParametricTableKind);
    return runs;
}

// The X-Y plot of the solved table; Modify Plot and Modify Axis (its left Y axis) on
// it; the plot edited, its preview and its print to PDF; Plot Setup for the next plot
// window over the same table with two Y columns chosen.
bool GrabTablePlot(MainFrame& frame, const std::string& folder) {
    bool ok = GrabPlot(frame, folder + "/qel-plot.png");
    if (TPlotWindow* plot = PlotWindow(1); plot && plot->HasPlot()) {
        ModifyPlotDlg modifyPlot(*plot, 96, &frame);
        ok = GrabDialog(modifyPlot, folder + "/qel-modify-plot.png") && ok;
        ModifyAxisDlg modifyAxis(*plot, 2, &frame);
        ok = GrabDialog(modifyAxis, folder + "/qel-modify-axis.png") && ok;
    }
    ok = GrabEditedPlot(frame, folder + "/qel-plot-edited.png") && ok;
    ok = GrabPreview(frame, folder + "/qel-plot-preview.png", {PlotWindowKind(1)}, "the edited plot") && ok;
    ok = PrintToPdf(frame, folder + "/qel-plot-printed.pdf", {PlotWindowKind(1)}, "the edited plot") && ok;
    PlotSetupDlg plotSetup(2, false, false, &frame);
    std::vector<bool> ys(plotSetup.Model().YItems.size(), false);
    for (std::size_t i = 1; i < ys.size() && i < 3; ++i) ys[i] = true;
    plotSetup.Model().SelectY(ys);
    plotSetup.RefreshFromModel();
    return GrabDialog(plotSetup, folder + "/qel-plot-setup.png") && ok;
}

// A Lookup table opened from a lookup file with header lines: the saturation pressure
// of water (steam tables) by temperature. False when it did not open.
bool OpenSaturationLookup(const std::string& runtime) {
    const std::string lookupFile = runtime + "/Saturation.txt";
    std::ofstream(lookupFile, std::ios::binary) << "-1 -2\r\nF1 T [C]\r\nF3 P_sat [kPa]\r\n"
                                                   "20\t2.339\t\r\n40\t7.384\t\r\n60\t19.946\t\r\n"
                                                   "80\t47.414\t\r\n100\t101.42\t\r\n";
    return OpenLookupFile(lookupFile);
}

// The solved Parametric table and its plots, the Lookup table, the curve fit of the
// plot's first curve, the regression of the lookup's saturation pressure on its
// temperature, and the table editing dialogs.
bool GrabTables(MainFrame& frame, const std::string& folder, const std::string& runtime) {
    TTableForm* runs = SolvedParametricTable(frame);
    bool ok = Grab(frame, folder + "/qel-parametric.png") && runs;
    if (runs) ok = GrabTablePlot(frame, folder) && ok;
    const bool opened = OpenSaturationLookup(runtime);
    ok = Grab(frame, folder + "/qel-lookup.png") && ok && opened;
    if (runs) ok = GrabCurveFit(frame, folder) && ok;
    if (opened) ok = GrabRegression(frame, folder + "/qel-regression.png") && ok;
    if (opened) ok = GrabRegressionTerms(frame, folder + "/qel-regression-terms.png") && ok;
    return GrabTableEditDialogs(frame, folder) && ok;
}

// The Arrays table beside the Solution window, from the model when it has arrays, else
// from the wall example; Insert/Modify Array over it with its first array chosen.
bool GrabArrays(MainFrame& frame, const TShotOptions& options) {
    Preferences.UseArraysWindow = 1;
    frame.Equations()->Model().SetText(options.Model);
    frame.SolveCommand();
    const bool ownArrays = TableFormOf(ArraysTableKind) != nullptr;
    if (!ownArrays) {
        frame.Equations()->Model().SetText(kArraysExample);
        frame.SolveCommand();
    }
    const bool arrays = TableFormOf(ArraysTableKind) != nullptr;
    if (arrays) frame.ShowTable(ArraysTableKind);
    bool ok = Grab(frame, options.Folder + "/qel-arrays.png") && arrays;
    std::printf("  the Arrays table of %s\n", ownArrays ? "the model" : "the built-in wall example");
    InsertArrayDlg insertArray(frame.Equations()->Model(), frame.Equations()->width(), &frame);
    if (insertArray.NameList()->count() > 0) insertArray.NameList()->setCurrentIndex(0);
    return GrabDialog(insertArray, options.Folder + "/qel-insert-array.png") && ok;
}

// Function Information with Enthalpy and Steam chosen.
bool GrabFunctionInfo(MainFrame& frame, const std::string& folder) {
    FunctionInfoState().Reset();
    FuncInfoDlg functionInfo(FunctionInfoState(), {}, {}, &frame);
    functionInfo.CategoryButton(fcThermo)->click();
    for (int i = 0; i < functionInfo.Functions()->count(); ++i)
        if (functionInfo.Functions()->item(i)->text().startsWith(QStringLiteral("ENTHALPY ")))
            functionInfo.Functions()->setCurrentRow(i);
    const auto steam = functionInfo.SubstanceList()->findItems(QStringLiteral("Steam"), Qt::MatchExactly);
    if (!steam.isEmpty()) functionInfo.SubstanceList()->setCurrentItem(steam.front());
    return GrabDialog(functionInfo, folder + "/qel-function-info.png");
}

// The Macro window along the bottom, recording: the model solved and its solution
// copied. Recording ends with its picture: the window would stand behind every later one.
bool GrabMacroRecording(MainFrame& frame, const TShotOptions& options, const std::string& runtime) {
    frame.Equations()->Model().SetText(options.Model);
    const bool recording = ShowMacroWindow(frame, runtime + "/Session.vuv") != nullptr;
    frame.Equations()->Model().SetSelection(0, 5);
    frame.Equations()->Copy();
    frame.SolveCommand();
    frame.Solution()->CopyToClipboard();
    if (MacroForm* form = OpenMacroForm()) {
        form->raise();
        frame.Area()->setActiveSubWindow(form);
    }
    const bool ok = Grab(frame, options.Folder + "/qel-macro.png") && recording;
    if (MacroForm* form = OpenMacroForm()) form->close();
    Settle();
    return ok;
}

// The settings dialogs of the Options menu over the model, and File > Make
// Distributable Program on its first model's page.
bool GrabSettingsDialogs(MainFrame& frame, const std::string& folder) {
    StopCritDlg tolerances(&frame);
    bool ok = GrabDialog(tolerances, folder + "/qel-tolerances.png");
    UnitSysDlg unitSystem(&frame);
    ok = GrabDialog(unitSystem, folder + "/qel-unit-system.png") && ok;
    PreferencesDlg preferences(&frame);
    ok = GrabDialog(preferences, folder + "/qel-preferences.png") && ok;
    ConstantDlg constants(frame.Equations()->Model(), &frame);
    ok = GrabDialog(constants, folder + "/qel-constants.png") && ok;
    {
        const TCurrentModuleScope main(MainModule);
        const TRunFlagScope everyModule(VarInfoMainOnly, 0);  // as Options > Variable Info opens it
        VarInfoDlg varInfo(&frame);
        ok = GrabDialog(varInfo, folder + "/qel-varinfo.png") && ok;
        varInfo.reject();
    }
    DVarInfoDlg defaultInfo(&frame);
    ok = GrabDialog(defaultInfo, folder + "/qel-default-info.png") && ok;
    defaultInfo.reject();

    StandAloneDlg distributable(frame.DocumentFile().empty() ? "Model.QEL" : frame.DocumentFile(), &frame);
    distributable.Pages()->setCurrentIndex(1);
    return GrabDialog(distributable, folder + "/qel-distributable.png") && ok;
}

// The Formatted Equations window over the given model, or over an example with
// fractions, roots, an integral, a sum, Greek names, a DUPLICATE block, routines and
// both kinds of comments.
bool GrabFormattedEquations(MainFrame& frame, const TShotOptions& options) {
    frame.Equations()->Model().SetText(options.ModelFile.empty() ? kFormattedExample : options.Model);
    EquationsCompiled = 0;  // as an edit of the text leaves it
    frame.Action("FormattedEquations1")->trigger();
    bool ok = true;
    auto* formatted = dynamic_cast<QMdiSubWindow*>(WindowOfKind(wkFormatted));
    if (!formatted || !WindowOfKind(wkFormatted)->Shown()) {
        std::fprintf(stderr, "qelshot: the Formatted Equations window did not open (an error in the model?)\n");
        ok = false;
    } else {
        formatted->showMaximized();
    }
    Settle();
    return Grab(frame, options.Folder + "/qel-formatted-equations.png") && ok;
}

}  // namespace

int main(int argc, char** argv) {
    TShotOptions options;
    if (int status = 0; !ReadArguments(argc, argv, options, status)) return status;
    if (!std::getenv("DISPLAY") && !std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    platform::QuietQtPlatformNotes();
    QApplication app(argc, argv);
    platform::HeadlessPlatform headless;
    headless.quiet = true;
    platform::Install(headless.AsServices());
    // The system's printers, and PDF files, as the program prints to them.
    platform::QtPrinters printers;
    platform::InstallPrinters(&printers);

    const std::string& folder = options.Folder;
    std::filesystem::create_directories(folder);
    // A runtime folder of this run's own: two runs at once do not share or remove it.
    const std::string runtime = (std::filesystem::temp_directory_path() / ("qelshot-run-" + std::to_string(getpid()))).string();
    std::filesystem::create_directories(runtime);

    DesktopSession session;
    if (!session.Start({"/MULT"}, runtime)) return 1;
    MainFrame& frame = *session.Frame();
    frame.showNormal();
    frame.setGeometry(0, 0, 1280, 800);
    Settle();
    if (!TakeDocumentEquations(frame, options)) return 2;

    bool ok = GrabSolvedModel(frame, options);
    bool saved = false;
    ok = GrabTableDialogs(frame, options, saved) && ok;
    ok = GrabTables(frame, folder, runtime) && ok;
    ok = GrabArrays(frame, options) && ok;
    ok = GrabFunctionInfo(frame, folder) && ok;
    ok = GrabMacroRecording(frame, options, runtime) && ok;
    ok = GrabSettingsDialogs(frame, folder) && ok;
    ok = GrabFormattedEquations(frame, options) && ok;
    ok = GrabPropertyPlots(frame, folder) && ok;
    ok = GrabContourPlots(frame, folder) && ok;
    ok = GrabDiagram(frame, ModelExtension(options) == ".QEL" ? options.ModelFile : std::string(),
                     folder + "/qel-diagram.png") && ok;
    ok = GrabDiagramEdit(frame, folder + "/qel-diagram-edit.png") && ok;
    ok = GrabDiagramNewButtons(frame, folder + "/qel-diagram-new-buttons.png") && ok;
    ok = GrabDiagramButtonDialogs(folder) && ok;
    std::filesystem::remove_all(runtime);
    return ok && saved ? 0 : 1;
}
