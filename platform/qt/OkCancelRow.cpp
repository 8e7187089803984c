/*
 * Builds the two buttons as children of the dialog and hands them back unconnected: the caller
 * must say what a click does.
 */
#include "platform/qt/OkCancelRow.h"

#include <QHBoxLayout>

namespace qel::platform {

OkCancelButtons AddOkCancelRow(QWidget* dialog, QBoxLayout* layout) {
    auto* ok = new QPushButton(QStringLiteral("OK"), dialog);
    ok->setObjectName(QStringLiteral("OKBtn"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), dialog);
    cancel->setObjectName(QStringLiteral("CancelBtn"));
    auto* buttons = new QHBoxLayout;
    // The stretch comes first and takes the spare width, which pushes both buttons right.
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    return {ok, cancel};
}

}  // namespace qel::platform
