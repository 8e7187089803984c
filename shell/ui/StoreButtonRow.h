// The buttons of the settings dialogs: OK, Store (the settings also become the
// defaults in QEL.DFT) and Cancel, right-aligned in a row of their own.
#pragma once
#include <QBoxLayout>
#include <QDialog>
#include <QPushButton>

namespace qel {

struct OkStoreCancelButtons {
    QPushButton* ok;
    QPushButton* store;
    QPushButton* cancel;
};

// OK is the default button; the buttons are named "OKBtn", "Store" and "CancelBtn".
OkStoreCancelButtons AddOkStoreCancelRow(QWidget* dialog, QBoxLayout* layout);

// After OK (written true) or Store: an entry the dialog's model refused gets the
// focus back (returnTo); otherwise the dialog closes, unless Store could not write
// the defaults file, whose message keeps it open.
template <class Entry, class ReturnTo>
void CloseUnlessRefused(QDialog* dialog, Entry refused, bool written, ReturnTo returnTo) {
    if (refused != Entry::None) return returnTo(refused);
    if (written) dialog->accept();
}

}  // namespace qel
