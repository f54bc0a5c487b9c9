#include "platform/crypt/password_hash.h"

#include <crypt.h>

#include <cstring>
#include <memory>
#include <string_view>

namespace {

constexpr std::string_view kYescryptPrefix = "$y$";

// crypt_r's work area is large; keep it off the stack and wipe it after each use.
struct CryptArea {
  crypt_data data{};
  ~CryptArea() { WipeSecret(&data, sizeof data); }
};

bool SameText(const char *a, const char *b) {
  std::size_t la = std::strlen(a), lb = std::strlen(b);
  unsigned char diff = la == lb ? 0 : 1;
  for (std::size_t i = 0; i < la && i < lb; ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
  return diff == 0;
}

bool Failed(const char *hash) { return hash == nullptr || hash[0] == '*'; }

// The setting this library writes for every new hash: "$y$", then the yescrypt parameters
// (flavour, log2 N, r), then "$" and the salt.
std::string_view OwnSetting(char (&salt)[CRYPT_GENSALT_OUTPUT_SIZE]) {
  if (!crypt_gensalt_rn(kYescryptPrefix.data(), 0, nullptr, 0, salt, sizeof salt)) return {};
  return salt;
}

// The parameter text between "$y$" and the salt's "$".
std::string_view Parameters(std::string_view hash) {
  if (hash.substr(0, kYescryptPrefix.size()) != kYescryptPrefix) return {};
  hash.remove_prefix(kYescryptPrefix.size());
  const std::size_t end = hash.find('$');
  return end == std::string_view::npos ? std::string_view{} : hash.substr(0, end);
}

int Digit64(char c) {
  static constexpr std::string_view kDigits =
      "./0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  const std::size_t at = kDigits.find(c);
  return at == std::string_view::npos ? 64 : static_cast<int>(at);
}

// A stored hash costs no more time and memory than the hashes written here: the same
// flavour, N and r no larger, and none of the further parameters (p, t, g, ROM) that only
// add work. Anything else would let an edited value hold the interface for seconds and
// take gigabytes at every check.
bool AffordableCost(std::string_view stored) {
  char salt[CRYPT_GENSALT_OUTPUT_SIZE];
  const std::string_view own = Parameters(OwnSetting(salt));
  const std::string_view theirs = Parameters(stored);
  // Each of the three is one base-64 digit below 47 (longer values take more digits).
  if (own.size() != 3 || theirs.size() != 3 || theirs[0] != own[0]) return false;
  for (std::size_t i = 1; i < 3; ++i)
    if (Digit64(theirs[i]) >= 47 || Digit64(theirs[i]) > Digit64(own[i])) return false;
  return true;
}

bool Base64Digits(std::string_view text) {
  for (char c : text)
    if (Digit64(c) == 64) return false;
  return true;
}

// yescrypt's 256-bit hash in base-64 digits.
constexpr std::size_t kHashDigits = 43;

}  // namespace

bool StoredHashReadable(const char *stored) {
  if (!stored || !AffordableCost(stored)) return false;
  std::string_view rest(stored);
  rest.remove_prefix(kYescryptPrefix.size());
  rest.remove_prefix(rest.find('$') + 1);  // past the parameters
  const std::size_t saltEnd = rest.find('$');
  if (saltEnd == std::string_view::npos || saltEnd == 0) return false;
  const std::string_view salt = rest.substr(0, saltEnd);
  const std::string_view hash = rest.substr(saltEnd + 1);
  return Base64Digits(salt) && hash.size() == kHashDigits && Base64Digits(hash);
}

void WipeSecret(void *data, std::size_t size) {
  if (data && size) explicit_bzero(data, size);
}

int HashPassword(const char *password, char *out, std::size_t size) {
  if (!password || !out || size == 0) return HASH_FAILED;
  out[0] = '\0';
  char salt[CRYPT_GENSALT_OUTPUT_SIZE];
  if (!crypt_gensalt_rn(kYescryptPrefix.data(), 0, nullptr, 0, salt, sizeof salt))
    return HASH_FAILED;
  auto area = std::make_unique<CryptArea>();
  const char *hash = crypt_r(password, salt, &area->data);
  if (Failed(hash) || std::strlen(hash) >= size) return HASH_FAILED;
  std::memcpy(out, hash, std::strlen(hash) + 1);
  return 0;
}

int CheckPassword(const char *password, const char *stored) {
  if (!password || !StoredHashReadable(stored)) return HASH_UNREADABLE;
  auto area = std::make_unique<CryptArea>();
  const char *hash = crypt_r(password, stored, &area->data);
  if (Failed(hash)) return HASH_UNREADABLE;
  return SameText(hash, stored) ? HASH_MATCH : HASH_NO_MATCH;
}
