// What Qt's platforms without a display (offscreen, minimal) say and mean: nobody
// sees their windows or presses a key, and they note of every window shown or raised
// that they cannot pass on its size hints or raise it.
#pragma once

namespace qel::platform {

// The platform Qt draws on has no display: nothing waits for a key there.
bool QtPlatformWithoutDisplay();

// Drops the platform's notes about what it cannot do for a window, the note of a
// missing runtime folder and those of a platform that could not be loaded while the
// next is tried: nothing a user lacks, and noise on a batch run's standard error.
// Every other message goes on to the handler there was. May be called before the
// application exists, so that the notes of its start are dropped too.
void QuietQtPlatformNotes();

}  // namespace qel::platform
