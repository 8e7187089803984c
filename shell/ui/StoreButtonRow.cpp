/*
 * Adds the shared OK and Cancel row to a dialog, puts a Store button into it just before Cancel,
 * and returns all three for the caller to connect.
 */
#include "shell/ui/StoreButtonRow.h"

#include "platform/qt/OkCancelRow.h"

namespace qel {

OkStoreCancelButtons AddOkStoreCancelRow(QWidget* dialog, QBoxLayout* layout) {
    // Must run first: Store is inserted into the layout's last item, which is the row this call
    // appends.
    const platform::OkCancelButtons buttons = platform::AddOkCancelRow(dialog, layout);
    auto* store = new QPushButton(QStringLiteral("Store"), dialog);
    store->setObjectName(QStringLiteral("Store"));
    // Between OK and Cancel, in the row just added.
    if (auto* row = qobject_cast<QBoxLayout*>(layout->itemAt(layout->count() - 1)->layout()))
        row->insertWidget(row->indexOf(buttons.cancel), store);
    return {buttons.ok, store, buttons.cancel};
}

}  // namespace qel
