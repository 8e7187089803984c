// The buttons of the settings dialogs: OK, Store (the settings also become the
// defaults in QEL.DFT) and Cancel, right-aligned in a row of their own.
#pragma once
#include <QBoxLayout>
#include <QPushButton>

namespace qel {

struct OkStoreCancelButtons {
    QPushButton* ok;
    QPushButton* store;
    QPushButton* cancel;
};

// OK is the default button; the buttons are named "OKBtn", "Store" and "CancelBtn".
OkStoreCancelButtons AddOkStoreCancelRow(QWidget* dialog, QBoxLayout* layout);

}  // namespace qel
