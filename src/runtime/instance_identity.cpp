// This instance's identity, and whether another one of this computer runs.
#include "runtime/instance_identity.h"

#include <charconv>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace qv::rt {

namespace {

std::string hostName() {
  char name[256] = {};
  if (::gethostname(name, sizeof name - 1) != 0) return "unknown";
  return name;
}

std::string firstLineOf(const char* path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  return line;
}

// The system's id of this installation; its name where it keeps none.
std::string machineId(const std::string& host) {
  std::string id = firstLineOf("/etc/machine-id");
  if (id.empty()) id = firstLineOf("/var/lib/dbus/machine-id");
  return id.empty() ? "host:" + host : id;
}

// The start of process `pid` in ticks since boot (field 22 of its stat), or nothing when it runs no more.
std::optional<uint64_t> processStart(int64_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(in, line)) return std::nullopt;
  // The command's name is in brackets and may hold blanks: the fields count from after it.
  const size_t close = line.rfind(')');
  if (close == std::string::npos) return std::nullopt;
  std::istringstream fields(line.substr(close + 1));
  std::string field;
  for (int k = 3; k <= 22 && fields >> field; ++k)
    if (k == 22) {
      uint64_t started = 0;
      const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), started);
      if (error == std::errc() && end == field.data() + field.size()) return started;
    }
  return std::nullopt;
}

}  // namespace

InstanceIdentity thisInstance() {
  // Asked again in a process the program forked (a test's other instance), which is another
  // process, and may have been given another computer's name.
  static InstanceIdentity id;
  if (id.pid != ::getpid()) {
    id.host = hostName();
    id.machine = machineId(id.host);
    id.boot = firstLineOf("/proc/sys/kernel/random/boot_id");
    id.pid = ::getpid();
    id.started = processStart(id.pid).value_or(0);
  }
  return id;
}

std::string identityText(const InstanceIdentity& id) {
  const auto word = [](const std::string& w) { return w.empty() || w.find(' ') != std::string::npos ? std::string("-") : w; };
  return std::to_string(id.pid) + " " + std::to_string(id.started) + " " + word(id.boot) + " " + word(id.machine) + " " +
         id.host;
}

std::optional<InstanceIdentity> identityFromText(const std::string& text) {
  std::istringstream in(text);
  InstanceIdentity id;
  if (!(in >> id.pid >> id.started >> id.boot >> id.machine)) return std::nullopt;
  std::getline(in >> std::ws, id.host);
  if (id.pid <= 0 || id.machine == "-") return std::nullopt;
  if (id.boot == "-") id.boot.clear();
  return id;
}

InstanceRuns instanceRuns(const InstanceIdentity& id) {
  const InstanceIdentity self = thisInstance();
  if (id.machine != self.machine) return InstanceRuns::Unknown;
  if (id.boot != self.boot) return InstanceRuns::No;
  const std::optional<uint64_t> started = processStart(id.pid);
  return started && *started == id.started ? InstanceRuns::Yes : InstanceRuns::No;
}

}  // namespace qv::rt
