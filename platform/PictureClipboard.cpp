/*
 * Holds the process's one picture clipboard pointer; installing replaces it and deletes nothing.
 */
#include "platform/PictureClipboard.h"

namespace qel::platform {

namespace {
PictureClipboard* installed = nullptr;
}  // namespace

PictureClipboard* CurrentPictureClipboard() { return installed; }
void InstallPictureClipboard(PictureClipboard* clipboard) { installed = clipboard; }

}  // namespace qel::platform
