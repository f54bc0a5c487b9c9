#include "platform/settings/settings_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonParseError>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

constexpr char kTemporaryMark[] = ".saving-";

std::string Reason(int error) { return std::strerror(error); }

std::string Stamp() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

// Anything bigger is no settings file of this program: a few hundred values take kilobytes.
constexpr off_t kLargestSettingsFile = 16 * 1024 * 1024;

enum class Opened { kRead, kFailed, kNotASettingsFile };

// Reads a regular file of a sane size whole. A FIFO, a device (a link to /dev/zero), a
// socket or a file that is too big, or grows too big while it is read, is not read at
// all: it would block the start, or never end.
Opened ReadAll(const std::string &path, QByteArray *bytes, int *error, std::string *why) {
  // Non-blocking, so that opening a FIFO with no writer returns at once.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    *error = errno;
    return Opened::kFailed;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    *error = errno;
    ::close(fd);
    return Opened::kFailed;
  }
  if (S_ISDIR(info.st_mode)) {
    *error = EISDIR;
    ::close(fd);
    return Opened::kFailed;
  }
  if (!S_ISREG(info.st_mode)) {
    *why = "it is not a regular file";
    ::close(fd);
    return Opened::kNotASettingsFile;
  }
  const std::string tooBig =
      "it is larger than " + std::to_string(kLargestSettingsFile / (1024 * 1024)) + " MB";
  if (info.st_size > kLargestSettingsFile) {
    *why = tooBig;
    ::close(fd);
    return Opened::kNotASettingsFile;
  }
  char chunk[8192];
  for (;;) {
    ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n > 0) {
      bytes->append(chunk, static_cast<qsizetype>(n));
      if (bytes->size() > kLargestSettingsFile) {
        *why = tooBig;
        bytes->clear();
        ::close(fd);
        return Opened::kNotASettingsFile;
      }
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    *error = n < 0 ? errno : 0;
    ::close(fd);
    return n == 0 ? Opened::kRead : Opened::kFailed;
  }
}

// A name beside `path` that does not exist yet.
std::string AsideName(const std::string &path) {
  std::string base = path + ".damaged-" + Stamp();
  std::string name = base;
  for (int n = 2; ::access(name.c_str(), F_OK) == 0; ++n) name = base + "-" + std::to_string(n);
  return name;
}

// Temporary files of saves that were killed before their rename: their process is gone.
void RemoveStrayTemporaries(const std::string &path) {
  const std::string folder = QFileInfo(QString::fromStdString(path)).absolutePath().toStdString();
  const std::string prefix =
      QFileInfo(QString::fromStdString(path)).fileName().toStdString() + kTemporaryMark;
  DIR *dir = ::opendir(folder.c_str());
  if (!dir) return;
  while (dirent *entry = ::readdir(dir)) {
    std::string name = entry->d_name;
    if (name.compare(0, prefix.size(), prefix) != 0) continue;
    long pid = std::strtol(name.c_str() + prefix.size(), nullptr, 10);
    if (pid > 0 && pid != ::getpid() && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) {
      ::unlink((folder + "/" + name).c_str());
    }
  }
  ::closedir(dir);
}

bool WriteWhole(int fd, const QByteArray &bytes) {
  const char *data = bytes.constData();
  qsizetype left = bytes.size();
  while (left > 0) {
    ssize_t n = ::write(fd, data, static_cast<size_t>(left));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    left -= n;
  }
  return true;
}

}  // namespace

SettingsRead ReadSettingsFile(const std::string &path, QJsonObject *all, std::string *movedTo,
                              std::string *reason) {
  *all = {};
  QByteArray bytes;
  int error = 0;
  std::string why;
  switch (ReadAll(path, &bytes, &error, &why)) {
    case Opened::kFailed:
      if (error == ENOENT) return SettingsRead::kMissing;
      *reason = Reason(error);
      return SettingsRead::kUnreadable;
    case Opened::kNotASettingsFile:
      *reason = why;
      break;
    case Opened::kRead: {
      QJsonParseError parse{};
      QJsonDocument doc = QJsonDocument::fromJson(bytes, &parse);
      if (parse.error == QJsonParseError::NoError && doc.isObject()) {
        *all = doc.object();
        return SettingsRead::kRead;
      }
      *reason = bytes.isEmpty()                           ? "the file is empty"
                : parse.error != QJsonParseError::NoError ? parse.errorString().toStdString()
                                                          : "the file holds no settings object";
      break;
    }
  }
  const std::string aside = AsideName(path);
  if (::rename(path.c_str(), aside.c_str()) != 0) {
    // Left where it is, it must not be overwritten either.
    *reason += "; it could not be moved aside: " + Reason(errno);
    return SettingsRead::kUnreadable;
  }
  *movedTo = aside;
  return SettingsRead::kMovedAside;
}

bool WriteSettingsFile(const std::string &path, const QJsonObject &all, std::string *reason) {
  const QString folder = QFileInfo(QString::fromStdString(path)).absolutePath();
  if (!QDir().mkpath(folder)) {
    *reason = "the folder " + folder.toStdString() + " cannot be created";
    return false;
  }
  RemoveStrayTemporaries(path);
  const std::string temporary = path + kTemporaryMark + std::to_string(::getpid());
  int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    *reason = Reason(errno);
    return false;
  }
  // The mode is set before a byte is written: the umask can only narrow 0600, and a file
  // left by an earlier run may have had another mode.
  bool written = ::fchmod(fd, 0600) == 0 &&
                 WriteWhole(fd, QJsonDocument(all).toJson(QJsonDocument::Indented)) &&
                 ::fsync(fd) == 0;
  int error = errno;
  if (::close(fd) != 0 && written) {
    written = false;
    error = errno;
  }
  if (written && ::rename(temporary.c_str(), path.c_str()) == 0) return true;
  if (written) error = errno;
  ::unlink(temporary.c_str());
  *reason = Reason(error);
  return false;
}
