/*
 * Measures a path's disk space through GetDiskSpace, reporting megabytes, and creates folders
 * through MakeDir. Quorin_GEN_Unidad_de_ruta picks what the space query is asked about.
 */
#include "services/utils/disk_and_folders.h"

#include <cctype>
#include <cstdint>

#include "platform/files/disk_space.h"
#include "platform/files/files.h"

std::string Quorin_GEN_Unidad_de_ruta(const char *path) {
  if (path == nullptr) return std::string();
  // path[1] is read only after path[0] is a letter, so an empty text stops at the first test.
  if (std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':') {
    return std::string(path, 2);
  }
  return std::string(path);
}

int Quorin_GEN_Espacio_Libre_HD(const char *path, double *total, double *freeSpace,
                                double *percent) {
  // Outputs are zeroed first, so a failed query leaves 0.0 in each.
  if (total != nullptr) *total = 0.0;
  if (freeSpace != nullptr) *freeSpace = 0.0;
  if (percent != nullptr) *percent = 0.0;
  const std::string drive = Quorin_GEN_Unidad_de_ruta(path);
  std::uint64_t totalBytes = 0;
  std::uint64_t freeBytes = 0;
  const int status = GetDiskSpace(drive.c_str(), &totalBytes, &freeBytes);
  if (status != 0) return status;
  // Bytes to megabytes by dividing by 1024 twice: 1073741824 bytes gives 1024.0.
  const double totalMb = static_cast<double>(totalBytes) / 1024.0 / 1024.0;
  const double freeMb = static_cast<double>(freeBytes) / 1024.0 / 1024.0;
  if (total != nullptr) *total = totalMb;
  if (freeSpace != nullptr) *freeSpace = freeMb;
  if (percent != nullptr) *percent = totalMb > 0.0 ? 100.0 * freeMb / totalMb : 0.0;
  return 0;
}

int Quorin_GEN_Crea_Directorio(const char *path) {
  if (path == nullptr) return -1;
  return MakeDir(path);
}
