#include "platform/files/exclusive_create.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace {

// The errors of a file system that has no hard links, or does not let us make one.
bool NoHardLinks(int error) {
  return error == EPERM || error == EOPNOTSUPP || error == ENOSYS || error == EMLINK;
}

enum class Placed { kDone, kTaken, kFailed };

Placed ByLink(const std::string &finished, const std::string &name, bool *noLinks) {
  if (::link(finished.c_str(), name.c_str()) == 0) {
    ::unlink(finished.c_str());
    return Placed::kDone;
  }
  if (errno == EEXIST) return Placed::kTaken;
  *noLinks = NoHardLinks(errno);
  return Placed::kFailed;
}

// The name is taken by an exclusive create, so it is ours alone; the finished file then
// replaces that empty file in one step, so no reader ever sees it half written.
Placed ByExclusiveCreate(const std::string &finished, const std::string &name) {
  const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return errno == EEXIST ? Placed::kTaken : Placed::kFailed;
  ::close(fd);
  if (std::rename(finished.c_str(), name.c_str()) == 0) return Placed::kDone;
  ::unlink(name.c_str());
  return Placed::kFailed;
}

}  // namespace

bool PlaceUnderFreeName(const std::string &finished,
                        const std::function<std::string(int)> &candidate, int attempts,
                        std::string *placed) {
  bool noLinks = false;
  for (int n = 1; n <= attempts; ++n) {
    const std::string name = candidate(n);
    Placed result = noLinks ? ByExclusiveCreate(finished, name) : ByLink(finished, name, &noLinks);
    if (result == Placed::kFailed && noLinks) result = ByExclusiveCreate(finished, name);
    if (result == Placed::kDone) {
      if (placed) *placed = name;
      return true;
    }
    if (result == Placed::kFailed) return false;
  }
  return false;
}
