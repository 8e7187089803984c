// The table dialogs of the Tables menu shown on the desktop, modal over the main window.
#pragma once
#include <QWidget>
#include "shell/TableCommands.h"

namespace qel {

class DesktopTableDialogs : public TableDialogs {
public:
    explicit DesktopTableDialogs(QWidget* parent) : parent_(parent) {}
    bool NewLookup(int32_t& rows, int32_t& columns) override;
    bool NewParametric(uint8_t mode) override;

private:
    QWidget* parent_;
};

}  // namespace qel
