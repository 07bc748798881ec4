/*
 * Publishes this instance's open recordings with their file identities through the runtime, and
 * looks up other instances' lists, turning a hit into the window name a message can show.
 */
#include "core/other_instances.h"

#include <vector>

#include "core/filetable.h"
#include "runtime/files.h"
#include "runtime/instance_lists.h"

namespace qv {

void PublishOpenRecordings() {
  std::vector<rt::OpenRecording> open;
  for (int s = 0; s < kMaxOpenFiles; ++s)
    if (slotIsOpen(s) && !CFURLarrayMain[s].empty())
      open.push_back({CFURLarrayMain[s], rt::fileIdentityOf(CFURLarrayMain[s])});
  rt::publishOpenRecordings(open);
}

std::optional<std::string> RecordingOpenInAnotherInstance(const std::string& path) {
  const std::optional<std::string> at = rt::recordingOpenElsewhere(path);
  if (!at) return std::nullopt;
  // An empty location is passed on as "", which OtherInstancesWindow words as an instance not
  // named.
  return at->empty() ? std::string() : rt::fileNameOf(*at);
}

std::string OtherInstancesWindow(const std::string& shownName) {
  return shownName.empty() ? "one of another instance (maybe another user's)" : "that of \"" + shownName + "\"";
}

}  // namespace qv
