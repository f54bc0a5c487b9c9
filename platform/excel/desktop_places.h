// Where the desktop keeps the user's documents, and showing a file in the program the
// desktop opens it with.
#pragma once

#include <chrono>
#include <string>

namespace excel {

// $ZORVEK_DOCUMENTS_DIR when set, else the XDG documents folder, else the home folder.
std::string DocumentsFolder();
// Makes the folder when missing; false when it cannot be made or written.
bool FolderUsable(const std::string &folder);

// xdg-open started on a file, and its answer: the file counts as shown only when the
// opener ended with status 0. Nothing is waited for unless asked, and nothing is left for
// this program to reap, whenever the opener ends.
class DesktopShowing {
 public:
  // How long the opener's answer is waited for; an opener still running then (hung, or
  // holding the spreadsheet program until it ends) has not shown the file.
  static constexpr std::chrono::seconds kAnswerBound{5};

  DesktopShowing() = default;  // nothing started: answered, not shown
  // Starts xdg-open on `path` without a shell when a desktop session exists ($DISPLAY or
  // $WAYLAND_DISPLAY) and $ZORVEK_OPEN_WORKBOOKS is not "0"; otherwise starts nothing.
  static DesktopShowing Start(const std::string &path);
  DesktopShowing(DesktopShowing &&other) noexcept;
  DesktopShowing &operator=(DesktopShowing &&other) noexcept;
  DesktopShowing(const DesktopShowing &) = delete;
  DesktopShowing &operator=(const DesktopShowing &) = delete;
  ~DesktopShowing();

  // Whether the answer is in (or the bound has passed), waiting at most `milliseconds`
  // for it.
  bool Answered(int milliseconds = 0);
  // Whether the opener answered that it showed the file.
  bool Shown() const { return shown_; }

 private:
  void Close();

  int answer_ = -1;  // the watcher's pipe; -1 once answered
  std::chrono::steady_clock::time_point deadline_;
  bool shown_ = false;
};

}  // namespace excel
