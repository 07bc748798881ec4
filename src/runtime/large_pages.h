#pragma once
// Asking the system to back a large array with large pages: a full-size channel (24 MB) is then
// faulted in a few hundred steps instead of six thousand, which is most of the cost of filling
// fresh arrays. Only advice: the memory and its contents are the same either way.
#include <cstddef>

namespace qv::rt {

void adviseLargePages(void* start, size_t bytes);

// Sets the bytes to zero without touching the whole pages inside them: those go back to the
// system, which hands them back zeroed when they are next used. A scratch array that may never
// be used then costs no memory until it is.
void zeroUntouched(void* start, size_t bytes);

// A large zeroed array straight from the system, aligned to a large page and advised onto large
// pages, its pages made when first touched. Unlike a heap block it is never looked through by a
// leak checker, so it must hold no pointers. nullptr when the system has no room.
void* mapZeroed(size_t bytes);
void unmapZeroed(void* start, size_t bytes);

}  // namespace qv::rt
