// The OK and Cancel buttons of a dialog, right-aligned in a row of their own.
#pragma once
#include <QBoxLayout>
#include <QPushButton>

namespace qel::platform {

struct OkCancelButtons {
    QPushButton* ok;
    QPushButton* cancel;
};

// Adds the row to `layout`: OK is the default button; the buttons are named "OKBtn"
// and "CancelBtn", as tests and recorded macros find them.
OkCancelButtons AddOkCancelRow(QWidget* dialog, QBoxLayout* layout);

}  // namespace qel::platform
