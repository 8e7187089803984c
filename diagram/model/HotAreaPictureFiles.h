// The pictures of the hot areas' child windows, kept in .WMF files beside the
// document (PUMP_2.WMF for child window 2 of PUMP.QEL).
#pragma once
#include <string>
#include <vector>
#include "diagram/model/DiagramModel.h"

namespace qel::diagram {

// Writes the picture of every child window that has one into the document's folder.
// Gives the file names by window (empty where a window has no picture); a file that
// could not be written keeps its name and reports its I/O code in failure.
std::vector<std::string> WriteHotAreaPictures(const std::string& documentPath, const TDiagramModel& diagram,
                                              int& failure);

// Reads each child window's picture from the file its record names, looked up in the
// document's folder without regard to case. A missing or damaged file leaves the
// window without a picture.
void ReadHotAreaPictures(const std::string& documentPath, TDiagramModel& diagram,
                         const std::vector<std::string>& names);

}  // namespace qel::diagram
