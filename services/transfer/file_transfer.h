// Sends a database file to the file server, or fetches it back, by plain FTP (what the
// server speaks): packed into a zip archive by 7za, moved by the FTP client, which gets
// its commands, login included, through a pipe to its standard input, never from a file
// or its argument list.
#pragma once

// Settings under SOFTWARE\Zorvek1\FTP: `Host`, `User`, `Password` (texts), `Port` (a
// number, 21 without it) and `StallSeconds` (a number: a transfer, or the packing, that
// makes no progress for that long is ended; 180 without it). The first three have no
// built-in value.
inline constexpr const char *kFtpSettingsKey = "FTP";
inline constexpr int kFtpDefaultPort = 21;
inline constexpr int kFtpDefaultStallSeconds = 180;
inline constexpr const char *kArchiver = "/usr/bin/7za";
inline constexpr const char *kFtpClient = "/usr/bin/ftp";

enum ResultadoFTP : int {
  FTP_HECHO = 1,                 // sent, or fetched and in place
  FTP_NO_USADO = 0,              // the operator did not confirm
  FTP_RECHAZADO = -1,            // a name or a setting that cannot be used; nothing done
  FTP_ERROR_ARCHIVO = -2,        // the database file is missing or cannot be packed
  FTP_ERROR_CONEXION = -3,       // no connection to the server, or the login was refused
  FTP_ERROR_TRANSFERENCIA = -4,  // the server did not take or give the archive
  FTP_ERROR_DESEMPAQUETAR = -5,  // the fetched archive does not hold the database
};

// enviar 1 sends, 0 fetches; archivo is a file name, carpeta a folder relative to the
// program folder (may be empty). Reports the outcome in a message and returns it.
int Quorin_GEN_Enviar1_Recibir0_archivo_FTP_a_QUORIN(int enviar, const char *archivo,
                                                     const char *carpeta);

// The archive's name: the file name up to its last dot, then ".zip".
void Quorin_GEN_Nombre_Archivo_Zip(const char *archivo, char *zip, int size);
