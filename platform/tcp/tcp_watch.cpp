/*
 * Keeps one Qt socket notifier per connection handle in a file-level map, so that a readable
 * descriptor wakes the UI event loop and calls TcpDispatch for that handle. Enabling, disabling
 * and removal act on the stored notifier, and unknown handles are ignored. A once-a-second timer,
 * created at most once, runs the server's idle-close and listener-resume checks in the same loop.
 */
#include "platform/tcp/tcp_watch.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <map>

#include "platform/tcp/tcp_connections.h"

namespace {

std::map<unsigned int, QSocketNotifier *> notifiers;

}  // namespace

void TcpWatchSocket(unsigned int handle, int fd) {
  if (!QCoreApplication::instance()) return;
  // Removing any old notifier first keeps one notifier per handle, so a handle watched twice never
  // dispatches twice per event.
  TcpUnwatchSocket(handle);
  auto *notifier = new QSocketNotifier(fd, QSocketNotifier::Read);
  QObject::connect(notifier, &QSocketNotifier::activated, notifier,
                   [handle](QSocketDescriptor, QSocketNotifier::Type) { TcpDispatch(handle); });
  notifiers[handle] = notifier;
}

void TcpEnableWatch(unsigned int handle, bool on) {
  auto it = notifiers.find(handle);
  if (it != notifiers.end()) it->second->setEnabled(on);
}

bool TcpWatching(unsigned int handle) {
  auto it = notifiers.find(handle);
  return it != notifiers.end() && it->second->isEnabled();
}

void TcpUnwatchSocket(unsigned int handle) {
  auto it = notifiers.find(handle);
  if (it == notifiers.end()) return;
  it->second->setEnabled(false);
  // The notifier may be the one delivering right now; let the event loop delete it.
  it->second->deleteLater();
  notifiers.erase(it);
}

void TcpStartServerChecks() {
  static QTimer *checks = nullptr;
  if (checks || !QCoreApplication::instance()) return;
  checks = new QTimer(QCoreApplication::instance());
  QObject::connect(checks, &QTimer::timeout, checks, [] {
    TcpServerCloseIdle();
    TcpServerResumeListeners();
  });
  checks->start(1000);
}
