/*
 * Finds the program folder from /proc/self/exe, with an override that can be set, plus small path
 * and file helpers over POSIX calls.
 */
#include "platform/files/files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

namespace {

std::string overrideFolder;

std::string ExecutableFolder() {
  char path[PATH_MAX];
  // readlink writes no 0 byte, so one byte is kept free for it.
  ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return ".";
  path[n] = '\0';
  std::string full(path);
  auto slash = full.rfind('/');
  return slash == std::string::npos ? std::string(".") : full.substr(0, slash);
}

}  // namespace

std::string GetProjectDir() {
  // The override is checked on every call; the executable's folder is worked out once and then
  // cached.
  if (!overrideFolder.empty()) return overrideFolder;
  static const std::string folder = ExecutableFolder();
  return folder;
}

void SetProjectDir(const std::string &folder) { overrideFolder = folder; }

int FileExists(const std::string &path, long *size) {
  struct stat info {};
  // Only regular files count: a folder gives 0 and a size of -1.
  if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
    if (size) *size = -1;
    return 0;
  }
  if (size) *size = static_cast<long>(info.st_size);
  return 1;
}

std::string JoinPath(const std::string &folder, const std::string &name) {
  if (folder.empty()) return name;
  if (folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

int MakeDir(const std::string &path) {
  if (mkdir(path.c_str(), 0755) == 0) return 0;
  return errno == EEXIST ? -2 : -1;
}
