// Saving and opening documents: the current model to a file, in the form its
// extension asks for, and a file back into the model. A failed save leaves the file
// on disk as it was; a failed open leaves the open model as it was.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>
#include "shell/DocumentImage.h"

namespace qel {

// The window layout and custom colours of the current document, as last read or as
// the windows last reported them; written back by the next save.
// The layout holds one record for each window kind 1 to 18 (plot windows by number).
extern std::vector<TWindowLayoutRecord> DocumentLayout;
extern int16_t DocumentActiveKind;
// The record of a window kind (the empty record when the layout has none).
TWindowLayoutRecord LayoutOfKind(int32_t kind);
// Set by the desktop: notes where its windows stand and which are open into
// DocumentLayout, DocumentActiveKind and the diagram, just before a save takes them.
extern std::function<void()> NoteWindowLayout;
extern std::vector<std::string> DocumentCustomColours;
// Set by the last save: a write failed and the file on disk was left as it was.
extern bool WriteFailed;

// The main program's variables that take no part in the model (after a compile):
// what a save with purge would leave out.
int32_t CountUnusedVariables();

// Writes the current model. ".QEL" binary document, ".LIB" binary library when the
// model has modules, ".XPT" text export, anything else plain equation text. True when
// the file was written; DocumentSaved is set for documents and text, not for the
// auto-save file or an export. withPlots false leaves the plot windows out (the save
// after a fatal error, which must not depend on them).
bool SaveDocumentFile(const std::string& fileName, bool purge, bool autoSave, bool withPlots = true);

// Opens a file into the model (merge: only its equations, inserted at the caret).
// False when nothing was read; the message has been shown and the open model is
// unchanged.
bool ReadDocumentFile(bool merge, const std::string& fileName);

// The image of the current model (what SaveDocumentFile writes for ".QEL").
TDocumentImage CaptureDocument(bool purge, bool withPlots = true);
// Replaces the current model by the image (not merged).
void ApplyDocument(const TDocumentImage& image, const TDocumentVersion& version);

// The base name with the extension of its file-name part changed (a "." in a
// folder name is left alone): C:\A.B\M.TXT with ".QEL" gives C:\A.B\M.QEL.
std::string ChangeFileExtension(const std::string& fileName, const std::string& extension);

}  // namespace qel
