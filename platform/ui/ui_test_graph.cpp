/*
 * Reads back what a graph control last painted: the shown plots with their colours as 0xRRGGBB,
 * the count of paints, or a PNG grab of the widget. A missing control or one that is not a graph
 * gives an empty list, -1 or false.
 */
#include "platform/ui/ui_test_graph.h"

#include <QPixmap>

#include "platform/ui/ui_internal.h"
#include "platform/ui/ui_widgets.h"

using namespace ui;

namespace {

GraphWidget *GraphOf(int panel, int control) {
  Control *c = FindControl(panel, control);
  return c ? qobject_cast<GraphWidget *>(c->widget.data()) : nullptr;
}

}  // namespace

std::vector<ShownPlot> UiTest_GraphShown(int panel, int control) {
  std::vector<ShownPlot> shown;
  if (GraphWidget *g = GraphOf(panel, control))
    for (const GraphPlot &p : g->shownPlots())
      shown.push_back({p.values, p.style, static_cast<int>(p.colour.rgb() & 0xFFFFFF)});
  return shown;
}

int UiTest_GraphPaints(int panel, int control) {
  GraphWidget *g = GraphOf(panel, control);
  return g ? g->paintCount() : -1;
}

bool UiTest_GraphSaveImage(int panel, int control, const std::string &path) {
  GraphWidget *g = GraphOf(panel, control);
  return g && g->grab().save(QString::fromStdString(path), "PNG");
}
