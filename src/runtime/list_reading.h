#pragma once
// Another instance's list opened to be read and judged: whether its instance runs, by its lock,
// by its identity on this computer, and by how lately it was touched when another computer's.
// Used by the lookups and the start's clearing (instance_lists.h); nothing else reads lists.
#include <optional>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "runtime/instance_lists.h"

namespace qv::rt {

enum class ListInstance {
  Runs,    // held, or its instance runs or may run (another computer's, touched lately)
  Ended,   // its instance ended: its list may be cleared
  TooNew,  // just made, not yet named nor locked: left alone
};

class OpenList {
 public:
  // `forClearing` opens it to be written as well (a start notes there what it has told).
  OpenList(const std::string& path, bool forClearing);
  ~OpenList();
  OpenList(const OpenList&) = delete;
  OpenList& operator=(const OpenList&) = delete;

  bool open() const { return fd_ >= 0; }
  int fd() const { return fd_; }
  // Tried with a shared lock to look, an exclusive one to clear.
  ListInstance judge(const std::string& folder, bool exclusive);
  const ListContents& contents();
  // Appends records (told marks); false when they could not be written whole.
  bool append(const std::string& records);

 private:
  int fd_ = -1;
  struct stat look_ {};
  bool regular_ = false, read_ = false;
  ListContents contents_;
};

// The names of the lists in `folder`.
std::vector<std::string> listsIn(const std::string& folder);

}  // namespace qv::rt
