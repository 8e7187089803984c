// The Plot menu's "Curve Fit" and the Tables menu's "Linear Regression".
#pragma once

namespace qel {

class MainFrame;

// Fits a curve of the plot window a plot command works on; after Plot the window
// comes to the front with its new curve.
void CurveFitCommand(MainFrame& frame);
// Enabled while some plot window holds a plot.
bool CurveFitAvailable(MainFrame& frame);
void LinearRegressionCommand(MainFrame& frame);
// Enabled while a table exists, outside distributable programs.
bool LinearRegressionAvailable(MainFrame& frame);

}  // namespace qel
