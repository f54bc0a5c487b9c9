#include "tests/support/scripted_line.h"

#include "link/builders/request_builders.h"

ScriptedLine::ScriptedLine(Answerer answer) {
  if (pty_.Ok()) server_ = std::make_unique<LineServer>(pty_.Master(), std::move(answer));
}

std::vector<std::string> ScriptedLine::Requests() const {
  return server_ ? server_->Requests() : std::vector<std::string>{};
}

std::string Bytes(std::initializer_list<int> values) {
  std::string bytes;
  for (int v : values) bytes.push_back(static_cast<char>(v));
  return bytes;
}

std::string WithCrc(std::string bytes) {
  const unsigned crc = ModbusCrc16(reinterpret_cast<const unsigned char *>(bytes.data()),
                                   static_cast<int>(bytes.size()));
  bytes.push_back(static_cast<char>(crc & 0xFF));
  bytes.push_back(static_cast<char>(crc >> 8));
  return bytes;
}
