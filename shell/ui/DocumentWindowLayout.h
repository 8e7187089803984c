// The document's window layout on the desktop: where each child window stands and
// whether it is open, noted before a save, and put back after a document was read
// (the Diagram with its child windows, the tables and the plot windows included).
#pragma once

class QMdiArea;

namespace qel {

// Fills DocumentLayout, DocumentActiveKind and the diagram's child-window places from
// the windows of the area.
void NoteDocumentWindowLayout(QMdiArea* area);

// Shows the windows the layout names as open, in their places and sizes, hides the
// others and brings the active one to the front (maximised when it was).
void ShowDocumentWindowLayout(QMdiArea* area);

}  // namespace qel
