// State a test changes and must leave as it found it, so tests that share one process do
// not see each other's settings and switches.
#pragma once

#include <string>

// A program-wide variable, put back when this ends.
template <typename T>
class KeptValue {
 public:
  explicit KeptValue(T &variable) : variable_(variable), saved_(variable) {}
  KeptValue(const KeptValue &) = delete;
  KeptValue &operator=(const KeptValue &) = delete;
  ~KeptValue() { variable_ = saved_; }

 private:
  T &variable_;
  T saved_;
};

// A value of the settings store (full key path, e.g. SOFTWARE\Zorvek1\GSM), put back with
// its type when this ends, or removed when it was not there.
class KeptSetting {
 public:
  KeptSetting(std::string key, std::string value);
  KeptSetting(const KeptSetting &) = delete;
  KeptSetting &operator=(const KeptSetting &) = delete;
  ~KeptSetting();

 private:
  enum class Kind { kMissing, kNumber, kText };

  std::string key_;
  std::string value_;
  Kind kind_ = Kind::kMissing;
  unsigned long number_ = 0;
  std::string text_;
};

// An environment variable, put back (or unset, when it was not set) when this ends.
class KeptEnvironment {
 public:
  explicit KeptEnvironment(std::string name);
  // Sets the variable for the test's time; nullptr removes it.
  KeptEnvironment(std::string name, const char *value);
  KeptEnvironment(const KeptEnvironment &) = delete;
  KeptEnvironment &operator=(const KeptEnvironment &) = delete;
  ~KeptEnvironment();

 private:
  std::string name_;
  bool set_ = false;
  std::string value_;
};
