// A tool button with one of the style's standard pictures, its hint the tool tip, and
// the object name by which tests and recorded macros find it.
#pragma once
#include <QStyle>
#include <QToolButton>
#include "platform/qt/NamedWidget.h"

namespace qel::platform {

inline QToolButton* IconButton(const char* name, const QString& hint, QStyle::StandardPixmap icon, QWidget* parent) {
    auto* button = NamedWidget<QToolButton>(name, parent);
    button->setToolTip(hint);
    button->setIcon(parent->style()->standardIcon(icon));
    return button;
}

}  // namespace qel::platform
