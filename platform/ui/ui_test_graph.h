// Test mode: what a graph control shows on screen, beside the plots it holds.
#pragma once

#include <string>
#include <vector>

struct ShownPlot {
  std::vector<double> values;
  int style;   // UiPlotStyle
  int colour;  // 0xRRGGBB
};

// The plots painted at the graph's last refresh, in drawing order.
std::vector<ShownPlot> UiTest_GraphShown(int panel, int control);
// Paints of the graph since it was made: one per refresh that reached the screen.
int UiTest_GraphPaints(int panel, int control);
// The graph as it looks now, drawn at its size into a PNG file (for test artifacts).
bool UiTest_GraphSaveImage(int panel, int control, const std::string &path);
