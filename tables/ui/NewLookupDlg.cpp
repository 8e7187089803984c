/*
 * Asks for the size of a new Lookup table and makes it. OK first has both texts checked, then
 * creates the table, hands it over to the open tables and shows its window; a refusal or a failed
 * creation leaves the dialog open at an entry. The size accessors hold values only after a table
 * was made. Opening and cancelling are each reported by a call of their own.
 */
#include "tables/ui/NewLookupDlg.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include "core/errors/ErrorState.h"
#include "core/help/ui/HelpTopicProperty.h"
#include "platform/qt/OkCancelRow.h"
#include "platform/qt/TextCodec.h"
#include "tables/NewLookupTable.h"
#include "tables/OpenTables.h"
#include "tables/TableWindowShow.h"

namespace qel {

// F1 in New Lookup Table opens this help page.

namespace {

QLineEdit* NamedEdit(const char* name, const char* text, QWidget* parent) {
    auto* edit = new QLineEdit(QString::fromLatin1(text), parent);
    edit->setObjectName(QString::fromLatin1(name));
    return edit;
}

}  // namespace

NewLookupDlg::NewLookupDlg(QWidget* parent) : QDialog(parent) {
    SetHelpTopic(this, HelpTopic::TablesMenu);
    setWindowTitle(QStringLiteral("New Lookup Table"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* layout = new QVBoxLayout(this);
    auto* entries = new QGridLayout;
    columns_ = NamedEdit("Columns", NewLookupDefaultColumns, this);
    rows_ = NamedEdit("Rows", NewLookupDefaultRows, this);
    entries->addWidget(new QLabel(QStringLiteral("No. of Columns"), this), 0, 0);
    entries->addWidget(columns_, 0, 1);
    entries->addWidget(new QLabel(QStringLiteral("No. of Rows"), this), 1, 0);
    entries->addWidget(rows_, 1, 1);
    layout->addLayout(entries);
    const platform::OkCancelButtons buttons = platform::AddOkCancelRow(this, layout);
    okBtn_ = buttons.ok;
    cancelBtn_ = buttons.cancel;
    connect(okBtn_, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    connect(cancelBtn_, &QPushButton::clicked, this, [this] { CancelBtnClick(); });
    // Paired with NewLookupDialogCancelled() in CancelBtnClick().
    NewLookupDialogOpened();
}

void NewLookupDlg::OKBtnClick() {
    int32_t columns = 0, rows = 0;
    // Fills columns and rows from the texts and names the entry refused, if any, so the focus can
    // go there.
    const NewLookupField refused = CheckNewLookupEntries(platform::ToWindows1252(columns_->text()),
                                                         platform::ToWindows1252(rows_->text()), columns, rows);
    if (refused != NewLookupField::None) {
        QLineEdit* edit = refused == NewLookupField::Columns ? columns_ : rows_;
        edit->setFocus();
        edit->selectAll();
        ThrottledBeep();
        return;
    }
    // Cleared first, so that a code found after a failure comes from this creation.
    ErrorCode = 0;
    // Takes rows before columns, the reverse of the check above.
    std::unique_ptr<TTableForm> table = CreateLookupTable(rows, columns);
    if (!table) {
        ShowMessageDialog(ErrorBoxText(ErrorCode), mkInformation, true);
        // Reset once shown, so that the handled error does not linger; the dialog stays open for a
        // smaller number of rows or another try.
        ErrorCode = 0;
        rows_->setFocus();
        rows_->selectAll();
        return;
    }
    // Ownership moves here and table is empty afterwards; the window is then shown by its kind.
    KeepTableForm(std::move(table));
    rowCount_ = rows;
    columnCount_ = columns;
    ShowTableWindow(LookupTableKind);
    accept();
}

void NewLookupDlg::CancelBtnClick() {
    NewLookupDialogCancelled();
    reject();
}

}  // namespace qel
