// What the main window does when the model is reset.
#pragma once

namespace qel {

// On the model reset: the libraries' Help menu entries go, the Save item and the
// caption name no document. Installed once at start-up.
void InstallMainWindowReset();

}  // namespace qel
