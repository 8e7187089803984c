// Where a print that has no Print dialog goes (Print Selection of the Equations window
// and of the tables): the current printer, or a PDF file the user names when no
// printer is installed.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include "platform/PrintDevice.h"

namespace qel {

class TPrintJob;

// The PDF file a document prints to: its path with ".pdf"; "Untitled.pdf" without one;
// for a model its pages would go over (PrintsOverDocument) name_printed.pdf, or
// name_printed2.pdf to name_printed9.pdf where a file of the user's has the names before.
std::string PdfFileForDocument(const std::string& documentFile);
// Whether something stands at pdf that no print marked as its own pages.
bool PdfHoldsUsersFile(const std::string& pdf);
// Marks the pages a print wrote to a name of its own choosing as the print's.
void MarkPrintedPages(const std::string& pdf);
// Whether the document's pages would go over the model: its own file ends in ".pdf" in
// any case, or name.pdf is the model's file itself (a link to it, or a hard link).
bool PrintsOverDocument(const std::string& documentFile);
// Asks for the PDF file a print goes to (the document's name proposed); empty when
// cancelled.
std::string AskPdfFile(const std::string& documentFile);
// The device of the current printer, or of a PDF file chosen in a save dialog (its
// name proposed from the document's); nullptr when cancelled or nothing can print.
std::unique_ptr<platform::PrintDevice> OpenPrintTarget();
// One job of one copy on the print target, titled with the document's file name (or
// "(Untitled)"), which body gets to print into; false when no job was opened or
// finished.
bool RunSelectionPrintJob(const std::function<void(TPrintJob&)>& body);

}  // namespace qel
