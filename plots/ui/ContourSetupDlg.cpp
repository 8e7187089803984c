/*
 * Builds the contour plot dialog in code and keeps its widgets and model_ in step. A choice by
 * button, list or menu runs one cycle: Take() copies the boxes into the model, the handler makes
 * its change there, and Refresh() writes the model back to the widgets, with refreshing_ set so
 * that the signals this raises are ignored. The order matters, because Refresh() overwrites typed
 * text that Take() has not saved. OK runs the calculation inside the click handler, with the model
 * calling back to move the progress bar and ask whether Abort was pressed.
 */
#include "plots/ui/ContourSetupDlg.h"
#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QToolButton>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>
#include "core/errors/ErrorState.h"
#include "core/errors/MessageIds.h"
#include "core/help/ui/HelpTopicProperty.h"
#include "platform/qt/OkCancelRow.h"
#include "platform/qt/TextCodec.h"

namespace qel {

namespace {
// The model keeps its strings as Windows-1252 bytes, so text crosses to and from Qt through Text()
// and Back(); a plain QString conversion would take the bytes for UTF-8 and garble letters above
// 127.
QString Text(const std::string& s) { return platform::FromWindows1252(s); }
std::string Back(const QLineEdit* e) { return platform::ToWindows1252(e->text()); }

// A group of two edits, "First" and "Last" (a row or column range).
QGroupBox* FirstLastBox(const char* title, QWidget* parent, const char* firstName, const char* lastName,
                        QLineEdit*& first, QLineEdit*& last) {
    // The two edits come back through the reference parameters, so the caller's member pointers
    // are set once the call returns. The box is their Qt parent and deletes them with itself.
    auto* box = new QGroupBox(title, parent);
    auto* layout = new QGridLayout(box);
    first = new QLineEdit(box);
    first->setObjectName(firstName);
    last = new QLineEdit(box);
    last->setObjectName(lastName);
    layout->addWidget(new QLabel("First", box), 0, 0);
    layout->addWidget(first, 0, 1);
    layout->addWidget(new QLabel("Last", box), 1, 0);
    layout->addWidget(last, 1, 1);
    return box;
}
}  // namespace

ContourSetupDlg::ContourSetupDlg(int32_t window, QWidget* parent) : QDialog(parent) {
    // Parameter 1 is set before the text is loaded, so that the title can carry the window number.
    SetMessageParam(1, std::to_string(window));
    setWindowTitle(Text(LoadMessageText(MsgSetupForPlotWindow)));
    setObjectName("ContourSetup");
    SetHelpTopic(this, HelpTopic::NewPlot);
    auto* top = new QVBoxLayout(this);
    auto* axes = new QHBoxLayout;
    top->addLayout(axes);
    // Slot 0 is a placeholder: axes count from 1 here and in the model's arrays, so the same
    // number indexes titles, widgets and model fields without a shift.
    const char* const titles[] = {"", "X-Axis", "Y-Axis", "Contour Variable"};
    for (int32_t axis = 1; axis <= 3; ++axis) {
        auto* g = new QGroupBox(titles[axis], this);
        auto* grid = new QGridLayout(g);
        auto* list = new QListWidget(g);
        // Picks one letter of the literal: axis 1 gives ListBoxX, axis 3 gives ListBoxZ.
        list->setObjectName(QString("ListBox%1").arg(QChar("XYZ"[axis - 1])));
        lists_[static_cast<std::size_t>(axis)] = list;
        grid->addWidget(list, 0, 0, 1, 2);
        const char* const names[] = {"Minimum", "Maximum", "Interval"};
        std::array<QLineEdit*, 3> edits{};
        for (int k = 0; k < 3; ++k) {
            edits[static_cast<std::size_t>(k)] = new QLineEdit(g);
            grid->addWidget(new QLabel(names[k], g), 1 + k, 0);
            grid->addWidget(edits[static_cast<std::size_t>(k)], 1 + k, 1);
        }
        min_[static_cast<std::size_t>(axis)] = edits[0];
        max_[static_cast<std::size_t>(axis)] = edits[1];
        interval_[static_cast<std::size_t>(axis)] = edits[2];
        // Scale kind, number format and grid lines exist for X and Y alone; the arrays behind them
        // have three slots, so index 3 would run past their end.
        if (axis <= 2) {
            auto* linear = new QRadioButton("Linear", g);
            auto* log = new QRadioButton("Log", g);
            linear->setChecked(true);
            log_[static_cast<std::size_t>(axis)] = log;
            linear_[static_cast<std::size_t>(axis)] = linear;
            grid->addWidget(linear, 4, 0);
            grid->addWidget(log, 4, 1);
            // "Format": the style letter and the digits, each a panel with its menu.
            auto* format = new QHBoxLayout;
            format->addWidget(new QLabel("Format", g));
            auto* style = new QToolButton(g);
            style->setObjectName(axis == 1 ? "XStyleBox" : "YStyleBox");
            style->setPopupMode(QToolButton::InstantPopup);
            auto* styleMenu = new QMenu(style);
            const std::pair<const char*, char> styles[] = {{"Automatic", 'A'}, {"Fixed decimal", 'F'}, {"Exponential", 'E'}};
            for (const auto& [caption, letter] : styles) {
                QAction* a = styleMenu->addAction(caption);
                a->setCheckable(true);
                a->setData(QChar(letter));
                connect(a, &QAction::triggered, this, [this, axis, letter = letter] {
                    // Without this the Refresh() below would put the model's older texts back over
                    // numbers just typed in the edits.
                    Take();
                    model_.SetStyle(axis, letter);
                    Refresh();
                });
            }
            // The actions are checkable but not grouped, so a click flips just its own tick.
            // Setting the ticks from the model at each opening marks the current style and clears
            // the rest.
            connect(styleMenu, &QMenu::aboutToShow, this, [this, axis, styleMenu] {
                for (QAction* a : styleMenu->actions())
                    a->setChecked(a->data().toChar() == QChar(model_.Style[static_cast<std::size_t>(axis)]));
            });
            style->setMenu(styleMenu);
            style_[static_cast<std::size_t>(axis)] = style;
            auto* digits = new QToolButton(g);
            digits->setObjectName(axis == 1 ? "XDigitBox" : "YDigitBox");
            digits->setPopupMode(QToolButton::InstantPopup);
            auto* digitMenu = new QMenu(digits);
            for (int32_t d = 0; d <= 9; ++d) {
                QAction* a = digitMenu->addAction(QString::number(d));
                a->setCheckable(true);
                connect(a, &QAction::triggered, this, [this, axis, d] {
                    Take();
                    model_.Digits[static_cast<std::size_t>(axis)] = d;
                    Refresh();
                });
            }
            // Compares the caption as a number: with Digits at 3, the entry "3" gets the tick and
            // the other nine lose it.
            connect(digitMenu, &QMenu::aboutToShow, this, [this, axis, digitMenu] {
                for (QAction* a : digitMenu->actions())
                    a->setChecked(a->text().toInt() == model_.Digits[static_cast<std::size_t>(axis)]);
            });
            digits->setMenu(digitMenu);
            digits_[static_cast<std::size_t>(axis)] = digits;
            format->addWidget(style);
            format->addWidget(digits);
            format->addStretch();
            grid->addLayout(format, 5, 0, 1, 2);
            auto* gridBox = new QCheckBox("Grid lines", g);
            grid_[static_cast<std::size_t>(axis)] = gridBox;
            grid->addWidget(gridBox, 6, 0, 1, 2);
            if (axis == 1) {
                // The column range of 2-D table data, shown only then.
                columnsBox_ = FirstLastBox("Columns", g, "FirstCol2D", "LastCol2D", firstCol_, lastCol_);
                grid->addWidget(columnsBox_, 7, 0, 1, 2);
            }
            // Switching to Linear unchecks Log, so this one connection hears both directions: on
            // is true for Log and false for Linear. Refresh() sets the same button, hence the
            // guard.
            connect(log, &QRadioButton::toggled, this, [this, axis](bool on) {
                if (refreshing_) return;
                Take();
                model_.SetLog(axis, on);
                Refresh();
            });
        } else {
            // The third axis puts lines or bands in the grid row that Linear and Log fill on the
            // others. The check box gets no caption here, since Refresh() chooses it by plot kind.
            lines_ = new QRadioButton("Isometric Lines", g);
            bands_ = new QRadioButton("Color Bands", g);
            labels_ = new QCheckBox(g);
            grid->addWidget(lines_, 4, 0);
            grid->addWidget(bands_, 4, 1);
            grid->addWidget(labels_, 5, 0, 1, 2);
            connect(bands_, &QRadioButton::toggled, this, [this](bool on) {
                if (refreshing_) return;
                Take();
                model_.SetBands(on);
                Refresh();
            });
        }
        connect(list, &QListWidget::currentRowChanged, this, [this, axis](int row) {
            // Refresh() clears and refills the list, which moves the current row to -1 and back;
            // the two tests keep such moves from being taken for a choice by the user.
            if (refreshing_ || row < 0) return;
            Take();
            model_.ChooseColumn(axis, row, QApplication::keyboardModifiers() & Qt::ControlModifier);
            Refresh();
        });
        axes->addWidget(g);
    }
    auto* bottom = new QHBoxLayout;
    top->addLayout(bottom);
    auto* tableGroup = new QGroupBox("Table", this);
    auto* tl = new QVBoxLayout(tableGroup);
    const char* const tableNames[] = {"", "Parametric", "Lookup", "Arrays", "Integrals"};
    for (int32_t k = 1; k <= 4; ++k) {
        auto* b = new QRadioButton(tableNames[k], tableGroup);
        tables_[static_cast<std::size_t>(k)] = b;
        tl->addWidget(b);
        // Unlike toggled, clicked is not sent when Refresh() calls setChecked(), so this handler
        // needs no refreshing_ test.
        connect(b, &QRadioButton::clicked, this, [this, k] {
            Take();
            model_.ChooseTable(k);
            Refresh();
        });
    }
    bottom->addWidget(tableGroup);
    auto* typeGroup = new QGroupBox("Type", this);
    auto* tyl = new QVBoxLayout(typeGroup);
    columnsMode_ = new QRadioButton("3-column data", typeGroup);
    tableMode_ = new QRadioButton("2-D table data", typeGroup);
    tyl->addWidget(columnsMode_);
    tyl->addWidget(tableMode_);
    // "3-column data" has no connection of its own: choosing it unchecks this button and arrives
    // here with on false.
    connect(tableMode_, &QRadioButton::toggled, this, [this](bool on) {
        if (refreshing_) return;
        Take();
        model_.SetTableMode(on, QApplication::keyboardModifiers() & Qt::ControlModifier);
        Refresh();
    });
    bottom->addWidget(typeGroup);
    bottom->addWidget(FirstLastBox("Rows", this, "FromRowV", "ToRowV", firstRow_, lastRow_));
    auto* sliders = new QGroupBox(this);
    auto* sl = new QGridLayout(sliders);
    resolution_ = new QSlider(Qt::Horizontal, sliders);
    // The slider cuts a value outside 12 to 32 to the nearer end, so a model Resolution of 40
    // would show as 32 and be stored as 32 by the next Take().
    resolution_->setRange(12, 32);
    smoothing_ = new QSlider(Qt::Horizontal, sliders);
    smoothing_->setRange(0, 5);
    sl->addWidget(new QLabel("Resolution", sliders), 0, 0);
    sl->addWidget(resolution_, 0, 1);
    sl->addWidget(new QLabel("Smoothing", sliders), 1, 0);
    sl->addWidget(smoothing_, 1, 1);
    bottom->addWidget(sliders);

    progressPanel_ = new QWidget(this);
    auto* pl = new QHBoxLayout(progressPanel_);
    auto* busy = new QLabel("Calculations in progress....", progressPanel_);
    QFont bold = busy->font();
    bold.setBold(true);
    busy->setFont(bold);
    progress_ = new QProgressBar(progressPanel_);
    // The range matches the percent handed to the callback in OKBtnClick(), so a value of 40 reads
    // "40% Completed".
    progress_->setRange(0, 100);
    progress_->setFormat("%p% Completed");
    abort_ = new QPushButton("Abort", progressPanel_);
    pl->addWidget(busy);
    pl->addWidget(progress_);
    pl->addWidget(abort_);
    progressPanel_->hide();
    top->addWidget(progressPanel_);
    // This can run while OKBtnClick() is still on the stack, from its processEvents() call. It
    // raises the flag and hides the panel; the calculation hears of it when the callback returns.
    connect(abort_, &QPushButton::clicked, this, [this] {
        ThrottledBeep();
        aborted_ = true;
        progressPanel_->hide();
    });

    const platform::OkCancelButtons buttons = platform::AddOkCancelRow(this, top);
    ok_ = buttons.ok;
    // OK goes to OKBtnClick() and not to accept(), since closing depends on the outcome the model
    // reports.
    connect(ok_, &QPushButton::clicked, this, &ContourSetupDlg::OKBtnClick);
    connect(buttons.cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Comes last, because Refresh() reads through the widget pointers set above.
    model_.Activate();
    Refresh();
}

// Redraws the dialog from model_, hidden widgets included. That matters because Take() reads
// hidden widgets too: a grid line choice, for example, is still in its box while Color Bands hides
// it.
void ContourSetupDlg::Refresh() {
    refreshing_ = true;
    for (int32_t k = 1; k <= 4; ++k) {
        tables_[static_cast<std::size_t>(k)]->setEnabled(model_.TableExists[static_cast<std::size_t>(k)]);
        // Qt ignores unchecking the checked button of an exclusive group. Going from kind 1 to
        // kind 3, the false for button 1 has no effect, and it is the true for button 3 that
        // clears it.
        tables_[static_cast<std::size_t>(k)]->setChecked(model_.TableKind == k);
    }
    for (int32_t axis = 1; axis <= 3; ++axis) {
        QListWidget* list = lists_[static_cast<std::size_t>(axis)];
        list->clear();
        for (const std::string& n : model_.Names) list->addItem(Text(n));
        list->setCurrentRow(model_.Column[static_cast<std::size_t>(axis)]);
        min_[static_cast<std::size_t>(axis)]->setText(Text(model_.Min[static_cast<std::size_t>(axis)]));
        max_[static_cast<std::size_t>(axis)]->setText(Text(model_.Max[static_cast<std::size_t>(axis)]));
        interval_[static_cast<std::size_t>(axis)]->setText(Text(model_.Interval[static_cast<std::size_t>(axis)]));
        list->setVisible(!model_.TableMode2D);
        if (axis <= 2) {
            const std::size_t a = static_cast<std::size_t>(axis);
            // Both calls are needed: with Log checked and the model linear, unchecking Log is
            // ignored as above, and checking Linear does the switch.
            log_[a]->setChecked(model_.Log[a]);
            linear_[a]->setChecked(!model_.Log[a]);
            interval_[a]->setEnabled(!model_.Log[a]);
            style_[a]->setText(QString(QChar(model_.Style[a])));
            digits_[a]->setText(QString::number(model_.Digits[a]));
            // The digits of the automatic style are its own: the panel is greyed.
            digits_[a]->setEnabled(model_.Style[a] != 'A');
            grid_[a]->setChecked(model_.Grid[a]);
            grid_[a]->setVisible(!model_.Bands);
        }
    }
    columnsBox_->setVisible(model_.TableMode2D);
    firstCol_->setText(Text(model_.FirstColumn));
    lastCol_->setText(Text(model_.LastColumn));
    tableMode_->setChecked(model_.TableMode2D);
    columnsMode_->setChecked(!model_.TableMode2D);
    bands_->setChecked(model_.Bands);
    lines_->setChecked(!model_.Bands);
    // One check box and one model flag, Labels, serve both plot kinds; the caption alone tells
    // whether it means a legend or labels on the lines.
    labels_->setText(Text(LoadMessageText(model_.Bands ? MsgIncludeLegend : MsgLabelContours)));
    labels_->setChecked(model_.Labels);
    firstRow_->setText(Text(model_.FirstRow));
    lastRow_->setText(Text(model_.LastRow));
    resolution_->setValue(model_.Resolution);
    smoothing_->setValue(model_.Smoothing);
    // Cleared last: a signal raised with the flag down would run a handler, whose Take() would
    // read half-filled boxes.
    refreshing_ = false;
}

// Texts go over as typed, without a check. Table kind, column, scale, style, digits, plot kind and
// data type are not read here, as their handlers pass them to the model themselves.
void ContourSetupDlg::Take() {
    for (int32_t axis = 1; axis <= 3; ++axis) {
        model_.Min[static_cast<std::size_t>(axis)] = Back(min_[static_cast<std::size_t>(axis)]);
        model_.Max[static_cast<std::size_t>(axis)] = Back(max_[static_cast<std::size_t>(axis)]);
        model_.Interval[static_cast<std::size_t>(axis)] = Back(interval_[static_cast<std::size_t>(axis)]);
    }
    model_.Labels = labels_->isChecked();
    model_.FirstColumn = Back(firstCol_);
    model_.LastColumn = Back(lastCol_);
    // Axis 3 has no grid box and slot 0 is null, so just these two may be dereferenced.
    for (std::size_t a : {1u, 2u}) model_.Grid[a] = grid_[a]->isChecked();
    model_.FirstRow = Back(firstRow_);
    model_.LastRow = Back(lastRow_);
    model_.Resolution = resolution_->value();
    model_.Smoothing = smoothing_->value();
}

// Maps the entry named by the model to its edit. A value without an edit gives nullptr, which the
// caller must test.
QLineEdit* ContourSetupDlg::EntryEdit(TContourEntry e) const {
    switch (e) {
        case ceXMin: return min_[1];
        case ceXMax: return max_[1];
        case ceXInterval: return interval_[1];
        case ceYMin: return min_[2];
        case ceYMax: return max_[2];
        case ceYInterval: return interval_[2];
        case ceZMin: return min_[3];
        case ceZMax: return max_[3];
        case ceZInterval: return interval_[3];
        case ceFirstRow: return firstRow_;
        case ceLastRow: return lastRow_;
        case ceFirstColumn: return firstCol_;
        case ceLastColumn: return lastCol_;
        default: return nullptr;
    }
}

// Closes the dialog when the model reports Plotted or Empty. With another outcome it stays open
// and OK is enabled again, so the entries can be changed and the run repeated.
void ContourSetupDlg::OKBtnClick() {
    Take();
    // A flag left from an earlier aborted run would make the callback return false at its first
    // call.
    aborted_ = false;
    progress_->setValue(0);
    progressPanel_->show();
    // The processEvents() below delivers clicks during the calculation; with OK disabled, a second
    // click cannot start a run inside the first.
    ok_->setEnabled(false);
    // Between the steps the window stays alive and Abort is heard.
    const TContourOutcome outcome = model_.Ok([this](int32_t percent) {
        // The bar moves first so that processEvents() can paint it; the flag is read last so that
        // an Abort click delivered in between counts at this very step.
        progress_->setValue(percent);
        QApplication::processEvents();
        return !aborted_;
    });
    ok_->setEnabled(true);
    progressPanel_->hide();
    if (outcome == TContourOutcome::Plotted || outcome == TContourOutcome::Empty) {
        accept();
        return;
    }
    // Selecting the text lets the user type a new value straight over the refused one. An entry
    // without an edit leaves the focus alone.
    if (QLineEdit* edit = EntryEdit(model_.BadEntry)) {
        edit->setFocus();
        edit->selectAll();
    }
}

}  // namespace qel
