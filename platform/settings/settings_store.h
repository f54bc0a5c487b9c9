// The settings store in place of the system registry: typed values (texts and 32-bit
// numbers kept apart) under Windows-style key paths such as SOFTWARE\Zorvek1\Language.
// Key paths and value names match ignoring letter case. One file per user, under
// $XDG_CONFIG_HOME/zorvek1/ (mode 0600); ZORVEK1_SETTINGS names another file.
#pragma once

#include <cstddef>
#include <string>

enum RegRootKey : int { REGKEY_HKLM = 1, REGKEY_HKCU = 2 };

enum RegError : int {
  REG_OK = 0,
  REG_ERR_NO_KEY = -1,
  REG_ERR_NO_VALUE = -2,
  REG_ERR_WRONG_TYPE = -3,
  REG_ERR_BUFFER_TOO_SMALL = -4,
  REG_ERR_FILE = -5,
  REG_ERR_BAD_ARGUMENT = -6,
  // The key or the value is there but in no form this store writes (a key that is no
  // object, a value without its type or with a value of another kind, a text with a NUL
  // in it): an edit or a fault.
  REG_ERR_DAMAGED = -7,
};

// Reads a text value into buf (at most bufSize bytes with the NUL). A text that does not
// fit leaves buf empty and returns REG_ERR_BUFFER_TOO_SMALL. realSize, when given, gets
// the stored text's length plus one. A value of the other type gives REG_ERR_WRONG_TYPE,
// a text with a NUL in it REG_ERR_DAMAGED, never the shorter text before the NUL; only a
// key or value that is not there gives REG_ERR_NO_KEY or REG_ERR_NO_VALUE.
int WT_RegReadString(int root, const char *key, const char *value, char *buf, std::size_t bufSize,
                     std::size_t *realSize);
int WT_RegWriteString(int root, const char *key, const char *value, const char *text);
int WT_RegReadULong(int root, const char *key, const char *value, unsigned long *number);
int WT_RegWriteULong(int root, const char *key, const char *value, unsigned long number);
int WT_RegDeleteValue(int root, const char *key, const char *value);

// A settings file that cannot be parsed is moved aside and the program goes on with
// defaults; one that cannot be read is left alone and never overwritten; a failed save
// fails its write. Each such problem is told once per run: on standard error and through
// the reporter, which the program points at a message popup.
using SettingsProblemReporter = void (*)(const char *text);
void SetSettingsProblemReporter(SettingsProblemReporter reporter);

// True while the settings this run started with are unknown: the file was found damaged
// (and moved aside) or unreadable, and no readable file has taken its place since; a
// file this run saved itself after the loss does not count. *why, when given, tells what
// happened, for the operator.
bool SettingsLostThisRun(std::string *why);

// The file in use (for messages and tests), and a way to point the store elsewhere.
std::string SettingsFilePath();
void SetSettingsFilePath(const std::string &path);
