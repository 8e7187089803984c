/*
 * Shows the variables of one or more modules in an editable grid and writes the edits back when
 * the dialog is accepted. Every module shown has its own VariableInfo in modules_, and info_
 * points at the one on show. ShowRow fills grid cells from info_ and CellChanged hands typed text
 * back to it, so the grid is just a view and edits survive a change of module. A value that is
 * refused stays pending in info_ as the bad cell, and the user is brought back to it. OK and Print
 * both pass through AcceptAll, which validates all modules before it writes the first.
 */
#include "windows/ui/VarInfoDlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include "core/base/ShellServices.h"
#include "core/errors/ErrorState.h"
#include "core/errors/MessageIds.h"
#include "core/help/ui/HelpTopicProperty.h"
#include "core/text/TextTrim.h"
#include "platform/Platform.h"
#include "platform/qt/TextCodec.h"
#include "solver/minmax/MinMaxSetup.h"
#include "windows/DisplayCode.h"
#include "windows/print/PrintJob.h"
#include "windows/print/PrintTarget.h"
#include "windows/print/VarInfoPrint.h"
#include "windows/ui/InfoGrid.h"
#include "core/model/ModelStore.h"

namespace qel {

// F1 in Variable Information opens this help page.


VarInfoDlg::VarInfoDlg(QWidget* parent) : QDialog(parent) {
    SetHelpTopic(this, HelpTopic::VariableInfo);
    setObjectName(QStringLiteral("VarInfoDlg"));
    setWindowTitle(QStringLiteral("Variable Information"));
    // The main program, then each module of the model compiled last or of a library.
    modules_.push_back(std::make_unique<VariableInfo>());
    // Further modules are added only when the dialog is opened from the main program and not
    // restricted to it. Otherwise modules_ has a single entry and the Module box stays hidden.
    if (!VarInfoMainOnly && CurrentModule == MainModule)
        for (TModuleRecord* m : ModuleList) {
            if (!m || m == MainModule || !(m->IsUsed || m->IsLibrary)) continue;
            // VariableInfo is given no module when it is built, so the scope has to be in place
            // first; it ends with each pass of the loop.
            const TCurrentModuleScope scope(m);
            modules_.push_back(std::make_unique<VariableInfo>());
        }
    info_ = modules_.front().get();
    module_ = new QComboBox(this);
    module_->setObjectName(QStringLiteral("BlocksBox"));
    // The box lists the modules in the order of modules_, so its index is also the index there.
    for (const auto& m : modules_)
        module_->addItem(platform::FromWindows1252(m->Module() == MainModule ? LoadMessageText(MsgMainProgramName)
                                                                              : m->Module()->Name));
    auto* moduleLabel = new QLabel(QStringLiteral("Module"), this);
    moduleLabel->setObjectName(QStringLiteral("Module"));
    module_->setVisible(modules_.size() > 1);
    moduleLabel->setVisible(modules_.size() > 1);
    // Connected after the box is filled: adding the first entry makes it current, and the handler
    // would then use the grid, the check box and the Update button before they exist.
    connect(module_, &QComboBox::currentIndexChanged, this, [this](int k) {
        if (k < 0 || k >= static_cast<int>(modules_.size())) return;
        info_ = modules_[static_cast<std::size_t>(k)].get();
        showElements_->setVisible(info_->HasArrays());
        showElements_->setEnabled(!info_->ArrayRenamePending());
        update_->setEnabled(info_->UpdateAvailable());
        ShowAllRows();
    });
    grid_ = new QTableWidget(info_->RowCount(), VarInfoColumnCount, this);
    grid_->setObjectName(QStringLiteral("Grid"));
    QStringList titles;
    for (int32_t id : {MsgVariableTitle, MsgGuessTitle, MsgLowerTitle, MsgUpperTitle, MsgDisplayTitle})
        titles << platform::FromWindows1252(LoadMessageText(id));
    // The digits and style columns get empty titles, so that the list still lines up with the
    // columns and the units title lands on the last one.
    titles << QString() << QString() << platform::FromWindows1252(LoadMessageText(MsgUnitsTitle));
    grid_->setHorizontalHeaderLabels(titles);
    grid_->verticalHeader()->hide();
    grid_->horizontalHeader()->setStretchLastSection(true);
    grid_->verticalHeader()->setDefaultSectionSize(18);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    // The "Display" title stands over the first of the three format columns, which is
    // wide enough to show it whole.
    for (int32_t r = 0; r < info_->RowCount(); ++r) ShowRow(r);
    // Connected after the first fill, so that setting up the cells is not taken for typing.
    connect(grid_, &QTableWidget::cellChanged, this, &VarInfoDlg::CellChanged);
    connect(grid_, &QTableWidget::currentCellChanged, this, &VarInfoDlg::CurrentCellChanged);
    connect(grid_, &QTableWidget::cellPressed, this, &VarInfoDlg::CellPressed);

    // The number beside each text is the value its action carries; the handlers below read it back
    // with data(), and ShowMenuChecks looks for it to set the check mark.
    styleMenu_ = CheckedMenu(this, {{QStringLiteral("&Auto"), FormatAutomatic},
                                    {QStringLiteral("&Fixed decimal"), FormatFixed},
                                    {QStringLiteral("&Exponential format"), FormatExponential}});
    styleMenu_->setObjectName(QStringLiteral("StyleMenu"));
    std::vector<std::pair<QString, int32_t>> digits;
    for (int d = 0; d <= 9; ++d) digits.emplace_back(QString::number(d), d);
    digitMenu_ = CheckedMenu(this, digits);
    digitMenu_->setObjectName(QStringLiteral("DigitMenu"));
    showMenu_ = CheckedMenu(this, {{QStringLiteral("Normal"), 1},
                                   {QStringLiteral("Underline"), 2},
                                   {QStringLiteral("Bold"), 3},
                                   {QStringLiteral("Boxed"), 4},
                                   {QString(), 0},
                                   {QStringLiteral("Hidden"), 0}});
    showMenu_->setObjectName(QStringLiteral("ShowMenu"));
    // menuRow_ is the row whose cell opened the menu. The choice may also have gone to the rows
    // below, so everything from there to the end is drawn again; the max keeps a negative row from
    // starting the loop before the first.
    connect(styleMenu_, &QMenu::triggered, this, [this](QAction* a) {
        info_->SetKind(menuRow_, static_cast<uint8_t>(a->data().toInt()), ToRowsBelow());
        for (int32_t r = std::max(menuRow_, 0); r < info_->RowCount(); ++r) ShowRow(r);
    });
    connect(digitMenu_, &QMenu::triggered, this, [this](QAction* a) {
        info_->SetDigits(menuRow_, a->data().toInt(), ToRowsBelow());
        for (int32_t r = std::max(menuRow_, 0); r < info_->RowCount(); ++r) ShowRow(r);
    });
    // A style is set on the one row alone, unlike the kind and the digits, so one row is redrawn.
    connect(showMenu_, &QMenu::triggered, this, [this](QAction* a) {
        info_->SetStyle(menuRow_, a->data().toInt());
        ShowRow(menuRow_);
    });

    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setObjectName(QStringLiteral("OKBtn"));
    // QDialog presses an auto-default button on Enter. The flag is off for all the buttons here,
    // so that Enter typed in the grid does not close the dialog or start a command.
    ok_->setAutoDefault(false);
    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancel_->setObjectName(QStringLiteral("CancelBtn"));
    cancel_->setAutoDefault(false);
    update_ = new QPushButton(QStringLiteral("Update"), this);
    update_->setObjectName(QStringLiteral("Update"));
    update_->setAutoDefault(false);
    update_->setEnabled(info_->UpdateAvailable());
    connect(update_, &QPushButton::clicked, this, [this] {
        info_->Update();
        for (int32_t r = 0; r < info_->RowCount(); ++r) ShowRow(r);
        FitColumns();
    });
    showElements_ = new QCheckBox(QStringLiteral("Show Array Elements"), this);
    showElements_->setObjectName(QStringLiteral("ShowArrayElmtsCB"));
    // Checked before the handler is connected, so this start value does not trigger a refill.
    showElements_->setChecked(true);
    showElements_->setVisible(info_->HasArrays());
    // Hiding or showing elements can change the number of rows, so the whole grid is rebuilt and
    // not just redrawn.
    connect(showElements_, &QCheckBox::toggled, this, [this](bool show) {
        info_->ShowArrayElements(show);
        ShowAllRows();
    });
    openFile_ = new QPushButton(QStringLiteral("Open..."), this);
    openFile_->setObjectName(QStringLiteral("OpenVarInfoFile"));
    openFile_->setToolTip(QStringLiteral("Open Variable Info file"));
    openFile_->setAutoDefault(false);
    connect(openFile_, &QPushButton::clicked, this, [this] {
        platform::FileDialogRequest request;
        request.defaultExtension = "VAR";
        request.filter = "Variable Info Files (*.VAR)|*.VAR|Text Files (*.TXT)|*.TXT|All Files (*.*)|*.*";
        request.mustExist = true;
        const auto chosen = platform::Files().OpenFiles(request);
        // A cancelled file dialog, or one that returns no file, leaves the variables as they are.
        if (!chosen || chosen->files.empty()) return;
        info_->OpenVarFile(chosen->files.front());
        ShowAllRows();
    });
    saveFile_ = new QPushButton(QStringLiteral("Save..."), this);
    saveFile_->setObjectName(QStringLiteral("SaveVarInfoFile"));
    saveFile_->setToolTip(QStringLiteral("Save Variable Info file"));
    saveFile_->setAutoDefault(false);
    connect(saveFile_, &QPushButton::clicked, this, [this] {
        platform::FileDialogRequest request;
        request.title = "Save Variable Information";
        request.defaultExtension = "VAR";
        request.fileName = "*.VAR";
        request.filter = "Variable Info files (*.VAR)|*.VAR|Text files (*.TXT)|*.TXT|All files (.*)|*.*";
        request.overwritePrompt = true;
        const auto chosen = platform::Files().SaveFile(request);
        if (!chosen || chosen->files.empty()) return;
        const std::string& path = chosen->files.front();
        // Saves the module on show, not the whole list, with the edits made so far even if OK has
        // not been pressed. A nonzero result is an error code and is shown with the path.
        if (const int32_t code = info_->SaveVarFile(path, MainWindow().DocumentFile())) ShowIOErrorMessage(code, path);
    });
    print_ = new QPushButton(QStringLiteral("Print"), this);
    print_->setObjectName(QStringLiteral("PrintBtn"));
    print_->setAutoDefault(false);
    connect(print_, &QPushButton::clicked, this, &VarInfoDlg::PrintBtnClick);
    connect(ok_, &QPushButton::clicked, this, &VarInfoDlg::OKBtnClick);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addStretch();
    buttons->addWidget(print_);
    buttons->addStretch();
    buttons->addWidget(update_);
    buttons->addStretch();
    buttons->addWidget(cancel_);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(showElements_);
    top->addStretch();
    top->addWidget(moduleLabel);
    top->addWidget(module_);
    top->addStretch();
    top->addWidget(openFile_);
    top->addWidget(saveFile_);
    layout->addLayout(top);
    layout->addWidget(grid_);
    layout->addLayout(buttons);
    resize(620, 360);
    FitColumns();
    // Opened for every module, the dialog starts on the MODULE whose text holds the
    // Equations window's caret.
    if (modules_.size() > 1) {
        const int32_t caret = EquationWindow().SelectionStart();
        // Entry 0 is on show already, so the search starts at 1; if no module matches, the dialog
        // stays on entry 0.
        for (std::size_t k = 1; k < modules_.size(); ++k) {
            const TModuleRecord* m = modules_[k]->Module();
            if (m && m->FirstLine >= 0 && caret >= m->FirstLine && caret <= m->LastLine) {
                // The change of index runs the handler connected above, which moves info_ to that
                // module and refills the grid. The search for the selected name further down
                // therefore looks in that module.
                module_->setCurrentIndex(static_cast<int>(k));
                break;
            }
        }
    }
    // Opened from the Equations window over a long list, the grid starts at the
    // variable whose name is selected there.
    EquationWindowServices& editor = EquationWindow();
    if (editor.IsActiveChild() && info_->RowCount() > 12 && editor.SelectionLength() > 0) {
        // The max keeps a negative start from turning into a huge unsigned position, at which
        // substr would throw. Trimming lets a selection that took in a neighbouring blank or line
        // end still match the name.
        const std::string name =
            TrimmedText(editor.Text().substr(static_cast<std::size_t>(std::max(editor.SelectionStart(), 0)),
                                             static_cast<std::size_t>(editor.SelectionLength())),
                        " \t\r\n");
        // A selection of nothing but blanks trims to an empty name and is not searched for; -1
        // leaves the grid at its start.
        const int32_t row = name.empty() ? -1 : info_->FindRow(name);
        if (row >= 0) {
            grid_->setCurrentCell(row, vcGuess);
            grid_->scrollToItem(grid_->item(row, vcGuess), QAbstractItemView::PositionAtTop);
        }
    }
}

void VarInfoDlg::ShowAllRows() {
    {
        // Without the blocker, setting the check box would raise toggled, whose handler calls this
        // method again.
        const QSignalBlocker quiet(showElements_);
        showElements_->setChecked(info_->ShowingArrayElements());
    }
    // The row count comes first: ShowRow needs the grid rows to exist, and rows left over from a
    // longer list have to go.
    grid_->setRowCount(info_->RowCount());
    for (int32_t r = 0; r < info_->RowCount(); ++r) ShowRow(r);
    FitColumns();
}

void VarInfoDlg::FitColumns() {
    // The widths below are for 96 dpi and are scaled from there: 120 dpi gives 1.25. A dialog 800
    // wide at 96 dpi has 216 to spare, so w is 72 and the name and guess columns become 182 and
    // 158. The last third is left to the units column, which stretches.
    const double scale = logicalDpiX() / 96.0;
    // The dialog's width beyond its first size goes to the name and guess columns.
    const int w = std::max(0, static_cast<int>((width() / scale - 584) / 3));
    // The "Display" title stands over the first of the three format columns, which is
    // wide enough to show it whole.
    const int widths[] = {110 + w, 86 + w, 86, 86, 56, 24, 24};
    int used = 0;
    for (int c = 0; c < vcUnits; ++c) {
        int width = static_cast<int>(widths[c] * scale);
        // Long names and guesses are shown whole, never cut.
        if (c == vcName || c == vcGuess) width = std::max(width, ColumnTextWidth(grid_, c) + 12);
        grid_->setColumnWidth(c, width);
        used += width;
    }
    // The units take the rest (the last column stretches), at least enough for a few.
    grid_->horizontalHeader()->setMinimumSectionSize(std::min(used, static_cast<int>(16 * scale)));
    grid_->setColumnWidth(vcUnits, static_cast<int>(60 * scale));
}

// Runs on every resize, so the spare width is shared out again; column widths dragged by the user
// are lost then.
void VarInfoDlg::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    FitColumns();
}

void VarInfoDlg::ShowRow(int32_t row) {
    if (row < 0 || row >= info_->RowCount()) return;
    // Filling a cell or changing its font raises cellChanged just as typing does. The flag makes
    // CellChanged ignore those, or shown text would be written back into info_ as if it had been
    // typed.
    filling_ = true;
    for (int c = 0; c < VarInfoColumnCount; ++c) {
        Qt::ItemFlags flags = Qt::ItemIsEnabled;
        // A cell that can't be edited stays enabled but can't be selected, except for the name,
        // which can be.
        if (info_->CellEditable(row, c)) flags |= Qt::ItemIsSelectable | Qt::ItemIsEditable;
        else if (c == vcName) flags |= Qt::ItemIsSelectable;
        const Qt::Alignment alignment = c == vcName || (c >= vcKind && c <= vcStyle) ? Qt::AlignCenter
                                        : c == vcUnits                               ? Qt::AlignLeft | Qt::AlignVCenter
                                                                                     : Qt::AlignRight | Qt::AlignVCenter;
        QTableWidgetItem* item =
            ShowGridCell(grid_, row, c, info_->CellText(row, c), flags, alignment, info_->CellGreyed(row, c));
        // Starts from the grid's own font each time, so that italics, underline or bold from an
        // earlier state do not linger. In the style column the letters U and B are drawn in the
        // style they stand for.
        QFont font = grid_->font();
        font.setItalic(info_->CellItalic(row, c));
        font.setUnderline(c == vcStyle && info_->CellText(row, c) == "U");
        font.setBold(c == vcStyle && info_->CellText(row, c) == "B");
        item->setFont(font);
    }
    filling_ = false;
}

void VarInfoDlg::CellChanged(int row, int column) {
    if (filling_) return;
    const std::string text = platform::ToWindows1252(grid_->item(row, column)->text());
    if (column == vcUnits || column == vcName) {
        if (column == vcUnits) info_->SetUnits(row, text);
        else info_->SetName(row, text);
        // Showing the elements would hide the array's new name.
        showElements_->setEnabled(!info_->ArrayRenamePending());
        ShowRow(row);
        FitColumns();
        return;
    }
    // Asked once and kept, so that the rows changed by SetValueText and the rows redrawn
    // afterwards agree.
    const bool below = ToRowsBelow();
    info_->SetValueText(row, column, text, below);
    // The coordinates are compared as well, because the pending bad cell may be a different one
    // from the cell just typed in.
    if (info_->BadCellPending() && info_->BadRow() == row && info_->BadColumn() == column) {
        ThrottledBeep();
        grid_->setCurrentCell(row, column);
        return;  // the typed name stays in the cell until it is fixed or left
    }
    // Without the rows below, this redraws just the one row. With them, a change in row 3 of 10
    // redraws rows 3 to 9.
    for (int32_t r = row; r < (below ? info_->RowCount() : row + 1); ++r) ShowRow(r);
    FitColumns();
}

// Only the new position is used; the cell being left is known to info_ if its value was refused.
void VarInfoDlg::CurrentCellChanged(int row, int column, int, int) {
    LeaveCell(*info_, grid_, row, column, [this](int32_t r) { ShowRow(r); });
}

void VarInfoDlg::ReturnToBadCell() {
    // The qualifier is needed: inside the class the plain name would find this method, not the
    // shared function.
    qel::ReturnToBadCell(*info_, grid_, [this](int32_t r) { ShowRow(r); });
}

void VarInfoDlg::CellPressed(int row, int column) {
    if (row < 0 || row >= info_->RowCount()) return;
    // The bounds and the units are typed at once.
    if ((column == vcLower || column == vcUpper || column == vcUnits) && info_->CellEditable(row, column)) {
        // Opens the editor on the first press, without the second click or key that the grid's
        // edit triggers would ask for.
        grid_->editItem(grid_->item(row, column));
        return;
    }
    // Other columns, such as the name and the guess, have no menu and keep the grid's own
    // behaviour.
    QMenu* menu = column == vcKind ? styleMenu_ : column == vcDigits ? digitMenu_ : column == vcStyle ? showMenu_ : nullptr;
    if (!menu) return;
    const TVariableRecord& v = info_->Row(row);
    // No format kind for a string, no digits for the automatic and string kinds.
    if ((column == vcKind && v.IsString) ||
        (column == vcDigits && (v.Format.Kind == FormatAutomatic || v.Format.Kind == FormatString)))
        return;
    // Must be set before ShowMenuChecks, which reads it. The menu handlers need it later too,
    // since popup returns at once and the choice arrives after this method has ended.
    menuRow_ = row;
    ShowMenuChecks();
    // The item's rectangle is in viewport coordinates, so the viewport and not the grid has to map
    // it; the header would shift the menu otherwise.
    const QRect cell = grid_->visualItemRect(grid_->item(row, column));
    menu->popup(grid_->viewport()->mapToGlobal(cell.topLeft()));
}

void VarInfoDlg::ShowMenuChecks() {
    if (menuRow_ < 0 || menuRow_ >= info_->RowCount()) return;
    const TVariableRecord& v = info_->Row(menuRow_);
    CheckMenuValue(styleMenu_, v.Format.Kind);
    CheckMenuValue(digitMenu_, v.Format.Digits);
    // The style is the last decimal digit of the code: 23 gives 3, which checks Bold.
    CheckMenuValue(showMenu_, ShownDisplayCode(v) % 10);
}

void VarInfoDlg::OKBtnClick() {
    // A cell being typed in holds its text until the editor closes.
    if (QWidget* editor = grid_->focusWidget(); editor && editor != grid_) grid_->setFocus();
    if (!AcceptAll()) {
        ShowAllRows();  // a refused OK shows every element
        // Comes after the refill, so that the refused cell has a row to return to even if it was a
        // hidden array element.
        ReturnToBadCell();
        return;
    }
    accept();
}

bool VarInfoDlg::AcceptAll() {
    // Every module is checked before any name changes.
    for (std::size_t k = 0; k < modules_.size(); ++k)
        if (!modules_[k]->Validate()) {
            // Brings the refused module on show through the Module box's handler. If it is the
            // current one already, no signal is raised, which is why the callers refill the grid
            // themselves.
            module_->setCurrentIndex(static_cast<int>(k));
            return false;
        }
    // One run is passed to the Write of every module, so what it gathers carries over from one
    // module to the next.
    TRenameRun run;
    for (const auto& m : modules_) m->Write(run);
    return true;
}

void VarInfoDlg::PrintBtnClick() {
    // A second press while a print job is running does nothing.
    if (Printing) return;
    // Moving the focus out of an open cell editor commits its text, so that the check and the
    // print see it.
    if (QWidget* editor = grid_->focusWidget(); editor && editor != grid_) grid_->setFocus();
    // What OK does comes first: the print shows what the dialog leaves.
    if (!AcceptAll()) {
        ShowAllRows();
        return ReturnToBadCell();
    }
    // The same job as the other windows' prints: the printer, or a PDF file asked for.
    RunSelectionPrintJob([this](TPrintJob& job) { PrintVariableInfoRows(job, *info_); });
    // The edits were written by AcceptAll before printing, so the dialog closes as accepted;
    // staying open would offer a Cancel that could no longer take them back.
    accept();
}

// Runs modally over the window that is active now. True means the edits were written, through OK
// or Print.
bool RunVarInfoDialog() {
    VarInfoDlg dialog(QApplication::activeWindow());
    return dialog.exec() == QDialog::Accepted;
}

// Puts the dialog behind the VariableInfoDialog hook; it has to run before anything calls that
// hook.
void InstallQtVariableInfoDialog() { VariableInfoDialog = RunVarInfoDialog; }

}  // namespace qel
