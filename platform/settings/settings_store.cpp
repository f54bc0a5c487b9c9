#include "platform/settings/settings_store.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QJsonObject>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>

#include "platform/settings/settings_file.h"

// The file is a JSON object: { "<root>\\<key path>": { "<value name>": {"type": "string" |
// "number", "value": ...}, ... }, ... }. Names keep the case they were first written with
// and are matched ignoring it, as the registry does.
namespace {

std::string chosenPath;

std::string DefaultPath() {
  if (const char *env = std::getenv("ZORVEK1_SETTINGS"); env && *env) return env;
  std::string base;
  if (const char *xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) {
    base = xdg;
  } else if (const char *home = std::getenv("HOME"); home && *home) {
    base = std::string(home) + "/.config";
  } else {
    base = "/tmp";
  }
  return base + "/zorvek1/settings.json";
}

QString RootName(int root) { return root == REGKEY_HKCU ? "HKCU" : "HKLM"; }

// The file's contents as last read, kept while the file stays the same one (a save
// replaces it, so its inode changes), so a run of reads reads the disk once.
struct CachedSettings {
  std::string path;
  struct stat identity {};
  QJsonObject all;
  bool valid = false;
};
CachedSettings cache;

bool SameFile(const struct stat &a, const struct stat &b) {
  return a.st_ino == b.st_ino && a.st_dev == b.st_dev && a.st_size == b.st_size &&
         a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

// Each problem with the file reaches the operator once per run.
SettingsProblemReporter reporter = nullptr;
std::set<std::string> reported;
// Files that exist but could not be read: never overwritten, so nothing in them is lost.
std::set<std::string> unreadable;

// Set when this run found its settings file damaged or unreadable, so the values it held
// are unknown; cleared when a readable file is back. A file this run saved itself since
// does not count: it holds defaults, not what was lost.
std::string lostReason;
struct stat ownSave {};
bool ownSaveKnown = false;

void Report(const std::string &text) {
  if (!reported.insert(text).second) return;
  std::fprintf(stderr, "zorvek1: %s\n", text.c_str());
  if (reporter) reporter(text.c_str());
}

QJsonObject Load() {
  std::string path = SettingsFilePath();
  struct stat now {};
  if (::stat(path.c_str(), &now) != 0) {
    cache.valid = false;
    return {};
  }
  if (cache.valid && cache.path == path && SameFile(cache.identity, now)) return cache.all;
  QJsonObject all;
  std::string movedTo, reason;
  switch (ReadSettingsFile(path, &all, &movedTo, &reason)) {
    case SettingsRead::kRead:
      unreadable.erase(path);
      if (!ownSaveKnown || !SameFile(ownSave, now)) lostReason.clear();
      cache = {path, now, all, true};
      return all;
    case SettingsRead::kMissing:
      break;
    case SettingsRead::kMovedAside:
      lostReason = "it could not be read (" + reason + ") and was moved to " + movedTo;
      ownSaveKnown = false;
      Report("The settings file " + path + " could not be read (" + reason + "). It was moved to " +
             movedTo + "; the program goes on with default settings.");
      break;
    case SettingsRead::kUnreadable:
      unreadable.insert(path);
      lostReason = "it cannot be read (" + reason + ")";
      ownSaveKnown = false;
      Report("The settings file " + path + " cannot be read (" + reason +
             "). It is left as it is; settings changed now are not saved.");
      break;
  }
  cache.valid = false;
  return {};
}

bool Save(const QJsonObject &all) {
  std::string path = SettingsFilePath();
  if (unreadable.count(path)) return false;
  std::string reason;
  if (WriteSettingsFile(path, all, &reason)) {
    if (!lostReason.empty()) ownSaveKnown = ::stat(path.c_str(), &ownSave) == 0;
    return true;
  }
  Report("The settings cannot be saved in " + path + " (" + reason + ").");
  return false;
}

// The stored spelling of `name` among the keys of `object`, or `name` itself.
QString FindName(const QJsonObject &object, const QString &name) {
  for (auto it = object.begin(); it != object.end(); ++it)
    if (it.key().compare(name, Qt::CaseInsensitive) == 0) return it.key();
  return name;
}

QString KeyPath(int root, const char *key) {
  QString path = QString::fromUtf8(key).trimmed();
  while (path.endsWith('\\')) path.chop(1);
  return RootName(root) + "\\" + path;
}

bool ValidArguments(int root, const char *key, const char *value) {
  return (root == REGKEY_HKLM || root == REGKEY_HKCU) && key && value;
}

enum class EntryType { kText, kNumber, kDamaged };

// What a value entry holds, judged by the whole entry as the store writes it: a text is a
// JSON string without a NUL, a number an integer of 32 bits. Texts are handed out as C
// texts, which end at their first NUL: one with a NUL in it would read as a shorter text
// than the one stored (a NUL before a password hash as no password at all), and the store
// never writes one.
EntryType TypeOf(const QJsonObject &entry) {
  const QJsonValue type = entry.value("type");
  const QJsonValue stored = entry.value("value");
  if (type == "string" && stored.isString())
    return stored.toString().contains(QChar(u'\0')) ? EntryType::kDamaged : EntryType::kText;
  if (type == "number" && stored.isDouble()) {
    const double number = stored.toDouble();
    if (number >= 0 && number <= 4294967295.0 &&
        number == static_cast<double>(static_cast<qint64>(number)))
      return EntryType::kNumber;
  }
  return EntryType::kDamaged;
}

// A key or value that is there in another form than the store's reads as damaged, never
// as missing: a caller that takes "missing" for "not set" must not take damage for it.
int ReadEntry(int root, const char *key, const char *value, QJsonObject *entry) {
  if (!ValidArguments(root, key, value)) return REG_ERR_BAD_ARGUMENT;
  QJsonObject all = Load();
  QString keyName = FindName(all, KeyPath(root, key));
  if (!all.contains(keyName)) return REG_ERR_NO_KEY;
  if (!all.value(keyName).isObject()) return REG_ERR_DAMAGED;
  QJsonObject values = all.value(keyName).toObject();
  QString valueName = FindName(values, QString::fromUtf8(value));
  if (!values.contains(valueName)) return REG_ERR_NO_VALUE;
  if (!values.value(valueName).isObject()) return REG_ERR_DAMAGED;
  *entry = values.value(valueName).toObject();
  return TypeOf(*entry) == EntryType::kDamaged ? REG_ERR_DAMAGED : REG_OK;
}

int WriteEntry(int root, const char *key, const char *value, const QJsonObject &entry) {
  if (!ValidArguments(root, key, value)) return REG_ERR_BAD_ARGUMENT;
  QJsonObject all = Load();
  QString keyName = FindName(all, KeyPath(root, key));
  QJsonObject values = all.value(keyName).toObject();
  values[FindName(values, QString::fromUtf8(value))] = entry;
  all[keyName] = values;
  return Save(all) ? REG_OK : REG_ERR_FILE;
}

}  // namespace

void SetSettingsProblemReporter(SettingsProblemReporter report) { reporter = report; }

std::string SettingsFilePath() { return chosenPath.empty() ? DefaultPath() : chosenPath; }
void SetSettingsFilePath(const std::string &path) {
  chosenPath = path;
  lostReason.clear();
  ownSaveKnown = false;
}

bool SettingsLostThisRun(std::string *why) {
  Load();  // a readable file put back since is seen at once
  if (why)
    *why = lostReason.empty() ? "" : "The settings file " + SettingsFilePath() + " " + lostReason;
  return !lostReason.empty();
}

int WT_RegReadString(int root, const char *key, const char *value, char *buf, std::size_t bufSize,
                     std::size_t *realSize) {
  if (!buf || bufSize == 0) return REG_ERR_BAD_ARGUMENT;
  buf[0] = '\0';
  QJsonObject entry;
  if (int status = ReadEntry(root, key, value, &entry); status != REG_OK) return status;
  if (TypeOf(entry) != EntryType::kText) return REG_ERR_WRONG_TYPE;
  QByteArray text = entry.value("value").toString().toUtf8();
  if (realSize) *realSize = static_cast<std::size_t>(text.size()) + 1;
  if (static_cast<std::size_t>(text.size()) + 1 > bufSize) return REG_ERR_BUFFER_TOO_SMALL;
  std::memcpy(buf, text.constData(), static_cast<std::size_t>(text.size()) + 1);
  return REG_OK;
}

int WT_RegWriteString(int root, const char *key, const char *value, const char *text) {
  if (!text) return REG_ERR_BAD_ARGUMENT;
  QJsonObject entry{{"type", "string"}, {"value", QString::fromUtf8(text)}};
  return WriteEntry(root, key, value, entry);
}

int WT_RegReadULong(int root, const char *key, const char *value, unsigned long *number) {
  if (!number) return REG_ERR_BAD_ARGUMENT;
  QJsonObject entry;
  if (int status = ReadEntry(root, key, value, &entry); status != REG_OK) return status;
  if (TypeOf(entry) != EntryType::kNumber) return REG_ERR_WRONG_TYPE;
  *number = static_cast<unsigned long>(entry.value("value").toInteger());
  return REG_OK;
}

int WT_RegWriteULong(int root, const char *key, const char *value, unsigned long number) {
  QJsonObject entry{{"type", "number"}, {"value", static_cast<qint64>(number & 0xFFFFFFFFul)}};
  return WriteEntry(root, key, value, entry);
}

int WT_RegDeleteValue(int root, const char *key, const char *value) {
  if (!ValidArguments(root, key, value)) return REG_ERR_BAD_ARGUMENT;
  QJsonObject all = Load();
  QString keyName = FindName(all, KeyPath(root, key));
  if (!all.contains(keyName)) return REG_ERR_NO_KEY;
  QJsonObject values = all.value(keyName).toObject();
  QString valueName = FindName(values, QString::fromUtf8(value));
  if (!values.contains(valueName)) return REG_ERR_NO_VALUE;
  values.remove(valueName);
  all[keyName] = values;
  return Save(all) ? REG_OK : REG_ERR_FILE;
}
