// A window of its own that reads rather than asks (the help) closes, as such windows
// do, on Esc and on Ctrl+W.
#pragma once

class QWidget;

namespace qel::platform {

void CloseOnEscapeOrCtrlW(QWidget* window);

}  // namespace qel::platform
