// An environment variable a test sets or removes, put back as it was when this ends.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

class KeptEnvironment {
 public:
  // nullptr removes the variable for the test's time.
  KeptEnvironment(const char *name, const char *value) : name_(name) {
    if (const char *was = std::getenv(name)) saved_ = was;
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  KeptEnvironment(const KeptEnvironment &) = delete;
  KeptEnvironment &operator=(const KeptEnvironment &) = delete;
  ~KeptEnvironment() {
    if (saved_)
      setenv(name_.c_str(), saved_->c_str(), 1);
    else
      unsetenv(name_.c_str());
  }

 private:
  std::string name_;
  std::optional<std::string> saved_;
};
