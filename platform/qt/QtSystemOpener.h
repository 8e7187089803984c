// The desktop's own opener (QDesktopServices) in place of the default xdg-open.
#pragma once

namespace qel::platform {

void InstallQtSystemOpener();

}  // namespace qel::platform
