// External programs started directly, never through a shell: the program and each of its
// arguments are handed over separately, so no character in them can change what runs.
#pragma once

#include <string>
#include <vector>

struct ProgramRun {
  std::string workingDirectory;        // empty: the caller's
  const std::string *input = nullptr;  // written to its standard input, which then closes
  double timeoutSeconds = 60.0;        // then the program is killed; 0: no limit
  // With a value above 0, the program is killed when it has made no progress (written no
  // output, taken no input) for that long, however long it runs while it does.
  double stallSeconds = 0;
  std::string output;  // its standard output and error, up to 1 MiB
};

enum ProgramError : int {
  PROGRAM_NOT_STARTED = -1,  // no such program, or the working folder is missing
  PROGRAM_KILLED = -2,       // ended by a signal, or killed at the time-out
  PROGRAM_STALLED = -3,      // killed after making no progress for stallSeconds
};

// Runs `program` (a path, or a name looked up in PATH) with `arguments` and waits for it to
// end. Returns its exit status (0 to 255) or a ProgramError.
int RunProgram(const std::string &program, const std::vector<std::string> &arguments,
               ProgramRun *run);
