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

int Digit64(char c) {
  static constexpr std::string_view kDigits =
      "./0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  const std::size_t at = kDigits.find(c);
  return at == std::string_view::npos ? 64 : static_cast<int>(at);
}

// What every hash written here looks like: "$y$", the yescrypt parameters (flavour, log2 N
// and r, one base-64 digit each), "$", the salt's digits, "$", the hash's digits. Taken
// from a setting libcrypt makes, so it follows the library's own defaults.
constexpr std::size_t kSaltAt = kYescryptPrefix.size() + 4;  // past the parameters' "$"

struct OwnForm {
  char flavour = 0;
  int nDigit = -1, rDigit = -1;
  std::size_t saltDigits = 0;  // 0 when libcrypt made no setting of this form
};

OwnForm Own() {
  char setting[CRYPT_GENSALT_OUTPUT_SIZE];
  if (!crypt_gensalt_rn(kYescryptPrefix.data(), 0, nullptr, 0, setting, sizeof setting)) return {};
  const std::string_view own(setting);
  if (own.size() <= kSaltAt || !own.starts_with(kYescryptPrefix) || own[kSaltAt - 1] != '$')
    return {};
  return {own[3], Digit64(own[4]), Digit64(own[5]), own.size() - kSaltAt};
}

// The parameters cost no more time and memory than those written here: the same flavour,
// N and r no larger, each one digit (longer values take more digits, as do the further
// parameters p, t, g and a ROM, which only add work). Anything else would let an edited
// value hold the interface for seconds and take gigabytes at every check. yescrypt's
// flavours written here take no N below 4 (digit '/'), and libcrypt refuses such a hash.
bool AffordableCost(std::string_view parameters, const OwnForm &own) {
  constexpr int kLeastNDigit = 1;
  const int n = Digit64(parameters[1]), r = Digit64(parameters[2]);
  return parameters[0] == own.flavour && n >= kLeastNDigit && n <= own.nDigit && r <= own.rDigit;
}

// Base-64 digits of whole bytes, little end first, as libcrypt encodes salts and hashes:
// a last group of 2 or 3 digits carries 8 or 16 bits, and the bits of its last digit
// beyond them are 0 (libcrypt refuses a salt where they are not, and never writes a hash
// with them set).
bool EncodedBytes(std::string_view digits) {
  for (char c : digits)
    if (Digit64(c) == 64) return false;
  switch (digits.size() % 4) {
    case 0:
      return true;
    case 2:
      return Digit64(digits.back()) < 4;
    case 3:
      return Digit64(digits.back()) < 16;
    default:
      return false;  // one digit carries no whole byte
  }
}

// yescrypt's 256-bit hash in base-64 digits.
constexpr std::size_t kHashDigits = 43;

}  // namespace

bool StoredHashReadable(const char *stored) {
  if (!stored) return false;
  const OwnForm own = Own();
  const std::string_view text(stored);
  const std::size_t hashAt = kSaltAt + own.saltDigits + 1;
  if (own.saltDigits == 0 || text.size() != hashAt + kHashDigits ||
      !text.starts_with(kYescryptPrefix) || text[kSaltAt - 1] != '$' || text[hashAt - 1] != '$')
    return false;
  return AffordableCost(text.substr(kYescryptPrefix.size(), 3), own) &&
         EncodedBytes(text.substr(kSaltAt, own.saltDigits)) && EncodedBytes(text.substr(hashAt));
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
