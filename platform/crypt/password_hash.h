// One-way password hashes (yescrypt through libcrypt), each with a fresh random salt kept
// in the hash text itself.
#pragma once

#include <cstddef>

enum PasswordHashResult : int {
  HASH_MATCH = 1,
  HASH_NO_MATCH = 0,
  HASH_FAILED = -1,      // no salt or no hash could be made
  HASH_UNREADABLE = -2,  // the stored text is not a hash this library makes, or it would
                         // cost more time or memory to check than the hashes it makes
};

// Writes the hash text of `password` into out (at most size bytes with the NUL).
int HashPassword(const char *password, char *out, std::size_t size);
// HASH_MATCH when `password` hashes to `stored` with the salt stored in it.
int CheckPassword(const char *password, const char *stored);
// Whether `stored` has the whole shape of a hash this library writes, digit for digit (its
// salt's length, only the bits of whole bytes in each last digit), at a cost no dearer than
// its own: what CheckPassword takes, told without the cost of a check.
bool StoredHashReadable(const char *stored);
// Overwrites a secret so that no copy outlives its use.
void WipeSecret(void *data, std::size_t size);
