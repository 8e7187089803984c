// A widget made with the object name by which tests and recorded macros find it.
#pragma once
#include <QString>
#include <utility>

namespace qel::platform {

template <class Widget, class... Args>
Widget* NamedWidget(const char* name, Args&&... args) {
    auto* widget = new Widget(std::forward<Args>(args)...);
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

}  // namespace qel::platform
