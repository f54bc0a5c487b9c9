/*
 * Starts a Python peer with its standard input and output on pipes, reads the lines it announces
 * until READY, and then trades one-line commands for one-line answers. ReadLine keeps partial
 * reads in pending_ and returns only whole lines, within a deadline. Stop closes the peer's input,
 * waits about three seconds for it to exit, kills it otherwise, and resets every descriptor, so
 * StartPython can run again on the same object.
 */
#include "tests/support/peers_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

extern char **environ;

PeerProcess::~PeerProcess() { Stop(); }

bool PeerProcess::StartPython(const std::string &script,
                              const std::vector<std::string> &arguments) {
  // Stopping first keeps a restart from leaving an earlier peer running.
  Stop();
  int in[2], out[2];
  // O_CLOEXEC keeps the parent's pipe ends out of the child, and the dup2 actions give the child
  // plain descriptors 0 and 1.
  if (pipe2(in, O_CLOEXEC) != 0) return false;
  if (pipe2(out, O_CLOEXEC) != 0) {
    close(in[0]);
    close(in[1]);
    return false;
  }
  std::vector<std::string> words = {ZORVEK_PYTHON,
                                    std::string(ZORVEK_SOURCE_DIR) + "/tests/peers/" + script};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char *> argv;
  for (auto &w : words) argv.push_back(w.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  // argv[0] must be a path, since posix_spawn does not search PATH.
  int spawned = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent closes the child's ends, so a read sees end of file once the peer exits.
  close(in[0]);
  close(out[1]);
  toPeer_ = in[1];
  fromPeer_ = out[0];
  // With pid_ at -1, Stop only closes the parent's pipe ends.
  if (spawned != 0) {
    pid_ = -1;
    Stop();
    return false;
  }
  // A timeout, end of output or a blank line all count as failure. Announced values are parsed as
  // they pass, e.g. "TCP 5020" sets tcpPort to 5020.
  for (;;) {
    std::string line = ReadLine(20.0);
    if (line.empty()) return false;
    if (line == "READY") return true;
    if (line.rfind("RTU ", 0) == 0) rtuDevice = line.substr(4);
    if (line.rfind("TCP ", 0) == 0) tcpPort = std::atoi(line.c_str() + 4);
    if (line.rfind("RTUTCP ", 0) == 0) rtuTcpPort = std::atoi(line.c_str() + 7);
  }
}

// Returns "" on timeout, end of file or error. A line without its '\n' stays in pending_.
std::string PeerProcess::ReadLine(double seconds) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  for (;;) {
    auto newline = pending_.find('\n');
    if (newline != std::string::npos) {
      std::string line = pending_.substr(0, newline);
      pending_.erase(0, newline + 1);
      return line;
    }
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                    deadline - std::chrono::steady_clock::now())
                    .count();
    if (left <= 0 || fromPeer_ < 0) return {};
    pollfd watch{fromPeer_, POLLIN, 0};
    // Each poll waits only for the time left until the one deadline.
    if (poll(&watch, 1, static_cast<int>(left)) <= 0) return {};
    char chunk[256];
    ssize_t n = read(fromPeer_, chunk, sizeof chunk);
    if (n <= 0) return {};
    pending_.append(chunk, static_cast<std::size_t>(n));
  }
}

std::string PeerProcess::Command(const std::string &line) {
  if (toPeer_ < 0) return {};
  std::string text = line + "\n";
  if (write(toPeer_, text.data(), text.size()) != static_cast<ssize_t>(text.size())) return {};
  return ReadLine(10.0);
}

void PeerProcess::Stop() {
  if (toPeer_ >= 0) close(toPeer_);  // the peer ends when its input does
  toPeer_ = -1;
  if (pid_ > 0) {
    int status = 0;
    bool ended = false;
    // 300 checks 10 ms apart allow about three seconds before the kill.
    for (int i = 0; i < 300 && !ended; ++i) {
      ended = waitpid(pid_, &status, WNOHANG) == pid_;
      if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (!ended) {
      kill(pid_, SIGKILL);
      waitpid(pid_, &status, 0);
    }
  }
  pid_ = -1;
  if (fromPeer_ >= 0) close(fromPeer_);
  fromPeer_ = -1;
  pending_.clear();
}

bool StartSimulatedMeter(PeerProcess &meter, const std::vector<std::string> &extra) {
  std::vector<std::string> arguments = {"--rtu-pty", "--tcp", "0", "--rtu-tcp", "0"};
  arguments.insert(arguments.end(), extra.begin(), extra.end());
  return meter.StartPython("zorvek1_meter.py", arguments);
}

bool StartPymodbusServer(PeerProcess &server) {
  return server.StartPython("pymodbus_server.py", {"--rtu-pty", "--tcp", "0", "--rtu-tcp", "0"});
}
