// Reader of "language.ini"-style files: sections of tagged items, read as bytes.
#pragma once

#include <string>

struct IniFile;
using IniText = IniFile *;

IniText Ini_New(int autoSort);
void Ini_Dispose(IniText ini);
// 0 on success, negative when the file cannot be read.
int Ini_ReadFromFile(IniText ini, const char *path);
int Ini_ReadFromText(IniText ini, const std::string &bytes);
int Ini_NumberOfSections(IniText ini);
// n is 1-based, in file order. Returns 1 and sets *name, or 0 when there is no section n.
int Ini_NthSectionName(IniText ini, int n, std::string *name);
int Ini_NumberOfItems(IniText ini, const char *section);
// Returns 1 and the decoded text, 0 when the section or tag is not there.
int Ini_GetStringCopy(IniText ini, const char *section, const char *tag, std::string *text);
