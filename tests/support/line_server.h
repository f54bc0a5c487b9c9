// A thread that answers what arrives on a file descriptor through a function of the bytes
// received since its last answer, until it is destroyed or the far side closes a socket.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

class LineServer {
 public:
  // Given the bytes pending, the answer to send now (possibly empty), or nullopt to wait
  // for more bytes.
  using Answerer = std::function<std::optional<std::string>(const std::string &pending)>;

  LineServer(int fd, Answerer answer);
  LineServer(const LineServer &) = delete;
  LineServer &operator=(const LineServer &) = delete;
  ~LineServer();

  // Each group of bytes that got an answer, in order.
  std::vector<std::string> Requests() const;
  // The far side has closed (a socket read its end); nothing more will be answered.
  bool Finished() const { return finished_; }

 private:
  void Serve();

  int fd_;
  Answerer answer_;
  mutable std::mutex guard_;
  std::vector<std::string> requests_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> finished_{false};
  std::thread thread_;
};
