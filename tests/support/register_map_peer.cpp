#include "tests/support/register_map_peer.h"

#include <cstdio>

namespace {

QJsonDocument RunPython(const std::string &program) {
  const std::string command = std::string(ZORVEK_PYTHON) + " -c \"" + program + "\"";
  std::string output;
  if (FILE *p = popen(command.c_str(), "r")) {
    char chunk[4096];
    while (std::size_t n = std::fread(chunk, 1, sizeof chunk, p)) output.append(chunk, n);
    pclose(p);
  }
  return QJsonDocument::fromJson(QByteArray::fromStdString(output));
}

}  // namespace

QJsonDocument FromRegisterMap(const std::string &expression) {
  return RunPython("import sys, json; sys.path.insert(0, '" + std::string(ZORVEK_SOURCE_DIR) +
                   "/tests/peers'); import zorvek1_register_map as m; print(json.dumps(" +
                   expression + "))");
}

QJsonDocument ReadWorkbook(const std::string &path) {
  return RunPython(
      "import json, openpyxl; ws = openpyxl.load_workbook('" + path +
      "').worksheets[0]; print(json.dumps({'sheet': [[c for c in row] for row in "
      "ws.iter_rows(values_only=True)], 'types': [[type(c).__name__ for c in row] for row in "
      "ws.iter_rows(values_only=True)]}))");
}
