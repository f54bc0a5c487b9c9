// The program folder and small file helpers.
#pragma once

#include <string>

// Folder of the running executable (no trailing separator).
std::string GetProjectDir();
// Points the program folder elsewhere (tests); an empty path restores the default.
void SetProjectDir(const std::string &folder);
// 1 when the file exists (its size in *size when given), 0 otherwise.
int FileExists(const std::string &path, long *size);
// Path of `name` inside `folder`.
std::string JoinPath(const std::string &folder, const std::string &name);
int MakeDir(const std::string &path);
