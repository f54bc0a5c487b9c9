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

}  // namespace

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
  if (!password || !stored || std::string_view(stored).substr(0, 3) != kYescryptPrefix)
    return HASH_UNREADABLE;
  auto area = std::make_unique<CryptArea>();
  const char *hash = crypt_r(password, stored, &area->data);
  if (Failed(hash)) return HASH_UNREADABLE;
  return SameText(hash, stored) ? HASH_MATCH : HASH_NO_MATCH;
}
