// External programs run as long as they make progress and end when they stall; programs
// started on their own give their status to whoever asks and are reaped by the event loop.
#include "platform/process/process.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QCoreApplication>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/process/started_program.h"

namespace {

TEST(RunProgram, RunsWhileItMakesProgressAndEndsOnAStall) {
  // Twelve marks a quarter second apart: three seconds in all, twice the stall time.
  ProgramRun busy;
  busy.timeoutSeconds = 0;
  busy.stallSeconds = 1.5;
  EXPECT_EQ(RunProgram("/bin/sh",
                       {"-c",
                        "for i in 1 2 3 4 5 6 7 8 9 10 11 12; do printf '#'; "
                        "sleep 0.25; done; exit 3"},
                       &busy),
            3);
  EXPECT_EQ(busy.output, "############");

  // Input taken counts as progress too; a program that then goes silent is ended.
  const std::string input = "line\n";
  ProgramRun silent;
  silent.input = &input;
  silent.timeoutSeconds = 0;
  silent.stallSeconds = 0.3;
  EXPECT_EQ(RunProgram("/bin/sh", {"-c", "read x; echo got $x; exec sleep 30"}, &silent),
            PROGRAM_STALLED);
  EXPECT_EQ(silent.output, "got line\n");
}

// A program's exit status, its end by a signal and a program that cannot start; each one
// reaped by the event loop alone, without anybody asking after it.
TEST(StartedProgram, TellsHowItEndedAndIsReapedByTheEventLoop) {
  struct Case {
    const char *name;
    std::string program;
    std::vector<std::string> arguments;
    int status;
  };
  const Case cases[] = {
      {"success", "/bin/sh", {"-c", "exit 0"}, 0},
      {"failure", "/bin/sh", {"-c", "exit 3"}, 3},
      {"a signal", "/bin/sh", {"-c", "kill -TERM $$"}, PROGRAM_KILLED},
      {"no such program", "/nonexistent/program", {}, PROGRAM_NOT_STARTED},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const StartedProgram started = StartedProgram::Start(c.program, c.arguments);
    const std::string proc = "/proc/" + std::to_string(started.Pid());
    if (c.status != PROGRAM_NOT_STARTED) {
      ASSERT_GT(started.Pid(), 0);
      // Once it has ended it is a zombie until the event loop reaps it.
      for (int polls = 0; std::filesystem::exists(proc) && polls < 6000; ++polls) {
        QCoreApplication::processEvents();
        usleep(10000);
      }
      EXPECT_FALSE(std::filesystem::exists(proc)) << "left unreaped";
    }
    EXPECT_EQ(CountRunningPrograms(), 0);
    EXPECT_TRUE(started.Ended());
    EXPECT_EQ(started.Status(), c.status);
  }
}

}  // namespace
