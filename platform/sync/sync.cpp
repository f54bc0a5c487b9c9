/*
 * Keeps handle-numbered locks, each a held flag with its holder's thread id, guarded by its own
 * mutex and waited on through a condition variable. The table mutex covers only lookup, creation
 * and removal; Find returns a shared_ptr, so a lock discarded meanwhile stays alive until its
 * callers return.
 */
#include "platform/sync/sync.h"

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace {

struct Lock {
  std::mutex guard;
  std::condition_variable freed;
  bool held = false;
  std::thread::id holder;
};

std::mutex tableGuard;
std::map<int, std::shared_ptr<Lock>> locks;
int nextHandle = 1;

std::shared_ptr<Lock> Find(int handle) {
  std::lock_guard<std::mutex> table(tableGuard);
  auto it = locks.find(handle);
  return it == locks.end() ? nullptr : it->second;
}

}  // namespace

int CmtNewLock(const char *name, unsigned int options, int *handle) {
  (void)name;
  (void)options;
  if (!handle) return CMT_ERR_BAD_HANDLE;
  std::lock_guard<std::mutex> table(tableGuard);
  *handle = nextHandle++;
  locks[*handle] = std::make_shared<Lock>();
  return CMT_OK;
}

int CmtDiscardLock(int handle) {
  std::lock_guard<std::mutex> table(tableGuard);
  return locks.erase(handle) ? CMT_OK : CMT_ERR_BAD_HANDLE;
}

int CmtGetLock(int handle) {
  std::shared_ptr<Lock> lock = Find(handle);
  if (!lock) return CMT_ERR_BAD_HANDLE;
  std::unique_lock<std::mutex> guard(lock->guard);
  // Checked before waiting: a thread that waited for its own release would never wake.
  if (lock->held && lock->holder == std::this_thread::get_id()) return CMT_ERR_HELD_BY_CALLER;
  lock->freed.wait(guard, [&] { return !lock->held; });
  lock->held = true;
  lock->holder = std::this_thread::get_id();
  return CMT_OK;
}

int CmtTryToGetLock(int handle, int *obtained) {
  if (obtained) *obtained = 0;
  std::shared_ptr<Lock> lock = Find(handle);
  if (!lock || !obtained) return CMT_ERR_BAD_HANDLE;
  std::lock_guard<std::mutex> guard(lock->guard);
  if (lock->held) return CMT_OK;
  lock->held = true;
  lock->holder = std::this_thread::get_id();
  *obtained = 1;
  return CMT_OK;
}

int CmtReleaseLock(int handle) {
  std::shared_ptr<Lock> lock = Find(handle);
  if (!lock) return CMT_ERR_BAD_HANDLE;
  {
    std::lock_guard<std::mutex> guard(lock->guard);
    // holder is not reset on release; held false alone marks the lock free, so a stale id is never
    // compared.
    if (!lock->held || lock->holder != std::this_thread::get_id()) return CMT_ERR_NOT_HELD;
    lock->held = false;
  }
  // One waiter is woken after the guard is dropped; it rechecks held under the guard, since
  // CmtTryToGetLock may take the lock first.
  lock->freed.notify_one();
  return CMT_OK;
}
