// External programs run as long as they make progress and end when they stall.
#include "platform/process/process.h"

#include <gtest/gtest.h>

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

}  // namespace
