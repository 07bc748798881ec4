/* A disk without locks, for the tests: preloaded (LD_PRELOAD), it answers every flock on a file
   or folder under $QV_NO_LOCKS_UNDER with "no locks available" (ENOLCK), as a network share or
   a FUSE mount without a lock service does, and passes every other flock on to the system. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

int flock(int fd, int operation) {
  static int (*real)(int, int) = 0;
  const char* under = getenv("QV_NO_LOCKS_UNDER");
  if (under && *under) {
    char link[64], path[4096];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(link, path, sizeof path - 1);
    const size_t length = strlen(under);
    if (n >= (ssize_t)length && strncmp(path, under, length) == 0 && (n == (ssize_t)length || path[length] == '/')) {
      errno = ENOLCK;
      return -1;
    }
  }
  if (!real) real = (int (*)(int, int))dlsym(RTLD_NEXT, "flock");
  return real ? real(fd, operation) : (errno = ENOSYS, -1);
}
