// What the operator sees of each panel: when the environment variable ZORVEK1_FIT_REPORT
// names a file, the run time rewrites it twice a second with the geometry of every shown
// panel of the panel file, the place of each control and of its caption, and every text
// that its control shows cut (a caption, a button, a field or a table cell too narrow for
// it). The end-to-end runs read it beside their screenshots.
#pragma once

namespace ui {

// Starts the report on the first call when it is asked for; later calls do nothing.
void StartFitReportIfAsked();

}  // namespace ui
