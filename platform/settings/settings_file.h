// The settings file on disk: read whole, written whole, never left half-written, never
// readable by others for a moment, and never overwritten when it could not be read.
#pragma once

#include <QJsonObject>
#include <string>

enum class SettingsRead {
  kRead,        // the file parsed as a settings object
  kMissing,     // there is no file yet
  kMovedAside,  // it could not be parsed, or is no settings file, and was moved aside;
                // defaults from here on
  kUnreadable,  // it exists but cannot be read; it is left alone and never overwritten
};

// Reads `path` into `*all`. A file that is empty, truncated, not an object or garbage is
// renamed beside itself to "<name>.damaged-<yyyymmdd-hhmmss>" (`*movedTo`), and `*all` is
// empty; so is anything that is not a regular file of at most 16 MB (a FIFO, a device or
// a link to one, a larger file), which is never read, so it can neither block nor run on. `*reason`
// tells what went wrong for the other outcomes than kRead and kMissing.
SettingsRead ReadSettingsFile(const std::string &path, QJsonObject *all, std::string *movedTo,
                              std::string *reason);

// Writes `all` to `path` through a temporary file beside it that is created with mode 0600
// and renamed into place, so the file never exists with another mode or half written.
// Temporary files that a killed save left behind are removed first. false with `*reason`.
bool WriteSettingsFile(const std::string &path, const QJsonObject &all, std::string *reason);
