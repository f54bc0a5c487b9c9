/*
 * Asks statvfs about the file system that holds a path and turns its block counts into bytes.
 */
#include "platform/files/disk_space.h"

#include <sys/statvfs.h>

#include <cerrno>

int GetDiskSpace(const char *path, std::uint64_t *totalBytes, std::uint64_t *freeBytes) {
  if (totalBytes != nullptr) *totalBytes = 0;
  if (freeBytes != nullptr) *freeBytes = 0;
  if (path == nullptr || path[0] == '\0') return DISK_ERR_NO_SUCH_PATH;
  struct statvfs info {};
  if (statvfs(path, &info) != 0) {
    // A missing path, or a non-folder on the way to it, counts as no such path.
    return (errno == ENOENT || errno == ENOTDIR) ? DISK_ERR_NO_SUCH_PATH : DISK_ERR_QUERY;
  }
  // f_frsize is the unit of the block counts; f_bsize serves when it is 0.
  const std::uint64_t unit = info.f_frsize != 0 ? info.f_frsize : info.f_bsize;
  // f_bavail, not f_bfree: the blocks kept for root are no room for the program's files.
  if (totalBytes != nullptr) *totalBytes = static_cast<std::uint64_t>(info.f_blocks) * unit;
  if (freeBytes != nullptr) *freeBytes = static_cast<std::uint64_t>(info.f_bavail) * unit;
  return DISK_OK;
}
