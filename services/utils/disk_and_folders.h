// Disk space of a drive and folder creation.
#pragma once

#include <string>

// What the space query is asked about: a leading drive letter and colon ("C:" of
// "C:\data") alone, as paths of Windows form name a drive; any other path itself, whose
// file system is then measured.
std::string Quorin_GEN_Unidad_de_ruta(const char *path);

// Total and free megabytes and the free share in percent (0 when the total is 0) of the
// drive of `path`. 0 on success; otherwise the query's negative status with the three
// outputs at 0.0.
int Quorin_GEN_Espacio_Libre_HD(const char *path, double *total, double *freeSpace,
                                double *percent);
// 0 on success, negative on failure (an existing folder included).
int Quorin_GEN_Crea_Directorio(const char *path);
