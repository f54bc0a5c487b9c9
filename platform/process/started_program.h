// A program started to run on its own while this program goes on (the desktop's opener of
// a file, which may stay as long as the program it opens): exec'd at once, holding nothing
// of this program (its standard input, output and error are /dev/null, no other descriptor
// reaches it), its end taken in by the event loop, which reaps it, whoever still asks.
#pragma once

#include <memory>
#include <string>
#include <vector>

class StartedProgram {
 public:
  StartedProgram() = default;  // nothing started
  // Starts `program` (a path, or a name looked up in PATH) with `arguments`. When it cannot
  // be started, the result has ended with PROGRAM_NOT_STARTED.
  static StartedProgram Start(const std::string &program,
                              const std::vector<std::string> &arguments);

  // Whether it has ended (or was never started), looked at now, without waiting.
  bool Ended() const;
  // Waits up to `milliseconds` for it to end; whether it has.
  bool WaitEnded(int milliseconds) const;
  // Once ended: its exit status (0 to 255), PROGRAM_KILLED when a signal ended it, or
  // PROGRAM_NOT_STARTED.
  int Status() const;
  // Its process id while it runs; 0 when nothing runs.
  int Pid() const;

  struct Watch;

 private:
  std::shared_ptr<Watch> watch_;
};

// Programs started that have not ended yet (for tests and checks).
int CountRunningPrograms();
