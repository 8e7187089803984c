// The Solution and Residuals windows' print routines: their content laid out for the
// page's width in characters of the print font, line by line into the open job, so
// that pages break by themselves.
#pragma once

namespace qel {

class TPrintJob;

void PrintSolution(TPrintJob& job);
void PrintResiduals(TPrintJob& job);

}  // namespace qel
