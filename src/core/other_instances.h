#pragma once
// The program's other instances (another start of it, in another window of the desktop): the
// recordings this instance's windows show are published for them, and theirs are looked up, so
// that no instance writes over a recording open in another one.
#include <optional>
#include <string>

namespace qv {

// Publishes the recordings open in this instance's windows now (the file table's slots); called
// whenever a slot takes a file, is saved under a name or closes.
void PublishOpenRecordings();

// The file at `path` (under any spelling, through a link, or a hard link to it) is a recording a
// window of another running instance shows, of this user or another: the name that window shows
// it by, "" when the instance is not one whose list this instance reads (another user's).
std::optional<std::string> RecordingOpenInAnotherInstance(const std::string& path);
// The words that name such a window: that of "its name", or of an instance not named.
std::string OtherInstancesWindow(const std::string& shownName);

}  // namespace qv
