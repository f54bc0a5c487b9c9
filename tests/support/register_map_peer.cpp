/*
 * Thin wrappers that evaluate register-map expressions through the shared Zorvek1 view and read
 * workbooks with openpyxl under Python, both returning the JSON printed.
 */
#include "tests/support/register_map_peer.h"

#include "tests/support/register_map_view.h"

QJsonDocument FromRegisterMap(const std::string &expression) {
  return RegisterMapView::Zorvek1().Evaluate(expression);
}

QJsonDocument ReadWorkbook(const std::string &path) {
  // path is pasted inside a single-quoted Python string; "types" holds each cell's Python type
  // name.
  return RunPythonJson(
      "import json, openpyxl; ws = openpyxl.load_workbook('" + path +
      "').worksheets[0]; print(json.dumps({'sheet': [[c for c in row] for row in "
      "ws.iter_rows(values_only=True)], 'types': [[type(c).__name__ for c in row] for row in "
      "ws.iter_rows(values_only=True)]}))");
}
