// The yardstick of the start-up: a bare Qt Widgets window, measured as bench/startup.cpp
// measures the program (time from process start to the first turn of the event loop with
// the window shown, and peak memory then). Linked with Qt only. With --text the window
// shows one line of text, so it pays what every window with text pays once: loading the
// font configuration.
#include <sys/resource.h>
#include <unistd.h>

#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <string>

#include "bench/process_clock.h"

int main(int argc, char *argv[]) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle("Zorvek1");
  if (argc > 1 && std::string(argv[1]) == "--text") (new QLabel("Zorvek1", &window))->adjustSize();
  window.show();
  double shown = 0;
  long peakKb = 0;
  QTimer::singleShot(0, &app, [&] {
    shown = SecondsSinceProcessStart();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    peakKb = usage.ru_maxrss;
    app.quit();
  });
  int code = app.exec();
  std::printf("window shown after %.1f ms, peak memory %.1f MB, exit %d\n", shown * 1000.0,
              static_cast<double>(peakKb) / 1024.0, code);
  return code;
}
