/*
 * Runs three dialogs for fitting a curve to plotted points: the main one, a grid of guesses and
 * bounds for a typed equation, and a grid of statistics. The main dialog turns edits into calls on
 * session_ and then redraws itself from that model. Its default button has two stages: the first
 * press fits, and once the model reports a result to plot, the next press plots and closes. While
 * code fills widgets, filling_ is set so that their handlers do not take the values for the user's
 * edits.
 */
#include "tables/ui/CurveFitDlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>
#include "core/errors/ErrorState.h"
#include "core/help/ui/HelpTopicProperty.h"
#include "platform/Platform.h"
#include "platform/qt/OkCancelRow.h"
#include "platform/qt/TextCodec.h"
#include "tables/fit/FitGuesses.h"
#include "tables/fit/UserEquationFit.h"
#include "tables/ui/GridToContents.h"

namespace qel {

namespace {

// The model's strings are Windows-1252 and Qt's are Unicode; the argument type picks the
// direction.
QString Text(const std::string& s) { return platform::FromWindows1252(s); }
std::string Text(const QString& s) { return platform::ToWindows1252(s); }

// The height of the equation's box, drawn or typed: three lines of the equation.
constexpr int EquationBoxHeight = 60;

}  // namespace

// Backslash u opens a superscript, backslash d a subscript, and a backslash before anything else
// closes the innermost one. So x, backslash, u, 2, backslash gives x with a raised 2. A subscript
// inside a superscript needs two closing backslashes: the first takes open from 3 to 1, the second
// from 1 to 0.
QString CurveFitDlg::EquationHtml(const std::string& text) {
    QString html;
    int open = 0;  // 1 superscript, 2 subscript, 3 subscript inside a superscript
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\\' && i + 1 < text.size() && (text[i + 1] == 'u' || text[i + 1] == 'd')) {
            const bool up = text[i + 1] == 'u';
            html += up ? "<sup>" : "<sub>";
            open = up ? 1 : (open == 1 ? 3 : 2);
            ++i;
        } else if (c == '\\') {
            if (open == 3) {
                html += "</sub>";
                open = 1;
            } else if (open != 0) {
                html += open == 1 ? "</sup>" : "</sub>";
                open = 0;
            }
        } else if (c == '-') {
            html += QChar(0x2013);  // character 150 of Windows-1252
        } else {
            // One byte is one character in Windows-1252, so the text can be converted bytewise;
            // escaping keeps a typed less-than sign or ampersand from being read as markup.
            html += Text(std::string(1, c)).toHtmlEscaped();
        }
    }
    return html;
}

// The widgets come first, then the kept settings, and the handlers of form, order, curve, names
// and equation after that, so loading the settings is not taken for edits. The closing ShowForm
// and Refresh bring the display in line with the model.
CurveFitDlg::CurveFitDlg(TCurveFitSource source, QWidget* parent)
    : QDialog(parent), session_(std::make_unique<TCurveFitDialogModel>(std::move(source))) {
    setWindowTitle(QStringLiteral("Curve Fit Plotted Data"));
    SetHelpTopic(this, HelpTopic::CurveFit);
    setObjectName(QStringLiteral("CurveFitDlg"));
    auto* layout = new QVBoxLayout(this);
    // The window whose curves are fitted; shown once windows are offered.
    auto* windowRow = new QHBoxLayout;
    windowLabel_ = new QLabel(QStringLiteral("Plot &window"), this);
    windowBox_ = new QComboBox(this);
    windowBox_->setObjectName(QStringLiteral("PlotWindowBox"));
    windowLabel_->setBuddy(windowBox_);
    windowRow->addWidget(windowLabel_);
    windowRow->addWidget(windowBox_, 1);
    layout->addLayout(windowRow);
    windowLabel_->hide();
    windowBox_->hide();
    connect(windowBox_, &QComboBox::currentIndexChanged, this, [this](int index) {
        // Clearing the box sends index -1, and filling it sends the index of the first item added;
        // neither is a choice by the user.
        if (filling_ || index < 0) return;
        ChoosePlotWindow(windowBox_->itemData(index).toInt());
    });
    layout->addWidget(new QLabel(QStringLiteral("Plot"), this));
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("ListBox"));
    list_->setMaximumHeight(90);
    for (const TFitCurveChoice& c : session_->Source().Curves) list_->addItem(Text(c.Description));
    layout->addWidget(list_);
    // Said while the chosen line no longer shows its table's values.
    staleNote_ = new QLabel(this);
    staleNote_->setObjectName(QStringLiteral("StaleNote"));
    staleNote_->setWordWrap(true);
    staleNote_->setStyleSheet(QStringLiteral("color: red"));
    staleNote_->hide();
    layout->addWidget(staleNote_);

    auto* middle = new QHBoxLayout;
    auto* formBox = new QGroupBox(QStringLiteral("Equation form"), this);
    auto* formLayout = new QGridLayout(formBox);
    const char* captions[] = {"Polynomial order", "Exponential", "Power", "Logarithmic", "Enter/edit equation"};
    const char* names[] = {"PolyB", "ExpoB", "PowerB", "LogB", "UserB"};
    // Button k stands for kind k + 1, here and in the handlers and the kept settings, so captions,
    // names and kinds must keep one order.
    for (int k = 0; k < 5; ++k) {
        forms_[static_cast<std::size_t>(k)] = new QRadioButton(QString::fromLatin1(captions[k]), formBox);
        forms_[static_cast<std::size_t>(k)]->setObjectName(QString::fromLatin1(names[k]));
        formLayout->addWidget(forms_[static_cast<std::size_t>(k)], k, 0);
    }
    order_ = new QSpinBox(formBox);
    order_->setObjectName(QStringLiteral("SpinDIG"));
    order_->setRange(0, MaxPolynomialOrder);
    // Stepping up from the highest order leads to 0, and down from 0 to the highest.
    order_->setWrapping(true);
    formLayout->addWidget(order_, 0, 1);
    middle->addWidget(formBox);
    auto* names_ = new QGridLayout;
    xName_ = new QLineEdit(this);
    xName_->setObjectName(QStringLiteral("XName"));
    yName_ = new QLineEdit(this);
    yName_->setObjectName(QStringLiteral("YName"));
    names_->addWidget(new QLabel(QStringLiteral("X-Name"), this), 0, 0);
    names_->addWidget(xName_, 0, 1);
    names_->addWidget(new QLabel(QStringLiteral("Y-Name"), this), 1, 0);
    names_->addWidget(yName_, 1, 1);
    legendBox_ = new QCheckBox(QStringLiteral("Place equation on plot"), this);
    legendBox_->setObjectName(QStringLiteral("LegendBox"));
    copyBox_ = new QCheckBox(QStringLiteral("Copy equation to Clipboard"), this);
    copyBox_->setObjectName(QStringLiteral("CopyBox"));
    names_->addWidget(legendBox_, 2, 0, 1, 2);
    names_->addWidget(copyBox_, 3, 0, 1, 2);
    middle->addLayout(names_);
    layout->addLayout(middle);

    // The drawn equation and the memo take turns in one box of fixed height: a fitted
    // equation longer than the box scrolls in it instead of growing the dialog.
    auto* paintBox = new QScrollArea(this);
    paintBox->setObjectName(QStringLiteral("PaintEqnBox"));
    paintBox->setFrameShape(QFrame::Panel);
    paintBox->setWidgetResizable(true);
    paintBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    paintBox->setFixedHeight(EquationBoxHeight);
    paintEqn_ = new QLabel(paintBox);
    paintEqn_->setObjectName(QStringLiteral("PaintEqn"));
    paintEqn_->setTextFormat(Qt::RichText);
    paintEqn_->setWordWrap(true);
    paintEqn_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    paintBox->setWidget(paintEqn_);
    userEqn_ = new QPlainTextEdit(this);
    userEqn_->setObjectName(QStringLiteral("UserEqn"));
    userEqn_->setFixedHeight(EquationBoxHeight);
    layout->addWidget(paintBox);
    layout->addWidget(userEqn_);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    okBtn_ = new QPushButton(QStringLiteral("Fit"), this);
    okBtn_->setObjectName(QStringLiteral("OKBtn"));
    okBtn_->setDefault(true);
    statsBtn_ = new QPushButton(QStringLiteral("Stats"), this);
    statsBtn_->setObjectName(QStringLiteral("StatsBtn"));
    cancelBtn_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancelBtn_->setObjectName(QStringLiteral("CancelBtn"));
    buttons->addWidget(okBtn_);
    buttons->addWidget(statsBtn_);
    buttons->addWidget(cancelBtn_);
    layout->addLayout(buttons);

    // The settings kept from the last use.
    filling_ = true;
    order_->setValue(CurveFitSettings.Order);
    legendBox_->setChecked(CurveFitSettings.PlaceOnPlot != 0);
    copyBox_->setChecked(CurveFitSettings.CopyToClipboard != 0);
    // A kept kind outside 1 to 5 is brought to the nearest end before it selects a button: 0 gives
    // the first, 9 the last.
    forms_[static_cast<std::size_t>(std::clamp(CurveFitSettings.Kind, 1, 5) - 1)]->setChecked(true);
    if (list_->count() > 0) list_->setCurrentRow(0);
    xName_->setText(Text(session_->XName()));
    yName_->setText(Text(session_->YName()));
    userEqn_->setPlainText(CurveFitSettings.EquationText.empty() ? Text(session_->UserPrompt())
                                                                 : Text(CurveFitSettings.EquationText));
    filling_ = false;
    if (session_->Chosen() < 0) ThrottledBeep();

    for (int k = 0; k < 5; ++k) {
        connect(forms_[static_cast<std::size_t>(k)], &QRadioButton::toggled, this, [this, k](bool on) {
            // Changing the form toggles two buttons, the old one off and the new one on; only the
            // second is acted on.
            if (!on || filling_) return;
            session_->SetKind(k + 1);
            ShowForm(true);
            Refresh();
        });
    }
    connect(order_, &QSpinBox::valueChanged, this, [this](int value) {
        if (filling_) return;
        // SpinOrder takes a change, not a value: with the model at 2, a spin to 3 passes 1, and
        // wrapping from the highest order to 0 passes a negative number.
        session_->SpinOrder(value - session_->Order());
        filling_ = true;
        // Setting an order means the polynomial form. Its button is checked under filling_, so the
        // button's handler, which would call SetKind, stays out and the display is brought up to
        // date here.
        forms_[0]->setChecked(true);
        filling_ = false;
        ShowForm();
        Refresh();
    });
    connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (filling_) return;
        session_->ChooseCurve(row);
        filling_ = true;
        // The names depend on the chosen curve, so they are read back only after ChooseCurve.
        xName_->setText(Text(session_->XName()));
        yName_->setText(Text(session_->YName()));
        filling_ = false;
        RefreshPrompt();
        Refresh();
    });
    const auto namesChanged = [this] {
        if (filling_) return;
        session_->SetNames(Text(xName_->text()), Text(yName_->text()));
        RefreshPrompt();
        Refresh();
    };
    connect(xName_, &QLineEdit::textEdited, this, namesChanged);
    connect(yName_, &QLineEdit::textEdited, this, namesChanged);
    connect(userEqn_, &QPlainTextEdit::textChanged, this, [this] {
        // setPlainText sends this signal too; without the test, a prompt put in by code would be
        // stored as the user's equation.
        if (filling_) return;
        session_->SetUserEquation(Text(userEqn_->toPlainText()));
        Refresh();
    });
    connect(okBtn_, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    connect(statsBtn_, &QPushButton::clicked, this, [this] { StatsBtnClick(); });
    connect(cancelBtn_, &QPushButton::clicked, this, &QDialog::reject);
    ShowForm(true);
    Refresh();
}

CurveFitDlg::~CurveFitDlg() = default;

// The source for another window is built only when that window is chosen, through sourceOf, so
// that function must stay callable as long as the dialog lives. The current number is kept so that
// choosing the same window again does nothing.
void CurveFitDlg::OfferPlotWindows(const PlotWindowChoices& windows, int32_t current,
                                      std::function<TCurveFitSource(int32_t)> sourceOf) {
    sourceOf_ = std::move(sourceOf);
    windowNumber_ = current;
    filling_ = true;
    windowBox_->clear();
    for (const auto& [number, text] : windows) {
        windowBox_->addItem(Text(text), number);
        if (number == current) windowBox_->setCurrentIndex(windowBox_->count() - 1);
    }
    filling_ = false;
    windowBox_->setVisible(!windows.empty());
    windowLabel_->setVisible(!windows.empty());
}

// The new model replaces the old one together with its fit, and the curves and names shown are
// read from it, so it must be in place before the list is filled.
void CurveFitDlg::ChoosePlotWindow(int32_t number) {
    if (!sourceOf_ || number == windowNumber_) return;
    windowNumber_ = number;
    session_ = std::make_unique<TCurveFitDialogModel>(sourceOf_(number));
    // A typed equation is handed on to the new model, so that changing windows does not lose it; a
    // prompt is left to RefreshPrompt, which writes a new one.
    if (session_->Kind() == FitUserEquation && !TCurveFitDialogModel::IsUserPrompt(Text(userEqn_->toPlainText())))
        session_->SetUserEquation(Text(userEqn_->toPlainText()));
    filling_ = true;
    list_->clear();
    for (const TFitCurveChoice& c : session_->Source().Curves) list_->addItem(Text(c.Description));
    if (list_->count() > 0) list_->setCurrentRow(0);
    xName_->setText(Text(session_->XName()));
    yName_->setText(Text(session_->YName()));
    filling_ = false;
    if (session_->Chosen() < 0) ThrottledBeep();
    RefreshPrompt();
    Refresh();
}

void CurveFitDlg::RefreshPrompt() {
    // An equation typed in the memo stays while its form is chosen; a prompt (or an
    // equation put aside for another form) takes the names now in use.
    if (session_->Kind() == FitUserEquation && !TCurveFitDialogModel::IsUserPrompt(Text(userEqn_->toPlainText()))) return;
    filling_ = true;
    userEqn_->setPlainText(Text(session_->UserPrompt()));
    filling_ = false;
}

// The memo is shown for a typed equation that is not yet fitted, the drawn equation otherwise.
// chosen is true only when the form has just been picked or the dialog opens: Refresh runs at each
// keystroke in the memo, and selecting all there would let the next key replace the text.
void CurveFitDlg::ShowForm(bool chosen) {
    const bool user = session_->Kind() == FitUserEquation && !session_->Plotting();
    // The box going away is hidden first: for a moment both shown would make room
    // for both, and the dialog would keep that height.
    QWidget* paintBox = findChild<QScrollArea*>(QStringLiteral("PaintEqnBox"));
    QWidget* leaving = user ? paintBox : static_cast<QWidget*>(userEqn_);
    QWidget* coming = user ? static_cast<QWidget*>(userEqn_) : paintBox;
    leaving->hide();
    coming->show();
    if (user && chosen) {
        userEqn_->selectAll();
        userEqn_->setFocus();
    }
}

// Plotting() tells the two stages apart: before a fit the button says Fit and the options for the
// result are off; after it the button says Plot and the equation turns from blue to red. It has to
// be called after a change to the model, as the widgets do not follow by themselves.
void CurveFitDlg::Refresh() {
    const std::string stale = session_->StaleNote();
    staleNote_->setText(Text(stale));
    staleNote_->setVisible(!stale.empty());
    const bool plotting = session_->Plotting();
    okBtn_->setText(plotting ? QStringLiteral("Plot") : QStringLiteral("Fit"));
    legendBox_->setEnabled(plotting);
    copyBox_->setEnabled(plotting);
    statsBtn_->setEnabled(plotting);
    // Both values go in with one arg call, so a percent sign and digit inside the equation text is
    // not taken for a place to fill.
    paintEqn_->setText(QStringLiteral("<span style=\"color:%1\">%2</span>")
                           .arg(plotting ? QStringLiteral("red") : QStringLiteral("blue"),
                                EquationHtml(session_->ShownEquation())));
    // After a fit of a typed equation the fitted one, with its numbers, takes the
    // memo's place.
    ShowForm();
}

void CurveFitDlg::OKBtnClick() {
    if (session_->Plotting()) {
        // Both options are kept before plotting, so they survive even when the plot is refused.
        CurveFitSettings.PlaceOnPlot = legendBox_->isChecked() ? 1 : 0;
        CurveFitSettings.CopyToClipboard = copyBox_->isChecked() ? 1 : 0;
        if (!session_->Plot(legendBox_->isChecked())) {
            ThrottledBeep();
            return;
        }
        if (copyBox_->isChecked()) platform::ClipboardText().SetText(session_->PlainEquation());
        accept();
        return;
    }
    // Tested before the equation is compiled and guesses are asked for, so the user does not fill
    // in a grid for a fit that cannot run.
    const std::string few = session_->TooFewPoints();
    if (!few.empty()) {
        ShowMessageDialog(few, mkWarning, true);
        return;
    }
    if (session_->Kind() == FitUserEquation) {
        session_->SetUserEquation(Text(userEqn_->toPlainText()));
        if (!session_->CheckUserEquation()) {
            ShowMessageDialog(ErrorBoxText(ErrorCode), mkError, false);
            ErrorCode = 0;
            userEqn_->selectAll();
            userEqn_->setFocus();
            return;
        }
        // The grid works on the equation that the check has just compiled, so this cannot come
        // earlier. Cancelling it returns to the dialog without a fit.
        CFGuessDlg guesses(this);
        if (guesses.exec() != QDialog::Accepted) return;
    }
    // A long fit lets the desktop handle its messages now and then, to hear Esc: the
    // dialog takes no input meanwhile, so that the Esc stops the fit and not the dialog
    // and no click starts anything while it runs.
    QPointer<QWidget> focused = focusWidget();
    // A disabled widget loses the focus, so the one noted above gets it back after the fit; the
    // QPointer turns null if that widget is destroyed while messages are handled.
    setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool fitted = session_->DoFit();
    QApplication::restoreOverrideCursor();
    setEnabled(true);
    if (focused) focused->setFocus();
    if (!fitted) {
        // Esc stops the fit silently; every other failure is told, and no equation
        // of an earlier fit stands for this one.
        if (ErrorCode != 0 && ErrorCode != ErrCancelled) ShowMessageDialog(ErrorBoxText(ErrorCode), mkError, false);
        ErrorCode = 0;
        Refresh();
        return;
    }
    // Reaching the limit is not a failure: the fit found so far is kept and shown, with a notice.
    if (session_->IterationLimit()) ShowMessageDialog(LoadMessageText(MsgIterationLimit), mkInformation, true);
    Refresh();
}

// Reads the fit held by the model; Refresh enables the button only while there is a result to
// plot.
void CurveFitDlg::StatsBtnClick() {
    const TCurveFit& fit = session_->Fit();
    CFStatsDlg stats(CurveFitStatisticsLines(fit), CurveFitStatsRows(fit), this);
    stats.exec();
}

// The rows are kept beside the grid because the copy is made from them, not from the cells' text.
CFStatsDlg::CFStatsDlg(const std::vector<std::string>& lines, const std::vector<TStatsRow>& rows,
                                         QWidget* parent)
    : QDialog(parent), rows_(rows) {
    setWindowTitle(QStringLiteral("Curve Fit Statistics"));
    SetHelpTopic(this, HelpTopic::CurveFit);
    auto* layout = new QVBoxLayout(this);
    for (const std::string& line : lines) layout->addWidget(new QLabel(Text(line), this));
    grid_ = new QTableWidget(static_cast<int>(rows.size()), 2, this);
    grid_->setObjectName(QStringLiteral("Grid"));
    grid_->setHorizontalHeaderLabels({QStringLiteral("         Value"), QStringLiteral("     Std. Error")});
    for (std::size_t r = 0; r < rows.size(); ++r) {
        grid_->setVerticalHeaderItem(static_cast<int>(r), new QTableWidgetItem(Text(rows[r].Label)));
        grid_->setItem(static_cast<int>(r), 0, new QTableWidgetItem(Text(rows[r].Value)));
        grid_->setItem(static_cast<int>(r), 1, new QTableWidgetItem(Text(rows[r].Error)));
    }
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    WidenGridToContents(grid_, 108, 12);
    layout->addWidget(grid_);
    clipbox_ = new QCheckBox(QStringLiteral("Copy to Clipboard"), this);
    clipbox_->setObjectName(QStringLiteral("Clipbox"));
    layout->addWidget(clipbox_);
    connect(grid_, &QTableWidget::itemSelectionChanged, this, [this] {
        // Selecting two or more cells is taken as a wish to copy; a single cell is not, since a
        // plain click selects one. The box is never cleared here.
        if (grid_->selectedItems().size() > 1) clipbox_->setChecked(true);
    });
    const platform::OkCancelButtons buttons = platform::AddOkCancelRow(this, layout);
    connect(buttons.ok, &QPushButton::clicked, this, [this] {
        if (clipbox_->isChecked()) {
            // The limits start past the opposite ends so that the first range replaces them.
            // Several ranges merge into one rectangle: rows 0 to 1 in column 0 and row 3 in column
            // 1 give rows 0 to 3. The copy counts these columns from 1, so they are passed as 1 to
            // 2.
            int top = static_cast<int>(rows_.size()), bottom = -1, left = 2, right = 1;
            for (const QTableWidgetSelectionRange& r : grid_->selectedRanges()) {
                top = std::min(top, r.topRow());
                bottom = std::max(bottom, r.bottomRow());
                left = std::min(left, r.leftColumn() + 1);
                right = std::max(right, r.rightColumn() + 1);
            }
            // Nothing selected: every row.
            if (bottom < 0) {
                top = 0;
                bottom = static_cast<int>(rows_.size()) - 1;
                left = 1;
                right = 2;
            }
            platform::ClipboardText().SetText(StatsCopyText(rows_, top, bottom, left, right));
        }
        accept();
    });
    connect(buttons.cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// The rows come from the shared user equation, so Check must have succeeded before this is built.
// The kept equation text serves as the window title.
CFGuessDlg::CFGuessDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(Text(CurveFitSettings.EquationText));
    SetHelpTopic(this, HelpTopic::CurveFit);
    auto* layout = new QVBoxLayout(this);
    const std::vector<TGuessCells> cells = GuessCells(CurveFitUserEquation());
    grid_ = new QTableWidget(static_cast<int>(cells.size()), 3, this);
    grid_->setObjectName(QStringLiteral("Grid"));
    grid_->setHorizontalHeaderLabels(
        {QStringLiteral("         Guess"), QStringLiteral("         Lower"), QStringLiteral("         Upper")});
    for (std::size_t r = 0; r < cells.size(); ++r) {
        const int row = static_cast<int>(r);
        grid_->setVerticalHeaderItem(row, new QTableWidgetItem(Text(cells[r].Label)));
        grid_->setItem(row, 0, new QTableWidgetItem(Text(cells[r].Guess)));
        grid_->setItem(row, 1, new QTableWidgetItem(Text(cells[r].Lower)));
        grid_->setItem(row, 2, new QTableWidgetItem(Text(cells[r].Upper)));
    }
    // Room for the widest value a cell can take: "-1.0000E+100" or "-infinity".
    WidenGridToContents(grid_, 107, 10);
    layout->addWidget(grid_);
    auto* edits = new QGridLayout;
    maxIt_ = new QLineEdit(Text(MaxIterationsText()), this);
    maxIt_->setObjectName(QStringLiteral("MaxIt"));
    tol_ = new QLineEdit(Text(ToleranceText()), this);
    tol_->setObjectName(QStringLiteral("tol"));
    edits->addWidget(new QLabel(QStringLiteral("Maximum Iterations = "), this), 0, 0);
    edits->addWidget(maxIt_, 0, 1);
    edits->addWidget(new QLabel(QStringLiteral("Stopping tolerance ="), this), 1, 0);
    edits->addWidget(tol_, 1, 1);
    layout->addLayout(edits);
    const platform::OkCancelButtons buttons = platform::AddOkCancelRow(this, layout);
    connect(buttons.ok, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    connect(buttons.cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// OK closes the dialog only when both the grid and the two settings are accepted. The grid goes
// first, so a bad tolerance is reported only after the guesses have passed.
void CFGuessDlg::OKBtnClick() {
    std::vector<TGuessCells> rows;
    for (int r = 0; r < grid_->rowCount(); ++r) {
        const auto cell = [&](int c) { return grid_->item(r, c) ? Text(grid_->item(r, c)->text()) : std::string{}; };
        rows.push_back({{}, cell(0), cell(1), cell(2)});
    }
    const TGuessRefusal refused = StoreGuessCells(CurveFitUserEquation(), rows);
    if (refused.Row >= 0) {
        ThrottledBeep();
        // Refused columns count from 1 and grid columns from 0: column 2 is the lower bound, in
        // grid column 1. A negative row means that nothing was refused.
        grid_->setCurrentCell(refused.Row, refused.Column - 1);
        grid_->setFocus();
        return;
    }
    const int32_t bad = StoreIterationSettings(Text(maxIt_->text()), Text(tol_->text()));
    if (bad != 0) {
        // 1 points to the iteration limit and any other nonzero value to the tolerance; the
        // refused text is selected so that typing replaces it.
        QLineEdit* edit = bad == 1 ? maxIt_ : tol_;
        ThrottledBeep();
        edit->setFocus();
        edit->selectAll();
        return;
    }
    accept();
}

}  // namespace qel
