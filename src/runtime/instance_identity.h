#pragma once
// Which instance of the program a list belongs to, across computers: the computer (the system's
// machine id, which two computers given one name still tell apart, and its name, to tell the
// person), the boot it runs in, and the process (its number and when it started, so that a
// number the system gave again to another process is not taken for it). Whether an instance of
// this computer still runs can be asked; of another computer's nothing can be known from here.
#include <cstdint>
#include <optional>
#include <string>

namespace qv::rt {

struct InstanceIdentity {
  std::string machine, boot, host;
  int64_t pid = 0;
  uint64_t started = 0;  // the process's start, in the system's ticks since boot
  bool operator==(const InstanceIdentity&) const = default;
};

InstanceIdentity thisInstance();
std::string identityText(const InstanceIdentity& id);
std::optional<InstanceIdentity> identityFromText(const std::string& text);

enum class InstanceRuns { Yes, No, Unknown };
// Yes or No for an instance of this computer (another boot's has ended); Unknown for another
// computer's.
InstanceRuns instanceRuns(const InstanceIdentity& id);

}  // namespace qv::rt
