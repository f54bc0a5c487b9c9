// Where each panel stands in a panel file, found without parsing the whole file: the start
// builds only the main panel, and every other panel is parsed when it is first loaded.
#pragma once

#include <QByteArray>
#include <map>
#include <optional>
#include <utility>

namespace ui {

struct PanelFileIndex {
  // Panel number -> its object's byte range [first, second) in the file; the first of
  // several panels of one number, as a full read of the file finds it.
  std::map<int, std::pair<qsizetype, qsizetype>> panels;
};

// The index of a file that is well-formed JSON: an object whose "panels" member is a list.
// Nothing when the file is anything else or the scan is unsure (a key given twice, a
// document nested too deep): the caller then reads the whole file, which tells precisely
// what is wrong with it.
std::optional<PanelFileIndex> IndexPanelFile(const QByteArray &bytes);

}  // namespace ui
