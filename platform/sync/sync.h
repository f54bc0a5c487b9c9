// Locks in place of the platform's multithreading library. The program runs on one
// thread, but its waits process events, so a callback may try to take a lock that the
// same thread already holds further down its stack; such a take fails at once instead of
// deadlocking or silently nesting.
#pragma once

enum CmtError : int {
  CMT_OK = 0,
  CMT_ERR_BAD_HANDLE = -1,
  CMT_ERR_HELD_BY_CALLER = -2,  // this thread holds it already
  CMT_ERR_NOT_HELD = -3,        // released by a thread that does not hold it
  CMT_ERR_NO_RESOURCES = -4,
};

// Makes a lock; *handle gets its handle (> 0). name and options are kept for the callers'
// sake. Returns 0 or a negative code.
int CmtNewLock(const char *name, unsigned int options, int *handle);
// Forgets the lock; a held lock is released first.
int CmtDiscardLock(int handle);
// Waits until the lock is free and takes it.
int CmtGetLock(int handle);
// Takes the lock when it is free: *obtained 1, else 0 at once.
int CmtTryToGetLock(int handle, int *obtained);
int CmtReleaseLock(int handle);
