/*
 * Edits the defaults held in info_ through a grid that is redrawn from info_ a row at a time.
 * Typed text reaches info_ through CellChanged, while the two menus write the kind and the digits
 * for the row that CellPressed left in menuRow_. Each of OK, Store and Load first commits a cell
 * still being typed in; OK and Store then return to a bad cell instead of closing.
 */
#include "shell/ui/DVarInfoDlg.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include "core/errors/ErrorState.h"
#include "core/help/ui/HelpTopicProperty.h"
#include "platform/qt/TextCodec.h"
#include "shell/MainFrameState.h"
#include "shell/ui/MainFrame.h"
#include "shell/ui/StoreButtonRow.h"
#include "windows/ui/InfoGrid.h"

namespace qel {

// F1 in Default Variable Information opens this help page.

DVarInfoDlg::DVarInfoDlg(QWidget* parent) : QDialog(parent) {
    SetHelpTopic(this, HelpTopic::DefaultInfo);
    setObjectName(QStringLiteral("DVarInfoDlg"));
    setWindowTitle(QStringLiteral("Default Variable Information"));
    grid_ = new QTableWidget(DefaultInfoRowCount, DefaultInfoColumnCount, this);
    grid_->setObjectName(QStringLiteral("Grid"));
    grid_->setHorizontalHeaderLabels({QStringLiteral("First\nLetter"), QStringLiteral("Guess"), QStringLiteral("Lower"),
                                      QStringLiteral("Upper"), QStringLiteral("Display"), QString(),
                                      QStringLiteral("Units")});
    grid_->verticalHeader()->hide();
    grid_->verticalHeader()->setDefaultSectionSize(logicalDpiY() > 100 ? 20 : 19);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    const double scale = logicalDpiX() / 96.0;
    // The "Display" title stands over the kind column, wide enough to show it whole.
    const int widths[] = {64, 85, 85, 85, 52, 20, 110};
    // The letter column keeps its 64 pixels at every resolution, the others grow with it: at 120
    // dpi the scale is 1.25 and the Guess column gets 106 (85 * 1.25, cut to a whole number).
    for (int c = 0; c < DefaultInfoColumnCount; ++c)
        grid_->setColumnWidth(c, c == dcLetter ? widths[c] : static_cast<int>(widths[c] * scale));
    grid_->horizontalHeader()->setStretchLastSection(true);
    ShowAll();
    connect(grid_, &QTableWidget::cellChanged, this, &DVarInfoDlg::CellChanged);
    connect(grid_, &QTableWidget::currentCellChanged, this, &DVarInfoDlg::CurrentCellChanged);
    connect(grid_, &QTableWidget::cellPressed, this, &DVarInfoDlg::CellPressed);

    // The value paired with each text comes back as the action's data, which the handlers below
    // store in the row.
    styleMenu_ = CheckedMenu(this, {{QStringLiteral("&Auto"), FormatAutomatic},
                                    {QStringLiteral("&Fixed decimal"), FormatFixed},
                                    {QStringLiteral("&Exponential"), FormatExponential},
                                    {QStringLiteral("&Hidden"), DefaultKindHidden}});
    styleMenu_->setObjectName(QStringLiteral("StyleMenu"));
    std::vector<std::pair<QString, int32_t>> digits;
    for (int d = 0; d <= 9; ++d) digits.emplace_back(QString::number(d), d);
    digitMenu_ = CheckedMenu(this, digits);
    digitMenu_->setObjectName(QStringLiteral("DigitMenu"));
    connect(styleMenu_, &QMenu::triggered, this, [this](QAction* a) {
        info_.SetKind(menuRow_, static_cast<uint8_t>(a->data().toInt()));
        ShowRow(menuRow_);
    });
    connect(digitMenu_, &QMenu::triggered, this, [this](QAction* a) {
        info_.SetDigits(menuRow_, a->data().toInt());
        ShowRow(menuRow_);
    });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid_);
    const OkStoreCancelButtons buttons = AddOkStoreCancelRow(this, layout);
    ok_ = buttons.ok;
    store_ = buttons.store;
    cancel_ = buttons.cancel;
    load_ = new QPushButton(QStringLiteral("Load"), this);
    load_->setObjectName(QStringLiteral("LoadBTN"));
    load_->setAutoDefault(false);
    // The button row was added last, so it is the layout's last item; Load goes in right after
    // Store. Were that item no box layout, the cast would give null and Load would stay outside
    // the layout.
    if (auto* row = qobject_cast<QBoxLayout*>(layout->itemAt(layout->count() - 1)->layout()))
        row->insertWidget(row->indexOf(store_) + 1, load_);
    // The edit is committed first because Ok() judges what info_ holds, not what is still in the
    // cell's editor.
    connect(ok_, &QPushButton::clicked, this, [this] {
        CommitEdit();
        if (!info_.Ok()) return ReturnToBadCell();
        accept();
    });
    connect(store_, &QPushButton::clicked, this, [this] {
        CommitEdit();
        if (info_.BadCellPending()) return ReturnToBadCell();
        const auto path = ChooseDviFile(true);
        // A file that cannot be written keeps the dialog open after its message.
        if (path && info_.Store(*path)) accept();
    });
    // A cancelled file choice or a failed load skips the redraw; after a good load every row is
    // drawn again, since any of them may differ.
    connect(load_, &QPushButton::clicked, this, [this] {
        CommitEdit();
        if (const auto path = ChooseDviFile(false); path && info_.Load(*path)) ShowAll();
    });
    connect(cancel_, &QPushButton::clicked, this, &DVarInfoDlg::reject);
    resize(static_cast<int>(560 * scale), static_cast<int>(600 * scale));
}

void DVarInfoDlg::ShowAll() {
    for (int32_t r = 0; r < DefaultInfoRowCount; ++r) ShowRow(r);
}

void DVarInfoDlg::ShowRow(int32_t row) {
    if (row < 0 || row >= DefaultInfoRowCount) return;
    // Filling a cell makes the grid emit cellChanged. Without this flag CellChanged would take the
    // displayed text for typed input and write it back to info_.
    filling_ = true;
    for (int c = 0; c < DefaultInfoColumnCount; ++c) {
        // Cells that cannot be edited stay enabled, so that a press on them still reaches
        // CellPressed.
        Qt::ItemFlags flags = Qt::ItemIsEnabled;
        if (DefaultVariableInfo::CellEditable(c)) flags |= Qt::ItemIsSelectable | Qt::ItemIsEditable;
        const Qt::Alignment alignment = c == dcLetter || c == dcKind || c == dcDigits ? Qt::AlignCenter
                                        : c == dcUnits                               ? Qt::AlignLeft | Qt::AlignVCenter
                                                                                     : Qt::AlignRight | Qt::AlignVCenter;
        ShowGridCell(grid_, row, c, info_.CellText(row, c), flags, alignment, info_.CellGreyed(row, c));
    }
    filling_ = false;
}

void DVarInfoDlg::CellChanged(int row, int column) {
    if (filling_) return;
    const std::string text = platform::ToWindows1252(grid_->item(row, column)->text());
    if (column == dcUnits) {
        info_.SetUnits(row, text);
    } else {
        info_.SetValueText(row, column, text);
        // A refused value skips the redraw at the end, which would overwrite the typed text, and
        // the current cell is set back to the one at fault.
        if (info_.BadCellPending()) {
            ThrottledBeep();
            grid_->setCurrentCell(row, column);
            return;  // the typed text stays in the cell until it is fixed or left
        }
    }
    // Redraws the whole row from info_, so the cell shows the accepted value as info_ words it and
    // the greying of its neighbours follows.
    ShowRow(row);
}

void DVarInfoDlg::CurrentCellChanged(int row, int column, int, int) {
    LeaveCell(info_, grid_, row, column, [this](int32_t r) { ShowRow(r); });
}

void DVarInfoDlg::ReturnToBadCell() {
    // The qualifier is needed: inside the class the plain name finds this method, which takes no
    // arguments, and hides the free function.
    qel::ReturnToBadCell(info_, grid_, [this](int32_t r) { ShowRow(r); });
}

void DVarInfoDlg::CellPressed(int row, int column) {
    if (row < 0 || row >= DefaultInfoRowCount) return;
    // The kind column opens the style menu, the digits column the digit menu if the row allows
    // one; a press anywhere else opens nothing.
    QMenu* menu = column == dcKind ? styleMenu_ : column == dcDigits && info_.DigitMenuAvailable(row) ? digitMenu_ : nullptr;
    if (!menu) return;
    // popup returns before anything is chosen, so the row is kept here for the triggered handlers,
    // which run later.
    menuRow_ = row;
    CheckMenuValue(styleMenu_, info_.Row(row).Format.Kind);
    CheckMenuValue(digitMenu_, info_.Row(row).Format.Digits);
    const QRect cell = grid_->visualItemRect(grid_->item(row, column));
    menu->popup(grid_->viewport()->mapToGlobal(cell.topLeft()));
}

void DVarInfoDlg::CommitEdit() {
    // While a cell is edited, the grid's focus widget is the editor. Moving the focus to the grid
    // makes the editor hand over its text, so CellChanged has run before the caller looks at
    // info_. With no editor open nothing happens.
    if (QWidget* editor = grid_->focusWidget(); editor && editor != grid_) grid_->setFocus();
}

void DVarInfoDlg::reject() {
    // Done in reject, not in the Cancel button's handler, so that Esc and closing the window drop
    // the changes as well.
    info_.Cancel();
    QDialog::reject();
}

void DefaultInfoCommand(MainFrame& frame) {
    if (RefuseWhileCalculating()) return;
    DVarInfoDlg dialog(&frame);
    // OK and Store both end in accept, so either refreshes the frame; a cancelled dialog does not.
    if (dialog.exec() == QDialog::Accepted) frame.RefreshCommandState();
}

}  // namespace qel
