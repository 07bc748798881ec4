/* A disk without locks, for the tests: preloaded (LD_PRELOAD), it answers every flock, and every
   lock of fcntl, on a file or folder under $QV_NO_LOCKS_UNDER with "no locks available" (ENOLCK),
   as a network share or a FUSE mount without a lock service does, and passes every other call on
   to the system. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static int under_the_folder(int fd) {
  const char* under = getenv("QV_NO_LOCKS_UNDER");
  if (!under || !*under) return 0;
  char link[64], path[4096];
  snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  const ssize_t n = readlink(link, path, sizeof path - 1);
  const size_t length = strlen(under);
  return n >= (ssize_t)length && strncmp(path, under, length) == 0 && (n == (ssize_t)length || path[length] == '/');
}

static int is_lock_command(int cmd) {
  return cmd == F_GETLK || cmd == F_SETLK || cmd == F_SETLKW || cmd == F_OFD_GETLK || cmd == F_OFD_SETLK ||
         cmd == F_OFD_SETLKW;
}

int flock(int fd, int operation) {
  static int (*real)(int, int) = 0;
  if (under_the_folder(fd)) {
    errno = ENOLCK;
    return -1;
  }
  if (!real) real = (int (*)(int, int))dlsym(RTLD_NEXT, "flock");
  return real ? real(fd, operation) : (errno = ENOSYS, -1);
}

/* Every fcntl command takes one word or none after the command: passed on as it came. The
   64-bit name (what a build with large file offsets calls) is the same function. */
int fcntl(int fd, int cmd, ...) {
  static int (*real)(int, int, ...) = 0;
  va_list ap;
  va_start(ap, cmd);
  void* arg = va_arg(ap, void*);
  va_end(ap);
  if (is_lock_command(cmd) && under_the_folder(fd)) {
    errno = ENOLCK;
    return -1;
  }
  if (!real) real = (int (*)(int, int, ...))dlsym(RTLD_NEXT, "fcntl");
  return real ? real(fd, cmd, arg) : (errno = ENOSYS, -1);
}
int fcntl64(int fd, int cmd, ...) __attribute__((alias("fcntl")));
