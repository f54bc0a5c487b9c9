// The one way this program starts another: fork, then exec at once, so that nothing of
// this program but what is handed over explicitly reaches the new one.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace process_start {

// Starts `program` (a path, or a name looked up in PATH) with `arguments` in `folder`
// ("": the caller's), `input` as its standard input and `output` as its standard output
// and error (-1: /dev/null). No other descriptor of this program reaches it, close-on-exec
// or not. Returns its process id once it has been exec'd, or -1 when it could not be
// started (it is reaped then).
pid_t Spawn(const std::string &program, const std::vector<std::string> &arguments,
            const std::string &folder, int input, int output);

}  // namespace process_start
