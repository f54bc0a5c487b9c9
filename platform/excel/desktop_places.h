// Where the desktop keeps the user's documents, and showing a file in the program the
// desktop opens it with.
#pragma once

#include <string>

#include "platform/process/started_program.h"

namespace excel {

// $ZORVEK_DOCUMENTS_DIR when set, else the XDG documents folder, else the home folder.
std::string DocumentsFolder();
// Makes the folder when missing; false when it cannot be made or written.
bool FolderUsable(const std::string &folder);

// xdg-open started on a file, and its answer: the file counts as shown only when the
// opener ended with status 0. The opener holds nothing of this program; nothing is waited
// for unless asked; an opener still running at the bound goes on (the spreadsheet program
// it holds is the operator's) and is reaped by the event loop whenever it ends.
class DesktopShowing {
 public:
  // How long the opener's answer is waited for, by the program's clock; an opener still
  // running then (hung, or holding the spreadsheet program until it ends) has not shown
  // the file.
  static constexpr double kAnswerBoundSeconds = 5.0;

  DesktopShowing() = default;  // nothing started: answered, not shown
  // Starts xdg-open on `path` without a shell when a desktop session exists ($DISPLAY or
  // $WAYLAND_DISPLAY) and $ZORVEK_OPEN_WORKBOOKS is not "0"; otherwise starts nothing.
  static DesktopShowing Start(const std::string &path);

  // Whether the answer is in (or the bound has passed), waiting at most `milliseconds`
  // for it.
  bool Answered(int milliseconds = 0);
  // Whether the opener answered that it showed the file.
  bool Shown() const { return shown_; }

 private:
  StartedProgram opener_;
  bool waiting_ = false;
  double deadline_ = 0;  // by the program's clock
  bool shown_ = false;
};

}  // namespace excel
