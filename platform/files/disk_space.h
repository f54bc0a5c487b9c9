// Size and free room of the file system that holds a path.
#pragma once

#include <cstdint>

enum DiskSpaceError : int {
  DISK_OK = 0,
  DISK_ERR_NO_SUCH_PATH = -1,  // nothing exists at the path (a "C:" drive, on this system)
  DISK_ERR_QUERY = -2,         // the file system would not say
};

// Total bytes of the file system holding `path` and the bytes an ordinary user may still
// write there. Both are 0 unless the result is DISK_OK.
int GetDiskSpace(const char *path, std::uint64_t *totalBytes, std::uint64_t *freeBytes);
