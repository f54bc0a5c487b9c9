// A pseudo-terminal whose far side a test scripts: a thread takes what the program writes
// and answers it through a function of the bytes received since the last answer.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

class ScriptedLine {
 public:
  // Given the bytes pending, the answer to send now (possibly empty), or nullopt to wait
  // for more bytes.
  using Answerer = std::function<std::optional<std::string>(const std::string &pending)>;

  explicit ScriptedLine(Answerer answer);
  ScriptedLine(const ScriptedLine &) = delete;
  ScriptedLine &operator=(const ScriptedLine &) = delete;
  ~ScriptedLine();

  bool Ok() const { return !device_.empty(); }
  const std::string &Device() const { return device_; }
  // Each group of bytes that got an answer, in order.
  std::vector<std::string> Requests() const;

 private:
  void Serve();

  Answerer answer_;
  int master_ = -1;
  int slave_ = -1;  // held so the line outlives the program's close
  std::string device_;
  mutable std::mutex guard_;
  std::vector<std::string> requests_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// Bytes as a string, for scripts and comparisons.
std::string Bytes(std::initializer_list<int> values);
