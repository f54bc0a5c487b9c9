// Where the desktop keeps the user's documents, and showing a file in the program the
// desktop opens it with.
#pragma once

#include <string>

namespace excel {

// $ZORVEK_DOCUMENTS_DIR when set, else the XDG documents folder, else the home folder.
std::string DocumentsFolder();
// Makes the folder when missing; false when it cannot be made or written.
bool FolderUsable(const std::string &folder);
// Starts xdg-open on `path` without a shell, detached, when a desktop session exists
// ($DISPLAY or $WAYLAND_DISPLAY) and $ZORVEK_OPEN_WORKBOOKS is not "0". Returns whether
// it was started.
bool ShowInDesktop(const std::string &path);

}  // namespace excel
