// The old file's owner, mode and extended attributes given to a save's new file.
#include "runtime/save_attributes.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

#include "runtime/write_faults.h"

namespace qv::rt {

namespace {

// A list or a value that grew between the call that measured it and the one that read it is
// measured again, a few times.
constexpr int kMeasureAgain = 4;

int errorUnlessNotGiven(int result) { return result == 0 || notGivenHere(errno) ? 0 : errno; }

// The names of the extended attributes of `from`, each ended by a zero; nothing when it keeps none.
int attributeNames(const std::string& from, std::vector<char>& names) {
  for (int attempt = 0; attempt < kMeasureAgain; ++attempt) {
    const ssize_t n = saveCall(SaveCall::ListAttributes, from, [&] { return ::listxattr(from.c_str(), nullptr, 0); });
    if (n < 0) return notGivenHere(errno) ? 0 : errno;
    names.resize(size_t(n));
    if (n == 0) return 0;
    const ssize_t got =
        saveCall(SaveCall::ListAttributes, from, [&] { return ::listxattr(from.c_str(), names.data(), names.size()); });
    if (got >= 0) {
      names.resize(size_t(got));
      return 0;
    }
    if (errno != ERANGE) return notGivenHere(errno) ? 0 : errno;
  }
  return ERANGE;
}

// One attribute's value; ENODATA when it went in the meantime.
int attributeValue(const std::string& from, const char* name, std::vector<char>& value) {
  for (int attempt = 0; attempt < kMeasureAgain; ++attempt) {
    const ssize_t size = saveCall(SaveCall::ReadAttribute, from, [&] { return ::getxattr(from.c_str(), name, nullptr, 0); });
    if (size < 0) return errno;
    value.resize(size_t(size));
    const ssize_t got =
        saveCall(SaveCall::ReadAttribute, from, [&] { return ::getxattr(from.c_str(), name, value.data(), value.size()); });
    if (got >= 0) {
      value.resize(size_t(got));
      return 0;
    }
    if (errno != ERANGE) return errno;
  }
  return ERANGE;
}

}  // namespace

// EINVAL: a value the file system cannot hold (an owner a network share cannot map).
bool notGivenHere(int error) {
  return error == EPERM || error == EOPNOTSUPP || error == ENOTSUP || error == ENOSYS || error == EINVAL;
}

int giveMode(int fd, const std::string& path, unsigned mode) {
  return errorUnlessNotGiven(saveCall(SaveCall::KeepMode, path, [&] { return ::fchmod(fd, mode_t(mode)); }));
}

int giveOwner(int fd, const std::string& path, uid_t owner, gid_t group) {
  if (saveCall(SaveCall::KeepOwner, path, [&] { return ::fchown(fd, owner, group); }) == 0) return 0;
  if (!notGivenHere(errno)) return errno;
  return errorUnlessNotGiven(saveCall(SaveCall::KeepOwner, path, [&] { return ::fchown(fd, uid_t(-1), group); }));
}

// What the system or this user may not set (another user's security labels, a file system
// without them) is left: the save goes on.
int copyExtendedAttributes(const std::string& from, int toFd, const std::string& toPath) {
  std::vector<char> names;
  if (const int error = attributeNames(from, names)) return error;
  std::vector<char> value;
  for (size_t at = 0; at < names.size();) {
    const char* name = names.data() + at;
    at += std::strlen(name) + 1;
    if (const int error = attributeValue(from, name, value)) {
      if (error == ENODATA || notGivenHere(error)) continue;
      return error;
    }
    const int set = saveCall(SaveCall::KeepAttribute, toPath,
                             [&] { return ::fsetxattr(toFd, name, value.data(), value.size(), 0); });
    if (const int error = errorUnlessNotGiven(set)) return error;
  }
  return 0;
}

}  // namespace qv::rt
