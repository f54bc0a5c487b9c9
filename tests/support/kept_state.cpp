/*
 * Saves a settings value or an environment variable on construction and restores it in the
 * destructor.
 */
#include "tests/support/kept_state.h"

#include <cstdlib>
#include <utility>
#include <vector>

#include "platform/settings/settings_store.h"

KeptSetting::KeptSetting(std::string key, std::string value)
    : key_(std::move(key)), value_(std::move(value)) {
  const int status = WT_RegReadULong(REGKEY_HKLM, key_.c_str(), value_.c_str(), &number_);
  if (status == REG_OK) {
    kind_ = Kind::kNumber;
    return;
  }
  // Any failure other than a wrong type leaves kMissing, so the destructor only deletes the value.
  if (status != REG_ERR_WRONG_TYPE) return;
  char probe[1];
  std::size_t size = 0;
  // A one-byte probe only learns the string's size; the next read fills a buffer one larger.
  WT_RegReadString(REGKEY_HKLM, key_.c_str(), value_.c_str(), probe, sizeof probe, &size);
  std::vector<char> text(size + 1, '\0');
  if (WT_RegReadString(REGKEY_HKLM, key_.c_str(), value_.c_str(), text.data(), text.size(),
                       nullptr) == REG_OK) {
    kind_ = Kind::kText;
    text_ = text.data();
  }
}

KeptSetting::~KeptSetting() {
  // Deleting first lets a value come back with its original type, and leaves a value that was
  // missing removed.
  WT_RegDeleteValue(REGKEY_HKLM, key_.c_str(), value_.c_str());
  if (kind_ == Kind::kNumber) {
    WT_RegWriteULong(REGKEY_HKLM, key_.c_str(), value_.c_str(), number_);
  } else if (kind_ == Kind::kText) {
    WT_RegWriteString(REGKEY_HKLM, key_.c_str(), value_.c_str(), text_.c_str());
  }
}

KeptEnvironment::KeptEnvironment(std::string name) : name_(std::move(name)) {
  if (const char *value = std::getenv(name_.c_str())) {
    set_ = true;
    value_ = value;
  }
}

KeptEnvironment::KeptEnvironment(std::string name, const char *value)
    : KeptEnvironment(std::move(name)) {
  // The saved state from the delegated constructor is restored later even when value is nullptr.
  if (value) {
    setenv(name_.c_str(), value, 1);
  } else {
    unsetenv(name_.c_str());
  }
}

KeptEnvironment::~KeptEnvironment() {
  if (set_) {
    setenv(name_.c_str(), value_.c_str(), 1);
  } else {
    unsetenv(name_.c_str());
  }
}
