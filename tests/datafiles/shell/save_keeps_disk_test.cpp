// Every road that writes a file a person keeps, against what can happen on the disk between
// reading and writing: one row a case, with the question asked and its answer, and what the
// disk and the file table hold afterwards. The rows about permissions run as a user without
// root: this test runs itself again as one, on folders it made for them as root.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <fstream>
#include <sstream>

#include "app/dispatcher.h"
#include "core/filetable.h"
#include "core/menus.h"
#include "core/prefs.h"
#include "core/prefs_file.h"
#include "core/route_state.h"
#include "formats/binary_format.h"
#include "formats/datafile.h"
#include "datafiles/datafiles.h"
#include "formats/text_data_format.h"
#include "editing/commands.h"
#include "open_road_fixture.h"
#include "output/commands.h"
#include "output/output.h"
#include "output/route_texts.h"
#include "plot/plot_state.h"
#include "runtime/atomic_file.h"
#include "runtime/file_locks.h"
#include "runtime/files.h"
#include "runtime/instance_lists.h"
#include "runtime/scripted.h"
#include "runtime/shown_recordings.h"
#include "runtime/write_faults.h"
#include "runtime/utf8.h"
#include "runtime/window_fit.h"
#include "runtime/windows.h"
#include "scripts/commands.h"
#include "stats/commands.h"
#include "support/faulty_disk.h"
#include "support/qvtest.h"
#include "transforms/commands.h"
#include "transforms/custom_file.h"
#include "transforms/custom_table.h"
#include "transforms/transform_state.h"

using namespace qv;
namespace fs = std::filesystem;

namespace {

enum class Road {
  Save, SaveAsText, SaveAsCsv, SaveAsSable, AppendThenSave, ResultsText, ResultsSheet, SpikeDefaults, StoreTransform,
  ExportMarkers, ExportBlock, SaveScript, PrintResults
};
enum class Disk {
  Nothing, ChangedSinceRead, ChangedInPlace, DeletedSinceRead, FileInTheWay, Mode0640, Mode0600, Mode0444, Link,
  LeftoverTemporary, LongName, ReplacedUnderRoute, RemovedUnderRoute, ReplacedElsewhereProtected, Damaged, Unreadable,
  GroupKept, OtherUsersFile,
  RecordingUnderRoute,  // the results file replaced under the route by a recording then open in the window
  OpenInAWindow,        // the file written is a recording open in a window (another one, for a data save)
  OpenThroughLink,      // a link to such a recording
  OwnRecording,         // the file written is the saving window's own recording
  ChangedBeforeRename,  // rewritten in place, its size and modification time kept, while the save writes
  AnotherInstance,      // another instance of the program writes its results there, or stored its transforms
  AclAndAttributes,     // the file has an ACL entry for a colleague and a desktop comment
  LinkLoop,             // the name is a link in a loop of links
  OpenInAnotherInstance,  // the file written is a recording a window of another instance shows
  OwnAlsoInAnotherInstance,  // the saving window's own recording, which another instance shows too
  FolderHeld,           // another process holds the folder's lock (a backup run under flock)
  WithoutLocks,         // the disk gives no locks (the rows run on a disk made so)
  AclColleague,         // another user's file, which an ACL lets the user who saves write
  DefaultAcl,           // a new file in a folder whose default ACL lets a colleague write
  HardLink,             // the file has a second name
  LookAtNewFileFails,   // a file with a second name, whose new version's look the disk fails (EIO)
  WrittenLately,        // written to within the hour, not by this instance (another computer's, maybe)
  ListedOnAnotherComputer,  // an instance of another computer names it in its list (its lock unseen)
  ShownByAnotherUser    // a recording another user's instance shows (its list unread here)
};
// What the file the road writes holds afterwards.
enum class Holds {
  Ours,            // the file as it is in the program
  Theirs,          // the version another program put there, as it was
  Untouched,       // what was there before, byte for byte
  OursElsewhere,   // the version there untouched; ours where the save panel said
  ReportAppended,  // the file now at the path, with this report after what it held
  ReportWithHead,  // the route's head, then the reports
  ReportElsewhere, // the file at the path untouched; a new file with the head and this report
  Stopped,         // the route closed, the report not written, the file untouched
  KeptAside,       // the file renamed beside itself, a new one written in its place
  Refused,         // the file untouched, nothing stored
  BothKept,        // the transforms another instance stored, and the one added here
};

struct Row {
  const char* what;
  Road road;
  Disk disk;
  std::vector<int> buttons;  // the warning windows, answered in turn
  const char* asked;         // words of the first warning shown; "" for none
  Holds holds;
  unsigned mode = 0;         // the mode of the file afterwards; 0: not looked at
  bool withoutRoot = false;  // run as a user without root
  bool savedWhileAsked = false;  // another instance saves the file while the first question waits
  bool withoutLocks = false;     // run on a disk that gives no locks
};

const Row kRows[] = {
    {"Save: changed since read, Cancel", Road::Save, Disk::ChangedSinceRead, {3}, "Changed on the disk", Holds::Theirs},
    {"Save: changed since read, Replace", Road::Save, Disk::ChangedSinceRead, {1}, "Changed on the disk", Holds::Ours},
    {"Save: changed since read, Save As", Road::Save, Disk::ChangedSinceRead, {2}, "Changed on the disk", Holds::OursElsewhere},
    {"Save: rewritten in place since read", Road::Save, Disk::ChangedInPlace, {3}, "Changed on the disk", Holds::Theirs},
    {"Save: removed since read, Save", Road::Save, Disk::DeletedSinceRead, {1}, "Not on the disk", Holds::Ours},
    {"Save: another file under the new name", Road::Save, Disk::FileInTheWay, {3}, "A file is in the way", Holds::Untouched},
    {"Save: mode 0640", Road::Save, Disk::Mode0640, {}, "", Holds::Ours, 0640},
    {"Save: mode 0600", Road::Save, Disk::Mode0600, {}, "", Holds::Ours, 0600},
    {"Save: mode 0444, Replace", Road::Save, Disk::Mode0444, {1}, "Write-protected", Holds::Ours, 0444},
    {"Save: mode 0444, Cancel", Road::Save, Disk::Mode0444, {3}, "Write-protected", Holds::Untouched, 0444},
    {"Save: through a link", Road::Save, Disk::Link, {}, "", Holds::Ours},
    {"Save: a leftover temporary", Road::Save, Disk::LeftoverTemporary, {}, "", Holds::Ours},
    {"Save: a name of 250 bytes", Road::Save, Disk::LongName, {}, "", Holds::Ours},
    {"Save: mode 0640, its group, as a user", Road::Save, Disk::GroupKept, {}, "", Holds::Ours, 0640, true},
    {"Save: mode 0600, as a user", Road::Save, Disk::Mode0600, {}, "", Holds::Ours, 0600, true},
    {"Save: mode 0444, Replace, as a user", Road::Save, Disk::Mode0444, {1}, "Write-protected", Holds::Ours, 0444, true},
    {"Save: another user's file, Cancel", Road::Save, Disk::OtherUsersFile, {3}, "may not be written by this user", Holds::Untouched, 0644, true},
    {"Save: another user's file, Replace", Road::Save, Disk::OtherUsersFile, {1}, "as this user's file", Holds::Ours, 0644, true},
    {"Text: over the file read, changed since, Replace", Road::SaveAsText, Disk::ChangedSinceRead, {1}, "Changed on the disk", Holds::Ours},
    {"Text: over a 0640 file", Road::SaveAsText, Disk::Mode0640, {}, "", Holds::Ours, 0640},
    {"Text: over a 0444 file, Cancel", Road::SaveAsText, Disk::Mode0444, {3}, "Write-protected", Holds::Untouched, 0444},
    {"Text: through a link", Road::SaveAsText, Disk::Link, {}, "", Holds::Ours},
    {"csv: over a 0600 file", Road::SaveAsCsv, Disk::Mode0600, {}, "", Holds::Ours, 0600},
    {"csv: through a link", Road::SaveAsCsv, Disk::Link, {}, "", Holds::Ours},
    {"csv: a leftover temporary", Road::SaveAsCsv, Disk::LeftoverTemporary, {}, "", Holds::Ours},
    {"Sable: over the file read, removed since, Save", Road::SaveAsSable, Disk::DeletedSinceRead, {1}, "Not on the disk", Holds::Ours},
    {"Sable: over a 0640 file", Road::SaveAsSable, Disk::Mode0640, {}, "", Holds::Ours, 0640},
    {"Append: changed since read, Save As", Road::AppendThenSave, Disk::ChangedSinceRead, {2}, "Changed on the disk", Holds::OursElsewhere},
    {"Append: through a link", Road::AppendThenSave, Disk::Link, {}, "", Holds::Ours},
    {"Results text: replaced, Append There", Road::ResultsText, Disk::ReplacedUnderRoute, {1}, "Results file replaced", Holds::ReportAppended},
    {"Results text: replaced, Stop", Road::ResultsText, Disk::ReplacedUnderRoute, {3, 1}, "Results file replaced", Holds::Stopped},
    {"Results text: replaced by the recording open in the window, Append There, then Stop", Road::ResultsText,
     Disk::RecordingUnderRoute, {1, 1, 3, 1}, "Results file replaced", Holds::Stopped},
    {"Results text: over a 0640 file", Road::ResultsText, Disk::Mode0640, {}, "", Holds::ReportWithHead, 0640},
    {"Results text: through a link", Road::ResultsText, Disk::Link, {}, "", Holds::ReportWithHead},
    {"Results text: over a 0444 file", Road::ResultsText, Disk::Mode0444, {1}, "protected from writing", Holds::Refused, 0444},
    {"Spreadsheet: replaced, Elsewhere", Road::ResultsSheet, Disk::ReplacedUnderRoute, {2}, "Results file replaced", Holds::ReportElsewhere},
    {"Spreadsheet: replaced, Elsewhere on a 0444 file, Stop", Road::ResultsSheet, Disk::ReplacedElsewhereProtected, {2, 1, 3, 1}, "Results file replaced", Holds::Stopped},
    {"Spreadsheet: removed, Make It Again", Road::ResultsSheet, Disk::RemovedUnderRoute, {1}, "Results file gone", Holds::ReportWithHead},
    {"Spreadsheet: over a 0600 file", Road::ResultsSheet, Disk::Mode0600, {}, "", Holds::ReportWithHead, 0600},
    {"Preferences: damaged, then Remove Spikes", Road::SpikeDefaults, Disk::Damaged, {1, 1}, "default settings are in force", Holds::KeptAside},
    {"Preferences: another user's, then Remove Spikes", Road::SpikeDefaults, Disk::Unreadable, {1, 1}, "default settings are in force", Holds::KeptAside, 0, true},
    {"Custom transforms: read in part, one added", Road::StoreTransform, Disk::Damaged, {1, 1}, "ends inside a record", Holds::KeptAside},
    {"Custom transforms: another user's, one added", Road::StoreTransform, Disk::Unreadable, {1, 1}, "could not be read", Holds::Refused, 0, true},
    {"Text: Save As onto the recording open in another window, Cancel", Road::SaveAsText, Disk::OpenInAWindow, {2}, "Open in a window", Holds::Untouched},
    {"Text: Save As onto the recording open in another window, Save As", Road::SaveAsText, Disk::OpenInAWindow, {1}, "Open in a window", Holds::OursElsewhere},
    {"Save: the new name is the recording open in another window", Road::Save, Disk::OpenInAWindow, {2}, "Open in a window", Holds::Untouched},
    {"csv: over the recording of its own window", Road::SaveAsCsv, Disk::OwnRecording, {2}, "Open in a window", Holds::Untouched},
    {"Sable: over the recording of its own window, Save As", Road::SaveAsSable, Disk::OwnRecording, {1}, "Open in a window", Holds::OursElsewhere},
    {"csv: through a link to the recording open in another window", Road::SaveAsCsv, Disk::OpenThroughLink, {2}, "Open in a window", Holds::Untouched},
    {"Results text: the recording open in the window", Road::ResultsText, Disk::OpenInAWindow, {1}, "is the recording open in the window", Holds::Refused},
    {"Spreadsheet: a link to the recording open in the window", Road::ResultsSheet, Disk::OpenThroughLink, {1}, "is the recording open in the window", Holds::Refused},
    {"Markers: the recording open in the window, Cancel", Road::ExportMarkers, Disk::OpenInAWindow, {2}, "Open in a window", Holds::Untouched},
    {"Markers: the recording open in the window, Save As", Road::ExportMarkers, Disk::OpenInAWindow, {1}, "Open in a window", Holds::OursElsewhere},
    {"Block: the recording open in the window, Cancel", Road::ExportBlock, Disk::OpenInAWindow, {2}, "Open in a window", Holds::Untouched},
    {"Print: to the recording open in the window", Road::PrintResults, Disk::OpenInAWindow, {1}, "is the recording open in the window", Holds::Refused},
    {"Script: the recording open in the window, Cancel", Road::SaveScript, Disk::OpenInAWindow, {2}, "Open in a window", Holds::Untouched},
    {"Script: over a 0444 file, Replace", Road::SaveScript, Disk::Mode0444, {1}, "Write-protected", Holds::Ours, 0444},
    {"Script: over a 0444 file, Cancel", Road::SaveScript, Disk::Mode0444, {3}, "Write-protected", Holds::Untouched, 0444},
    {"Markers: over a 0444 file, Replace", Road::ExportMarkers, Disk::Mode0444, {1}, "Write-protected", Holds::Ours, 0444},
    {"Markers: over a 0444 file, Save As", Road::ExportMarkers, Disk::Mode0444, {2}, "Write-protected", Holds::OursElsewhere, 0444},
    {"Save: changed just before the rename, Cancel", Road::Save, Disk::ChangedBeforeRename, {3}, "while this save was writing it", Holds::Theirs},
    {"Save: changed just before the rename, Replace", Road::Save, Disk::ChangedBeforeRename, {1}, "while this save was writing it", Holds::Ours},
    {"Save: changed just before the rename, Save As", Road::Save, Disk::ChangedBeforeRename, {2}, "while this save was writing it", Holds::OursElsewhere},
    {"Text: a file made at the name just before the rename, Cancel", Road::SaveAsText, Disk::ChangedBeforeRename, {3}, "no file was there before", Holds::Theirs},
    {"Markers: changed just before the rename", Road::ExportMarkers, Disk::ChangedBeforeRename, {1}, "changed on the disk while it was being written", Holds::Theirs},
    {"Results text: another instance writes there, Append", Road::ResultsText, Disk::AnotherInstance, {1}, "Results file in use", Holds::ReportAppended},
    {"Spreadsheet: another instance writes there, Cancel", Road::ResultsSheet, Disk::AnotherInstance, {2}, "Results file in use", Holds::Refused},
    {"Custom transforms: another instance stored one since", Road::StoreTransform, Disk::AnotherInstance, {1}, "stored by another window", Holds::BothKept},
    {"Save: its ACL and extended attributes", Road::Save, Disk::AclAndAttributes, {}, "", Holds::Ours},
    {"Text: over a file with an ACL and extended attributes", Road::SaveAsText, Disk::AclAndAttributes, {}, "", Holds::Ours},
    {"Text: onto a loop of links", Road::SaveAsText, Disk::LinkLoop, {1}, "loop of links", Holds::Refused},
    {"Save: changed since read, saved again while asked, Replace", Road::Save, Disk::ChangedSinceRead, {1, 3}, "Changed on the disk", Holds::Theirs, 0, false, true},
    {"Save: changed before the rename, saved again while asked, Replace", Road::Save, Disk::ChangedBeforeRename, {1, 3}, "while this save was writing it", Holds::Theirs, 0, false, true},
    {"Block: over a 0444 file, saved while asked, Replace", Road::ExportBlock, Disk::Mode0444, {1, 2}, "Write-protected", Holds::Theirs, 0444, false, true},
    {"Markers: over a 0444 file, saved while asked, Replace", Road::ExportMarkers, Disk::Mode0444, {1, 1}, "Write-protected", Holds::Theirs, 0444, false, true},
    {"Save: the new name is a recording another instance shows", Road::Save, Disk::OpenInAnotherInstance, {2}, "Open in another window", Holds::Untouched},
    {"Text: Save As onto a recording another instance shows, Cancel", Road::SaveAsText, Disk::OpenInAnotherInstance, {2}, "Open in another window", Holds::Untouched},
    {"Text: Save As onto a recording another instance shows, Save As", Road::SaveAsText, Disk::OpenInAnotherInstance, {1}, "Open in another window", Holds::OursElsewhere},
    {"csv: onto a recording another instance shows", Road::SaveAsCsv, Disk::OpenInAnotherInstance, {2}, "Open in another window", Holds::Untouched},
    {"Sable: onto a recording another instance shows, Save As", Road::SaveAsSable, Disk::OpenInAnotherInstance, {1}, "Open in another window", Holds::OursElsewhere},
    {"Append: saved over its own recording, which another instance shows too, Cancel", Road::AppendThenSave, Disk::OwnAlsoInAnotherInstance, {3}, "Open in another window", Holds::Untouched},
    {"Save: its own recording, which another instance shows too, Replace", Road::Save, Disk::OwnAlsoInAnotherInstance, {1}, "is open in another window of the program too", Holds::Ours},
    {"Results text: a recording another instance shows", Road::ResultsText, Disk::OpenInAnotherInstance, {1}, "is the recording open in another window", Holds::Refused},
    {"Spreadsheet: a recording another instance shows", Road::ResultsSheet, Disk::OpenInAnotherInstance, {1}, "is the recording open in another window", Holds::Refused},
    {"Markers: a recording another instance shows, Cancel", Road::ExportMarkers, Disk::OpenInAnotherInstance, {2}, "Open in another window", Holds::Untouched},
    {"Block: a recording another instance shows, Save As", Road::ExportBlock, Disk::OpenInAnotherInstance, {1}, "Open in another window", Holds::OursElsewhere},
    {"Script: a recording another instance shows, Cancel", Road::SaveScript, Disk::OpenInAnotherInstance, {2}, "Open in another window", Holds::Untouched},
    {"Print: to a recording another instance shows", Road::PrintResults, Disk::OpenInAnotherInstance, {1}, "is the recording open in another window", Holds::Refused},
    {"Save: the folder held by another program, Cancel", Road::Save, Disk::FolderHeld, {2}, "Another program is using the folder", Holds::Untouched},
    {"Save: the folder held by another program, Retry once it let go", Road::Save, Disk::FolderHeld, {1}, "Another program is using the folder", Holds::Ours},
    {"Markers: the folder held by another program, Cancel", Road::ExportMarkers, Disk::FolderHeld, {2}, "Another program is using the folder", Holds::Untouched},
    {"Save: a disk without locks, told", Road::Save, Disk::WithoutLocks, {1}, "gives no file locks", Holds::Ours, 0, false, false, true},
    {"Results text: a new file on a disk without locks, told once before", Road::ResultsText, Disk::WithoutLocks, {}, "", Holds::ReportWithHead, 0, false, false, true},
    {"Text: a disk without locks, told once before", Road::SaveAsText, Disk::WithoutLocks, {}, "", Holds::Ours, 0, false, false, true},
    {"Save: another user's file an ACL lets this user write, as that user", Road::Save, Disk::AclColleague, {}, "", Holds::Ours, 0664, true},
    {"Text: a new file in a folder with a default ACL", Road::SaveAsText, Disk::DefaultAcl, {}, "", Holds::Ours},
    {"Results text: a new file in a folder with a default ACL", Road::ResultsText, Disk::DefaultAcl, {}, "", Holds::ReportWithHead},
    {"Save: a file with a second name", Road::Save, Disk::HardLink, {}, "", Holds::Ours},
    {"Save: a file with a second name, as a user", Road::Save, Disk::HardLink, {}, "", Holds::Ours, 0, true},
    {"Save: a file with a second name, the new version's look failing", Road::Save, Disk::LookAtNewFileFails, {1}, "Input/output error", Holds::Untouched},
    {"Results text: written lately by another, Append", Road::ResultsText, Disk::WrittenLately, {1}, "Results file in use?", Holds::ReportAppended},
    {"Spreadsheet: written lately by another, Replace", Road::ResultsSheet, Disk::WrittenLately, {2}, "Results file in use?", Holds::ReportWithHead},
    {"Results text: another computer's instance writes there, Append", Road::ResultsText, Disk::ListedOnAnotherComputer, {1}, "Results file in use", Holds::ReportAppended},
    {"Text: Save As onto a recording another computer's instance shows", Road::SaveAsText, Disk::ListedOnAnotherComputer, {2}, "Open in another window", Holds::Untouched},
    {"Text: Save As onto a recording another user's instance shows", Road::SaveAsText, Disk::ShownByAnotherUser, {2}, "Open in another window", Holds::Untouched},
    {"Results text: a recording another user's instance shows", Road::ResultsText, Disk::ShownByAnotherUser, {1}, "is the recording open in another window", Holds::Refused},
};

constexpr uid_t kUser = 65534;  // nobody
constexpr gid_t kGroup = 4242;  // a group the user is made a member of
constexpr const char* kSharedEnv = "QV_SAVE_ROWS_WITHOUT_ROOT";
constexpr const char* kLocklessEnv = "QV_SAVE_ROWS_WITHOUT_LOCKS";
constexpr uid_t kColleague = 4243;  // a user a default ACL names
constexpr const char* kTheirsLine = "edited by hand\n";

bool isData(Road r) { return r == Road::Save || r == Road::SaveAsText || r == Road::SaveAsCsv || r == Road::SaveAsSable || r == Road::AppendThenSave; }
bool isRoute(Road r) { return r == Road::ResultsText || r == Road::ResultsSheet || r == Road::PrintResults; }
bool isExport(Road r) { return r == Road::ExportMarkers || r == Road::ExportBlock || r == Road::SaveScript; }
bool savesInPlace(Road r) { return r == Road::Save || r == Road::AppendThenSave; }

std::string extensionOf(Road r) {
  switch (r) {
    case Road::SaveAsText: return ".txt";
    case Road::SaveAsCsv: return " data.csv";
    case Road::SaveAsSable: return ".RIVozar";
    case Road::ResultsText: return " results.txt";
    case Road::ResultsSheet: return " results.csv";
    case Road::ExportMarkers: return " markers.csv";
    case Road::ExportBlock: return " block.csv";
    case Road::SaveScript: return ".QVscript";
    case Road::PrintResults: return " results.pdf";
    default: return ".KXdata";
  }
}

std::vector<uint8_t> bytesOf(const std::string& path) { return rt::readWholeFile(path).value_or(std::vector<uint8_t>{}); }
std::string textOf(const std::string& path) {
  const auto b = bytesOf(path);
  return std::string(b.begin(), b.end());
}
void putBytes(const std::string& path, const std::vector<uint8_t>& b) { ASSERT_TRUE(rt::writeFileAtomic(path, b)) << path; }
void putText(const std::string& path, const std::string& t) { putBytes(path, std::vector<uint8_t>(t.begin(), t.end())); }

// A recording in the own binary format: `channels` channels of `cases` cases.
std::vector<uint8_t> recording(int channels, int32_t cases) {
  DataFile f;
  f.nCases = cases;
  f.nChannels = int16_t(channels);
  std::vector<int16_t> list;
  for (int c = 1; c <= channels; ++c) {
    f.channels[size_t(c)] = allocateSamples(cases);
    for (int32_t k = 0; k <= cases; ++k) f.channels[size_t(c)][k] = float(c * 100 + k % 50 + 1);
    f.meta.labels[size_t(c)] = "channel " + std::to_string(c);
    list.push_back(int16_t(c));
  }
  f.meta.info.interval = 1.0f;
  const BinarySaveResult r = saveFPBinary(viewOf(f), 0, cases, list, "05/14/2024", "09:15:00");
  EXPECT_TRUE(r.ok()) << r.error;
  return r.bytes;
}

std::vector<CustomRecord> transformsNamed(const std::vector<std::string>& names) {
  std::vector<CustomRecord> records(names.size());
  for (size_t k = 0; k < records.size(); ++k) {
    records[k].name = names[k];
    records[k].words[3] = 17;  // absolute value
  }
  return records;
}
const std::vector<std::string> kFiveKept{"kept 1", "kept 2", "kept 3", "kept 4", "kept 5"};
std::vector<uint8_t> fiveTransforms() { return encodeCustomTransforms(transformsNamed(kFiveKept)); }

// An ACL that gives a colleague (user `colleague`) read and write, as `setfacl -m u:<id>:rw`
// would: the system keeps it as one extended attribute, entries of tag, permissions and id after
// a version word, little-endian, in the order of their tags.
std::vector<uint8_t> aclGivingWrite(unsigned mode, uint32_t colleague) {
  std::vector<uint8_t> b{2, 0, 0, 0};
  const auto entry = [&](uint16_t tag, unsigned perm, uint32_t id) {
    for (uint32_t v : {uint32_t(tag) | (uint32_t(perm & 7) << 16), id})
      for (int k = 0; k < 4; ++k) b.push_back(uint8_t(v >> (8 * k)));
  };
  entry(0x01, mode >> 6, ~0u);  // owner
  entry(0x02, 6, colleague);    // the colleague
  entry(0x04, mode >> 3, ~0u);  // group
  entry(0x10, 6, ~0u);          // mask
  entry(0x20, mode, ~0u);       // others
  return b;
}
constexpr const char* kAclName = "system.posix_acl_access";
constexpr const char* kCommentName = "user.xdg.comment";
constexpr const char* kComment = "chamber B leaked after 40 min";

std::string attributeOf(const std::string& path, const char* name) {
  std::vector<char> v(4096);
  const ssize_t n = ::getxattr(path.c_str(), name, v.data(), v.size());
  return n < 0 ? std::string() : std::string(v.data(), size_t(n));
}

// Gives the file its colleague's ACL and a desktop comment; why not, when the file system (or
// the system) takes none.
std::string giveAttributes(const std::string& path) {
  if (::setxattr(path.c_str(), kCommentName, kComment, std::strlen(kComment), 0) != 0)
    return std::string("the temporary folder takes no user extended attribute: ") + std::strerror(errno);
  const auto acl = aclGivingWrite(rt::fileModeOf(path), 4243);
  if (::setxattr(path.c_str(), kAclName, acl.data(), acl.size(), 0) != 0)
    return std::string("the temporary folder takes no ACL: ") + std::strerror(errno);
  return {};
}

// What another program does while a save writes: the file rewritten in place with its size and
// its modification time as they were (only its inode's change time tells), or a file made where
// there was none. Once; `theirs` receives what it wrote.
void changeJustBeforeTheRename(const std::string& target, std::vector<uint8_t>& theirs) {
  qvtest::faultyDisk().onBeforeRename = [&theirs, target, done = false](const std::string& at) mutable {
    if (done || !rt::sameFile(at, target)) return;
    done = true;
    struct stat st {};
    if (::stat(at.c_str(), &st) != 0) {
      theirs.assign(kTheirsLine, kTheirsLine + std::strlen(kTheirsLine));
      // Another program's own way: a save of this one would wait for the folder the save holds.
      const int fd = ::open(at.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
      ASSERT_GE(fd, 0);
      EXPECT_EQ(::write(fd, theirs.data(), theirs.size()), ssize_t(theirs.size()));
      ::close(fd);
      return;
    }
    theirs = bytesOf(at);
    for (size_t k = theirs.size() / 2; k < theirs.size() / 2 + 8 && k < theirs.size(); ++k) theirs[k] ^= 0x5A;
    const int fd = ::open(at.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(::pwrite(fd, theirs.data(), theirs.size(), 0), ssize_t(theirs.size()));
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    ::futimens(fd, times);
    ::close(fd);
  };
}

// Channels of the own binary or text file at `path`; -1 when it is none.
int channelsIn(const std::string& path) {
  const auto b = bytesOf(path);
  if (b.empty()) return -1;
  if (b[0] == '-') {
    const BinaryLoadResult r = decodeBinaryFile(b);
    return r.ok() ? r.file.nChannels : -1;
  }
  const TextReadResult r = decodeTextDataFile(b);
  return r.file ? r.file->nChannels : -1;
}

size_t count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// The file beside `path` that a keeping aside made of it, or "".
std::string keptAsideBeside(const std::string& path) {
  const std::string stem = rt::fileNameOf(path) + " (kept ";
  for (const auto& e : fs::directory_iterator(rt::folderOf(path)))
    if (e.path().filename().string().rfind(stem, 0) == 0) return e.path().string();
  return {};
}

unsigned modeOf(const std::string& path) { return rt::fileModeOf(path) & 0777; }

struct Paths {
  std::string dir, opened, target, second, elsewhere, linked, prefs, transforms;
  std::string inWindow;  // a recording open in a window other than the saving one's
};

bool openRecordingRow(const Row& row) { return row.disk == Disk::OpenInAWindow || row.disk == Disk::OpenThroughLink; }

// Where each file of a row lies, in its own folder.
Paths pathsOf(const Row& row, const std::string& dir) {
  Paths p;
  p.dir = dir;
  const std::string name = row.disk == Disk::LongName ? std::string(243, 'a') + ".KXdata" : "run.KXdata";
  // A data save onto another window's recording: that window holds the file written (Save: the
  // new name the save gives "run.exp").
  const bool otherWindow = isData(row.road) && openRecordingRow(row);
  const bool otherInstance = row.disk == Disk::OpenInAnotherInstance || row.disk == Disk::ShownByAnotherUser ||
                             (row.disk == Disk::ListedOnAnotherComputer && isData(row.road));
  p.opened = dir + "/" + (row.disk == Disk::FileInTheWay || ((otherWindow || otherInstance) && savesInPlace(row.road)) ? "run.exp" : name);
  const bool overTheFileRead = row.disk == Disk::ChangedSinceRead || row.disk == Disk::DeletedSinceRead || row.disk == Disk::OwnRecording ||
                               (row.disk == Disk::OpenInAWindow && !isData(row.road));
  p.target = savesInPlace(row.road) ? dir + "/" + name
             : overTheFileRead      ? p.opened
                                    : dir + "/run" + extensionOf(row.road);
  if (otherWindow) {
    p.inWindow = savesInPlace(row.road) ? p.target : dir + "/other.KXdata";
    if (row.disk == Disk::OpenInAWindow) p.target = p.inWindow;
  }
  // Another instance's window shows the file written (Save: the new name).
  if (otherInstance && !savesInPlace(row.road)) p.target = dir + "/other.KXdata";
  if (row.disk == Disk::Link) p.linked = dir + "/store/" + rt::fileNameOf(p.target);
  p.second = dir + "/second.KXdata";
  p.elsewhere = dir + "/elsewhere" + extensionOf(row.road);
  p.prefs = dir + "/QVprefs.QVpr";
  p.transforms = dir + "/xdg/Quorvelant/VIVavavuReruderava.VUvuv";
  return p;
}

// The row's files as they are before the program opens anything (made by root for the rows run
// without it, who then owns them: see giveToUser). Why the row cannot run here, or "".
std::string prepare(const Row& row, const Paths& p) {
  fs::create_directories(p.dir);
  const bool link = row.disk == Disk::Link;
  const bool modeRow = row.disk == Disk::Mode0640 || row.disk == Disk::Mode0600 || row.disk == Disk::Mode0444;
  if (link) fs::create_directories(rt::folderOf(p.linked));
  // The file read: through a link when the road saves it in place.
  if (link && p.target == p.opened) {
    putBytes(p.linked, recording(3, 100));
    fs::create_symlink("store/" + rt::fileNameOf(p.linked), p.opened);
  } else {
    putBytes(p.opened, recording(3, 100));
  }
  // The file written, when it is another one that is there already.
  if (p.target != p.opened) {
    if (link) {
      putText(p.linked, "old\n");
      fs::create_symlink("store/" + rt::fileNameOf(p.linked), p.target);
    } else if (modeRow || row.disk == Disk::FileInTheWay || row.disk == Disk::AclAndAttributes) {
      putText(p.target, "old\n");
    }
  }
  if (!p.inWindow.empty() && p.inWindow != p.opened) putBytes(p.inWindow, recording(2, 60));
  if (row.disk == Disk::OpenInAnotherInstance || row.disk == Disk::ShownByAnotherUser ||
      (row.disk == Disk::ListedOnAnotherComputer && isData(row.road)))
    putBytes(p.target, recording(2, 60));
  if (row.disk == Disk::HardLink || row.disk == Disk::LookAtNewFileFails)
    fs::create_hard_link(p.opened, p.dir + "/second name.KXdata");
  if (row.disk == Disk::DefaultAcl &&
      std::system(("setfacl -d -m u:" + std::to_string(kColleague) + ":rw '" + p.dir + "' 2>/dev/null").c_str()) != 0)
    return "setfacl is missing, or the temporary folder takes no ACL";
  if (row.disk == Disk::OpenThroughLink) fs::create_symlink(isData(row.road) ? rt::fileNameOf(p.inWindow) : rt::fileNameOf(p.opened), p.target);
  if (row.disk == Disk::LinkLoop) {
    fs::create_symlink("loop" + extensionOf(row.road), p.target);
    fs::create_symlink(rt::fileNameOf(p.target), p.dir + "/loop" + extensionOf(row.road));
  }
  if ((row.disk == Disk::AnotherInstance || row.disk == Disk::WrittenLately || row.disk == Disk::ListedOnAnotherComputer) &&
      isRoute(row.road))
    putText(p.target, kTheirsLine);
  // A results file that was there is one written long ago, unless the row says otherwise.
  if (isRoute(row.road) && row.disk != Disk::WrittenLately && row.disk != Disk::ListedOnAnotherComputer &&
      fs::exists(p.target))
    qvtest::lastWrittenAgo(p.target, 2 * 3600);
  if (modeRow) ::chmod(p.target.c_str(), row.mode);
  if (row.disk == Disk::ReplacedElsewhereProtected) {
    putText(p.elsewhere, "old\n");
    ::chmod(p.elsewhere.c_str(), 0444);
  }
  if (row.road == Road::AppendThenSave) putBytes(p.second, recording(3, 50));
  if (row.road == Road::SpikeDefaults) {
    if (row.disk == Disk::Damaged) putBytes(p.prefs, std::vector<uint8_t>(100, 0x7F));
    else putBytes(p.prefs, bytesOf(installedPreferencesPath()));
  }
  if (row.road == Road::StoreTransform) {
    fs::create_directories(rt::folderOf(p.transforms));
    std::vector<uint8_t> b = fiveTransforms();
    if (row.disk == Disk::Damaged) b.insert(b.end(), 60, 0x41);  // ends inside a sixth
    putBytes(p.transforms, b);
  }
  if (row.disk == Disk::AclAndAttributes) return giveAttributes(p.target);
  return {};
}

// Root hands the row's folder to the user; what the row says belongs to someone else stays so.
void giveToUser(const Row& row, const Paths& p) {
  for (const auto& e : fs::recursive_directory_iterator(p.dir)) ::lchown(e.path().c_str(), kUser, kUser);
  ::lchown(p.dir.c_str(), kUser, kUser);
  if (row.disk == Disk::GroupKept) {
    ::chown(p.target.c_str(), kUser, kGroup);
    ::chmod(p.target.c_str(), 0640);
  }
  if (row.disk == Disk::OtherUsersFile || row.disk == Disk::AclColleague) {
    ::chown(p.opened.c_str(), 0, 0);
    ::chmod(p.opened.c_str(), 0644);
  }
  // The owner lets the user who saves write the file (setfacl -m u:<user>:rw).
  if (row.disk == Disk::AclColleague) {
    const auto acl = aclGivingWrite(0644, kUser);
    ::setxattr(p.opened.c_str(), kAclName, acl.data(), acl.size(), 0);
  }
  if (row.disk == Disk::Unreadable) {
    const std::string& theirs = row.road == Road::SpikeDefaults ? p.prefs : p.transforms;
    ::chown(theirs.c_str(), 0, 0);
    ::chmod(theirs.c_str(), 0600);
  }
}

// Runs this test again as the user without root (a member of kGroup), on the rows made for it in
// `shared`. Its exit status; 77 when the system would not let this process become that user.
int runAsUser(const std::string& shared) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) env.emplace_back(*e);
  env.push_back(std::string(kSharedEnv) + "=" + shared);
  env.push_back("HOME=" + shared + "/home");
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string filter = "--gtest_filter=" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name()) +
                       "." + ::testing::UnitTest::GetInstance()->current_test_info()->name();
  char exe[] = "/proc/self/exe";
  char* argv[] = {exe, filter.data(), nullptr};
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    const gid_t groups[] = {kGroup};
    if (::setgroups(1, groups) != 0 || ::setresgid(kUser, kUser, kUser) != 0 || ::setresuid(kUser, kUser, kUser) != 0)
      ::_exit(77);
    ::execve(exe, argv, envp.data());
    ::_exit(78);
  }
  int status = 0;
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return 79;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Another user's instance of the program, in a process of its own, whose window shows the
// recording at `path` (as root, the process becomes another user; else it stays this one, its
// list unread all the same). It runs until killed.
pid_t showAsAnotherUser(const std::string& path) {
  int ready[2];
  if (::pipe(ready) != 0) return -1;
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::geteuid() == 0 && (::setresgid(kColleague, kColleague, kColleague) != 0 ||
                             ::setresuid(kColleague, kColleague, kColleague) != 0))
      ::_exit(77);
    rt::holdShownRecordings({path});
    (void)!::write(ready[1], "s", 1);
    for (;;) ::pause();
  }
  char c = 0;
  ::close(ready[1]);
  (void)!::read(ready[0], &c, 1);
  ::close(ready[0]);
  return pid;
}

class SaveKeepsDisk : public opentest::OpenRoad {
 protected:
  std::vector<std::string> asked;  // the words of each warning window shown
  std::vector<std::string> pending;
  std::vector<int> buttons;
  std::string elsewhere;
  int unplanned = 0;
  std::vector<uint8_t> theirs;  // what another program wrote while a save was writing
  std::string savedWhileAsked;  // the file another instance saves while the next question waits
  std::function<void()> whileAsked;  // what happens while the first question waits
  std::chrono::steady_clock::time_point firstAskedAt;

  void SetUp() override {
    OpenRoad::SetUp();
    rt::recordDrawing(true);
    // The person: answers each warning with the row's next button, gives the road its next
    // step, and names `elsewhere` in a save panel nobody planned for (Save As..., Elsewhere...).
    rt::script::setWaitHook([this](rt::script::Wanted w, rt::RecordKind) {
      if (w == rt::script::Wanted::Answer) {
        const bool planned = !pending.empty() && (pending.front().rfind("save ", 0) == 0 || pending.front().rfind("open ", 0) == 0 ||
                                                  pending.front().rfind("page ", 0) == 0 || pending.front().rfind("print ", 0) == 0);
        push(planned ? take() : "save " + elsewhere);
        return;
      }
      if (rt::windowExists(1166)) {
        std::string words;
        for (const rt::ShownItem& i : rt::shownItems(1166)) words += i.text + " ";
        if (asked.empty()) firstAskedAt = std::chrono::steady_clock::now();
        asked.push_back(words);
        if (whileAsked) {
          whileAsked();
          whileAsked = nullptr;
        }
        if (!savedWhileAsked.empty()) {
          // Another instance saves the file while the person reads the question.
          theirs = recording(5, 90);
          putBytes(savedWhileAsked, theirs);
          savedWhileAsked.clear();
        }
        if (buttons.empty()) ++unplanned;
        const int b = buttons.empty() ? 1 : buttons.front();
        if (!buttons.empty()) buttons.erase(buttons.begin());
        push("click " + std::to_string(b));
        return;
      }
      if (pending.empty()) rt::script::fail("the road waits for more than the row gives");
      else push(take());
    });
  }
  void TearDown() override {
    qvtest::faultyDisk().onBeforeRename = nullptr;
    rt::keepInstanceListIn("");
    rt::setFolderLockWait(std::chrono::milliseconds(2000));
    rt::script::setWaitHook(nullptr);
    rt::recordDrawing(false);
    if (RouteIsOpen()) SendTextToPrinter();
    PortForResultsOutput = kRouteNone;
    setPreferencesPaths("", "");
    unsetenv("XDG_DATA_HOME");
    OpenRoad::TearDown();
  }
  std::string take() {
    std::string s = pending.front();
    pending.erase(pending.begin());
    return s;
  }
  static void push(const std::string& line) { EXPECT_TRUE(rt::script::pushLine(line)) << line; }

  void runRow(const Row& row, const Paths& p);
  void runData(const Row& row, const Paths& p);
  void runRoute(const Row& row, const Paths& p);
  void runPreferences(const Row& row, const Paths& p);
  void runTransforms(const Row& row, const Paths& p);
  void runExport(const Row& row, const Paths& p);
  void expectNotWrittenOver(const Row& row, const Paths& p, const std::vector<uint8_t>& before,
                            const rt::FileIdentity& beforeId);
};

// Another process that holds the folder's lock (a backup run as `flock <folder> ...`), for ten
// seconds at most: a save that waited for it without a bound would end then, too late.
pid_t holdFolder(const std::string& dir) {
  int ready[2];
  if (::pipe(ready) != 0) return -1;
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    (void)!::flock(fd, LOCK_EX);
    (void)!::write(ready[1], "h", 1);
    ::sleep(10);
    ::_exit(0);
  }
  char c = 0;
  ::close(ready[1]);
  (void)!::read(ready[0], &c, 1);
  ::close(ready[0]);
  return pid;
}

// The colleague a default ACL names may write the file: its entry, and a mask that lets it.
bool colleagueMayWrite(const std::string& path) {
  const std::string out = path + ".acl";
  if (std::system(("getfacl -c '" + path + "' > '" + out + "' 2>/dev/null").c_str()) != 0) return false;
  const std::string acl = textOf(out);
  fs::remove(out);
  return acl.find("user:" + std::to_string(kColleague) + ":rw-\n") != std::string::npos &&
         acl.find("mask::rw") != std::string::npos;
}

// What the file written is besides its bytes: its owner, its ACL and its links kept.
void expectWhatTheFileIs(const Row& row, const Paths& p) {
  if (row.disk == Disk::AclColleague) {
    struct stat st {};
    ASSERT_EQ(::stat(p.target.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 0u) << "the file stays its owner's";
    const auto acl = aclGivingWrite(0644, kUser);
    EXPECT_EQ(attributeOf(p.target, kAclName), std::string(acl.begin(), acl.end())) << "the colleague may still write it";
  }
  if (row.disk == Disk::HardLink || row.disk == Disk::LookAtNewFileFails) {
    const std::string second = p.dir + "/second name.KXdata";
    EXPECT_TRUE(rt::fileIdentityOf(second).sameFileAs(rt::fileIdentityOf(p.target))) << "one file under both names";
    EXPECT_EQ(bytesOf(second), bytesOf(p.target));
  }
  if (row.disk == Disk::DefaultAcl) {
    EXPECT_TRUE(colleagueMayWrite(p.target)) << p.target;
  }
  for (const auto& e : fs::directory_iterator(p.dir))
    if (e.path().filename().string().find(".quorvelant-backup-") != std::string::npos)
      ADD_FAILURE() << "a copy of the old version left: " << e.path();
}

// The slot of the file open in another window: its file is on the disk as it was, and no other
// window holds it.
void expectOneWindowOn(const std::string& path, int slot) {
  EXPECT_TRUE(slotIsOpen(slot));
  EXPECT_EQ(CFURLarrayMain[slot], path);
  int windows = 0;
  for (int s = 0; s < kMaxOpenFiles; ++s) windows += slotIsOpen(s) && rt::sameFile(CFURLarrayMain[s], path);
  EXPECT_EQ(windows, 1) << path;
}

// The slot holds the file read, changed here: sample 5 of channel 1 is -7.
int openChanged(const std::string& path) {
  qvtest::script({("open " + path).c_str()});
  DoMENU(1, 1);
  const int slot = TheFileInUse;
  PutDatum(slot, 1, 5, -7.0f);
  FileSHORTS[slot][kChangeMarkWord] = 1;
  return slot;
}

// What another program, or the person, does to the file between the read and the save.
void happen(const Row& row, const Paths& p, int* liveFd) {
  switch (row.disk) {
    case Disk::ChangedSinceRead: putBytes(p.target, recording(5, 80)); break;
    case Disk::ChangedInPlace: {
      std::ofstream out(p.target, std::ios::binary | std::ios::app);
      out << "more bytes";
      break;
    }
    case Disk::DeletedSinceRead: fs::remove(p.target); break;
    case Disk::LeftoverTemporary: {
      putText(p.dir + "/" + rt::fileNameOf(p.target) + ".quorvelant-save-Old123", std::string(4096, 'x'));
      qvtest::lastWrittenAgo(p.dir + "/" + rt::fileNameOf(p.target) + ".quorvelant-save-Old123", 2 * 3600);
      // One that a save in another window is writing now.
      const std::string live = p.dir + "/" + rt::fileNameOf(p.target) + ".quorvelant-save-Live12";
      *liveFd = ::open(live.c_str(), O_RDWR | O_CREAT, 0600);
      ::flock(*liveFd, LOCK_EX);
      (void)!::write(*liveFd, "partial", 7);
      break;
    }
    default: break;
  }
}

// What was at the path is as it was: the other version, or the file left alone.
void SaveKeepsDisk::expectNotWrittenOver(const Row& row, const Paths& p, const std::vector<uint8_t>& before,
                                         const rt::FileIdentity& beforeId) {
  if (row.disk == Disk::ChangedBeforeRename || row.savedWhileAsked) {
    EXPECT_EQ(bytesOf(p.target), theirs) << "the version written while the save wrote, or asked, is kept";
    return;
  }
  if (beforeId.exists) {
    EXPECT_EQ(rt::fileIdentityOf(p.target), beforeId);
  }
  if (!before.empty()) {
    EXPECT_EQ(bytesOf(p.target), before);
  }
}

void SaveKeepsDisk::runData(const Row& row, const Paths& p) {
  int a = -1;
  if (!p.inWindow.empty()) {
    qvtest::script({("open " + p.inWindow).c_str()});
    DoMENU(1, 1);
    a = TheFileInUse;
    ASSERT_TRUE(slotIsOpen(a));
  }
  const int f = openChanged(p.opened);
  ASSERT_TRUE(slotIsOpen(f)) << p.opened;
  if (row.road == Road::AppendThenSave) {
    prefsArray[kPrefAppendAsksNothing] = 1;
    pending = {"open " + p.second, "click 1"};
    EXPECT_EQ(qvtest::exitStatusOf([] { DoMENU(kAppendMenu, 1); }), -1);
    ASSERT_EQ(nCases[f], 150);
  }
  int liveFd = -1;
  happen(row, p, &liveFd);
  const std::vector<uint8_t> before = bytesOf(p.target);
  const rt::FileIdentity beforeId = rt::fileIdentityOf(p.target);
  if (row.disk == Disk::ChangedBeforeRename) changeJustBeforeTheRename(p.target, theirs);
  const std::string comment = attributeOf(p.target, kCommentName), acl = attributeOf(p.target, kAclName);
  switch (row.road) {
    case Road::SaveAsText: pending = {"click 233", "click 2", "click 7", "save " + p.target}; break;
    case Road::SaveAsCsv: pending = {"click 233", "click 4", "click 7", "save " + p.target}; break;
    case Road::SaveAsSable: pending = {"click 233", "click 8", "click 7", "save " + p.target}; break;
    default: pending.clear();
  }
  const bool ask = !savesInPlace(row.road);
  if (row.disk == Disk::LookAtNewFileFails) qvtest::faultyDisk().failCall(rt::SaveCall::LookAtTemporary, EIO);
  EXPECT_EQ(qvtest::exitStatusOf([&] { SAVEDATAFILE(ask, ask ? 0 : 1, 0); }), -1);
  qvtest::faultyDisk().failNoCall();

  const std::string& written = row.holds == Holds::OursElsewhere ? p.elsewhere : p.target;
  const bool ours = row.holds == Holds::Ours || row.holds == Holds::OursElsewhere;
  if (ours) {
    const auto now = bytesOf(written);
    EXPECT_FALSE(now.empty());
    EXPECT_NE(now, before) << "the save wrote " << written;
    if (isData(row.road) && (savesInPlace(row.road) || row.road == Road::SaveAsText)) {
      EXPECT_EQ(channelsIn(written), 3);
    }
    if (row.road == Road::AppendThenSave) {
      const BinaryLoadResult r = decodeBinaryFile(bytesOf(written));
      ASSERT_TRUE(r.ok());
      EXPECT_EQ(r.file.nCases, 150);
    }
  }
  if (row.holds != Holds::Ours) expectNotWrittenOver(row, p, before, beforeId);
  if (a >= 0) expectOneWindowOn(p.inWindow, a);
  if (row.disk == Disk::AclAndAttributes) {
    EXPECT_EQ(attributeOf(p.target, kCommentName), comment) << "the desktop comment is kept";
    EXPECT_EQ(attributeOf(p.target, kAclName), acl) << "the colleague keeps write access";
    EXPECT_FALSE(acl.empty());
  }
  if (row.disk == Disk::LinkLoop) {
    EXPECT_TRUE(fs::is_symlink(p.target)) << "the loop is left as it was";
    EXPECT_TRUE(fs::is_symlink(p.dir + "/loop" + extensionOf(row.road)));
  }
  if (row.holds == Holds::Theirs && row.disk == Disk::ChangedSinceRead) {
    EXPECT_EQ(channelsIn(p.target), 5);
  }
  if (row.mode) {
    EXPECT_EQ(modeOf(p.target), row.mode) << std::oct << modeOf(p.target);
  }
  if (row.disk == Disk::GroupKept) {
    struct stat st {};
    ASSERT_EQ(::stat(p.target.c_str(), &st), 0);
    EXPECT_EQ(st.st_gid, kGroup) << "the group is kept";
  }
  if (row.disk == Disk::Link) {
    EXPECT_TRUE(fs::is_symlink(p.target)) << "the link stays a link";
    EXPECT_NE(textOf(p.linked), "old\n");
    EXPECT_GT(fs::file_size(p.linked), 100u);
  }
  if (row.disk == Disk::LeftoverTemporary) {
    EXPECT_FALSE(fs::exists(p.dir + "/" + rt::fileNameOf(p.target) + ".quorvelant-save-Old123")) << "the leftover went";
    EXPECT_TRUE(fs::exists(p.dir + "/" + rt::fileNameOf(p.target) + ".quorvelant-save-Live12")) << "a save still writing keeps its own";
    ::close(liveFd);
  }
  // Nothing of a save is left beside the file, and the change mark says whether the file is saved.
  for (const auto& e : fs::directory_iterator(p.dir))
    if (rt::isSaveTemporaryName(e.path().filename().string()) && row.disk != Disk::LeftoverTemporary)
      ADD_FAILURE() << "left behind: " << e.path();
  if (savesInPlace(row.road)) {
    EXPECT_EQ(FileSHORTS[f][kChangeMarkWord], ours ? 0 : 1);
  }
  if (row.holds == Holds::OursElsewhere) {
    // A save of the whole file makes the slot that file; a Sable or csv copy leaves it where it was.
    const bool whole = savesInPlace(row.road) || row.road == Road::SaveAsText;
    EXPECT_EQ(CFURLarrayMain[f], whole ? p.elsewhere : p.opened);
  }
}

void SaveKeepsDisk::runRoute(const Row& row, const Paths& p) {
  const int f = openChanged(p.opened);
  ASSERT_TRUE(slotIsOpen(f));
  FileSHORTS[f][kBlockStateWord] = 2;
  BeginBlock[f] = 10;
  EndBlock[f] = 60;
  pending = {"dialog 4 4"};
  AVERAGE();
  ASSERT_EQ(AnalysisCode, 12);
  const std::vector<uint8_t> before = bytesOf(p.target);
  if (row.road == Road::PrintResults) {
    // The printer route's pages, printed to a file.
    setenv("XDG_DATA_HOME", (p.dir + "/xdg").c_str(), 1);
    PortForResultsOutput = kRoutePrinter;
    ASSERT_EQ(OPEN_OUTPUT_PORT(), 1);
    AnalysisCode = 12;
    ASSERT_TRUE(DRAFTPRINT(" "));
    pending = {"page ok", "print " + p.target};
    SendTextToPrinter();
    EXPECT_EQ(bytesOf(p.target), before);
    EXPECT_EQ(CFURLarrayMain[f], p.opened);
    EXPECT_EQ(FileSHORTS[f][kChangeMarkWord], 1);
    return;
  }
  const int16_t route = row.road == Road::ResultsText ? kRouteTextFile : kRouteSpreadsheet;
  PortForResultsOutput = route;
  pending = route == kRouteSpreadsheet ? std::vector<std::string>{"click 20", "save " + p.target}
                                       : std::vector<std::string>{"save " + p.target};
  // Another instance's route, which holds its results file while it is open.
  struct Held {
    int fd = -1;
    ~Held() { if (fd >= 0) ::close(fd); }
  } other;
  if (row.disk == Disk::AnotherInstance) {
    other.fd = ::open(p.target.c_str(), O_WRONLY | O_APPEND);
    ASSERT_EQ(::flock(other.fd, LOCK_SH), 0);
  }
  const int16_t opened = OPEN_OUTPUT_PORT();
  if (row.holds == Holds::Refused) {
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(bytesOf(p.target), before);
    if (row.mode) {
      EXPECT_EQ(modeOf(p.target), row.mode);
    }
    if (openRecordingRow(row)) {
      EXPECT_EQ(CFURLarrayMain[f], p.opened);
      EXPECT_EQ(FileSHORTS[f][kChangeMarkWord], 1);
    }
    return;
  }
  ASSERT_EQ(opened, 1);
  AnalysisCode = 12;
  ASSERT_TRUE(DRAFTPRINT(" "));
  if (row.disk == Disk::ReplacedUnderRoute || row.disk == Disk::ReplacedElsewhereProtected ||
      row.disk == Disk::RecordingUnderRoute)
    putText(p.target, kTheirsLine);
  // A recording saved over the results file's name, open in the window since.
  std::string openBefore = CFURLarrayMain[f];
  if (row.disk == Disk::RecordingUnderRoute) CFURLarrayMain[f] = p.target;
  if (row.disk == Disk::RemovedUnderRoute) fs::remove(p.target);
  const bool written = DRAFTPRINT(" ");
  EXPECT_EQ(written, row.holds != Holds::Stopped);
  if (RouteIsOpen()) SendTextToPrinter();

  const std::string head = route == kRouteSpreadsheet ? SpreadsheetHeaderRow() : TextResultsHeader(int16_t(f));
  // Reports in a text: the text route heads each with its analysis, the spreadsheet has a row each.
  const auto reports = [&](const std::string& text) {
    return route == kRouteTextFile ? count(text, "BASIC STATS") : count(text, "\n") - count(text, head);
  };
  const std::string atPath = textOf(p.target);
  switch (row.holds) {
    case Holds::ReportAppended:
      // Replaced under the route: the report after the replacing; another's file: both.
      EXPECT_EQ(atPath.rfind(kTheirsLine, 0), 0u);
      EXPECT_EQ(reports(atPath.substr(std::string(kTheirsLine).size())), row.disk == Disk::ReplacedUnderRoute ? 1u : 2u)
          << atPath;
      break;
    case Holds::ReportWithHead:
      EXPECT_EQ(atPath.rfind(head, 0), 0u) << atPath;
      EXPECT_EQ(reports(atPath), row.disk == Disk::RemovedUnderRoute ? 1u : 2u) << atPath;
      break;
    case Holds::ReportElsewhere:
      EXPECT_EQ(atPath, kTheirsLine);
      EXPECT_EQ(textOf(p.elsewhere).rfind(head, 0), 0u);
      EXPECT_EQ(reports(textOf(p.elsewhere)), 1u) << textOf(p.elsewhere);
      break;
    case Holds::Stopped:
      EXPECT_EQ(atPath, kTheirsLine);
      EXPECT_EQ(PortForResultsOutput, kRouteNone);
      if (row.disk == Disk::RecordingUnderRoute) {
        // Append There onto the recording is refused with its reason, and the question comes back.
        ASSERT_GE(asked.size(), 3u);
        EXPECT_NE(asked[1].find("is the recording open in the window"), std::string::npos) << asked[1];
        EXPECT_NE(asked[2].find("Results file replaced"), std::string::npos) << asked[2];
        CFURLarrayMain[f] = openBefore;
      }
      if (row.disk == Disk::ReplacedElsewhereProtected) {
        // The protected file named instead is refused with its reason, and the question comes back.
        EXPECT_EQ(textOf(p.elsewhere), "old\n");
        ASSERT_GE(asked.size(), 3u);
        EXPECT_NE(asked[1].find("protected from writing"), std::string::npos) << asked[1];
        EXPECT_NE(asked[2].find("Results file replaced"), std::string::npos) << asked[2];
      }
      break;
    default: break;
  }
  if (row.mode) {
    EXPECT_EQ(modeOf(p.target), row.mode);
  }
  if (row.disk == Disk::Link) {
    EXPECT_TRUE(fs::is_symlink(p.target));
    EXPECT_EQ(textOf(p.linked).rfind(head, 0), 0u);
  }
}

void SaveKeepsDisk::runPreferences(const Row& row, const Paths& p) {
  const rt::FileIdentity was = rt::fileIdentityOf(p.prefs);
  setPreferencesPaths(installedPreferencesPath(), p.prefs);
  // The start's reading, then Remove Spikes, whose "Use as Defaults" is ticked as it opens.
  EXPECT_EQ(qvtest::exitStatusOf([] { GetSettings(0); }), -1);
  openChanged(p.opened);
  pending = {"click 47"};
  EXPECT_EQ(qvtest::exitStatusOf([] { REMOVESPIKE(0); }), -1);
  const std::string aside = keptAsideBeside(p.prefs);
  ASSERT_FALSE(aside.empty()) << "the file not read is kept";
  EXPECT_TRUE(rt::fileIdentityOf(aside).sameFileAs(was)) << "as it was";
  EXPECT_EQ(rt::fileSize(p.prefs), 412u) << "the settings in force stored in its place";
  EXPECT_NE(asked.size() > 1 ? asked[1].find("kept aside") : std::string::npos, std::string::npos);
  (void)row;
}

void SaveKeepsDisk::runTransforms(const Row& row, const Paths& p) {
  setenv("XDG_DATA_HOME", (p.dir + "/xdg").c_str(), 1);
  const rt::FileIdentity was = rt::fileIdentityOf(p.transforms);
  NumberOfCustomTransforms = 0;
  openChanged(p.opened);
  if (row.disk == Disk::AnotherInstance) {
    // This instance reads the list; then another stores one of its own.
    LoadCustomTransformsArray(0, 0);
    std::vector<std::string> names = kFiveKept;
    names.push_back("theirs");
    putBytes(p.transforms, encodeCustomTransforms(transformsNamed(names)));
  }
  // Transformations > Add New Transform, a name, Done, then the window's close box.
  pending = {"popup 140 4", "type 102 sixth", "click 1", "dialog 4 4"};
  EXPECT_EQ(qvtest::exitStatusOf([] { TRANSFORMATIONS(0); }), -1);
  if (row.holds == Holds::Refused) {
    EXPECT_EQ(rt::fileIdentityOf(p.transforms), was) << "not written over";
    EXPECT_EQ(NumberOfCustomTransforms, 0) << "nor kept as if stored";
    EXPECT_NE(asked.back().find("Custom transforms not stored"), std::string::npos) << asked.back();
    return;
  }
  if (row.holds == Holds::BothKept) {
    const auto bytes = bytesOf(p.transforms);
    std::vector<std::string> names;
    for (const CustomRecord& r : decodeCustomTransforms(bytes, 40).records) names.push_back(rt::trimRight(r.name));
    std::vector<std::string> expected = kFiveKept;
    expected.insert(expected.end(), {"sixth", "theirs"});
    EXPECT_EQ(names, expected);
    EXPECT_EQ(NumberOfCustomTransforms, 7) << "the list in use shows them too";
    return;
  }
  const std::string aside = keptAsideBeside(p.transforms);
  ASSERT_FALSE(aside.empty());
  EXPECT_TRUE(rt::fileIdentityOf(aside).sameFileAs(was));
  EXPECT_EQ(rt::fileSize(p.transforms), 6u * kCustomRecordBytes) << "the five read and the one added";
}

// View > Export Markers, File > Export Block as csv and Script > Save Script, each answered with
// the row's file.
void SaveKeepsDisk::runExport(const Row& row, const Paths& p) {
  const int f = openChanged(p.opened);
  ASSERT_TRUE(slotIsOpen(f));
  const std::vector<uint8_t> before = bytesOf(p.target);
  const rt::FileIdentity beforeId = rt::fileIdentityOf(p.target);
  if (row.disk == Disk::ChangedBeforeRename) changeJustBeforeTheRename(p.target, theirs);
  pending = {"save " + p.target};
  if (row.road == Road::ExportBlock) pending.insert(pending.end(), {"click 237", "click 233"});
  EXPECT_EQ(qvtest::exitStatusOf([&] {
              if (row.road == Road::ExportMarkers) PrintMarkersToFile();
              else if (row.road == Road::ExportBlock) ExportBlockData();
              else SaveSCRIPTtoFile();
            }),
            -1);
  if (row.holds == Holds::Ours) {
    EXPECT_FALSE(bytesOf(p.target).empty());
    EXPECT_NE(bytesOf(p.target), before);
  } else {
    expectNotWrittenOver(row, p, before, beforeId);
  }
  if (row.holds == Holds::OursElsewhere) {
    EXPECT_FALSE(bytesOf(p.elsewhere).empty()) << "written where the person named";
  }
  if (row.mode) {
    EXPECT_EQ(modeOf(p.target), row.mode) << std::oct << modeOf(p.target);
  }
  // The window's recording is where it was, and still unsaved.
  EXPECT_EQ(CFURLarrayMain[f], p.opened);
  EXPECT_EQ(FileSHORTS[f][kChangeMarkWord], 1);
  EXPECT_EQ(channelsIn(p.opened), 3);
}

void SaveKeepsDisk::runRow(const Row& row, const Paths& p) {
  asked.clear();
  buttons = row.buttons;
  unplanned = 0;
  elsewhere = p.elsewhere;
  savedWhileAsked = row.savedWhileAsked ? p.target : std::string();
  if (row.disk == Disk::AclColleague && attributeOf(p.opened, kAclName).empty()) {
    std::cout << "[  SKIPPED ] row \"" << row.what << "\": the temporary folder takes no ACL" << std::endl;
    return;
  }
  // Another instance of the program, whose window shows the file.
  std::unique_ptr<rt::InstanceList> another;
  if (row.disk == Disk::OpenInAnotherInstance || row.disk == Disk::OwnAlsoInAnotherInstance) {
    rt::keepInstanceListIn(p.dir + "/instances");
    another = std::make_unique<rt::InstanceList>(p.dir + "/instances");
    const std::string& shown = row.disk == Disk::OwnAlsoInAnotherInstance ? p.opened : p.target;
    another->publish({{shown, rt::fileIdentityOf(shown)}});
  }
  // Another computer's instance, whose list names the file (its window shows it, or its route
  // writes there); its lock is not seen here.
  if (row.disk == Disk::ListedOnAnotherComputer) {
    rt::keepInstanceListIn(p.dir + "/instances");
    rt::InstanceIdentity them{"another-computer", "another-boot", "lab-pc-2", 4242, 1};
    const std::string records = rt::instanceRecord(them) +
                                (isRoute(row.road) ? rt::setRecords({}, {p.target})
                                                   : rt::setRecords({{p.target, rt::FileIdentity{}}}, {}));
    putText(p.dir + "/instances/4242-Theirs", records);
  }
  // Another user's instance, whose window shows the file: it holds it shown, and its list is its own.
  pid_t otherUser = -1;
  if (row.disk == Disk::ShownByAnotherUser) otherUser = showAsAnotherUser(p.target);
  pid_t holder = -1;
  if (row.disk == Disk::FolderHeld) {
    holder = holdFolder(p.dir);
    rt::setFolderLockWait(std::chrono::milliseconds(300));
    // Retry is answered once the other program let go.
    if (row.holds == Holds::Ours)
      whileAsked = [&holder] {
        ::kill(holder, SIGKILL);
        ::waitpid(holder, nullptr, 0);
        holder = -1;
      };
  }
  const auto start = std::chrono::steady_clock::now();
  if (isData(row.road)) runData(row, p);
  else if (isRoute(row.road)) runRoute(row, p);
  else if (isExport(row.road)) runExport(row, p);
  else if (row.road == Road::SpikeDefaults) runPreferences(row, p);
  else runTransforms(row, p);
  qvtest::faultyDisk().onBeforeRename = nullptr;
  whileAsked = nullptr;
  if (holder > 0) {
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
  }
  if (row.disk == Disk::FolderHeld) {
    EXPECT_LT(firstAskedAt - start, std::chrono::seconds(5)) << "asked within the bound of its wait";
    rt::setFolderLockWait(std::chrono::milliseconds(2000));
  }
  another.reset();
  if (otherUser > 0) {
    ::kill(otherUser, SIGKILL);
    ::waitpid(otherUser, nullptr, 0);
  }
  rt::keepInstanceListIn("");
  expectWhatTheFileIs(row, p);
  if (*row.asked) {
    ASSERT_FALSE(asked.empty()) << "nothing was asked";
    EXPECT_NE(asked.front().find(row.asked), std::string::npos) << asked.front();
  } else {
    EXPECT_TRUE(asked.empty()) << asked.front();
  }
  EXPECT_TRUE(buttons.empty()) << "a question the row answers was not asked";
  EXPECT_EQ(unplanned, 0) << (asked.empty() ? "" : asked.back());
  EXPECT_EQ(rt::script::pendingCount(), 0u);
  rt::script::clear();
  pending.clear();
  // The next row starts as the program does: no file open, no window.
  for (int id : rt::windowIds()) rt::closeWindow(id);
  for (int s = 0; s < kSlots; ++s) {
    FreeFileSlot(s);
    nChannels[s] = 0;
    std::fill(std::begin(FileSHORTS[s]), std::end(FileSHORTS[s]), int16_t(0));
    FileName[s].clear();
    CFURLarrayMain[s].clear();
    CFURLarrayLast[s].clear();
    CFURLarrayOutput[s].clear();
  }
  NumberOfOpenFiles = 0;
  TheFileInUse = 0;
}

}  // namespace

TEST_F(SaveKeepsDisk, EveryRoadAgainstWhatTheDiskHolds) {
  const char* shared = std::getenv(kSharedEnv);
  const char* lockless = std::getenv(kLocklessEnv);
  const bool root = ::geteuid() == 0;
  const std::string base = shared ? std::string(shared) : lockless ? std::string(lockless) : dir + "/rows";
  // The rows on a disk without locks lie in a folder of their own, which their run makes so.
  const std::string withoutLocksDir = base + "/without locks";
  if (lockless && !qvtest::locksRefusedUnder(withoutLocksDir)) std::exit(77);
  std::vector<size_t> withoutRoot, withoutLocks;
  for (size_t i = 0; i < std::size(kRows); ++i) {
    const Row& row = kRows[i];
    const Paths p = pathsOf(row, (row.withoutLocks ? withoutLocksDir : base) + "/row" + std::to_string(i));
    const bool first = !shared && !lockless;
    if (first && row.withoutRoot) {
      withoutRoot.push_back(i);
      // Made here by root, for the user who runs them below.
      if (root) {
        prepare(row, p);
        giveToUser(row, p);
      }
      continue;
    }
    if (first && row.withoutLocks) {
      withoutLocks.push_back(i);
      prepare(row, p);
      continue;
    }
    if (shared && !row.withoutRoot) continue;
    if (lockless && !row.withoutLocks) continue;
    SCOPED_TRACE(row.what);
    if (first) {
      if (const std::string why = prepare(row, p); !why.empty()) {
        std::cout << "[  SKIPPED ] row \"" << row.what << "\": " << why << std::endl;
        continue;
      }
    }
    runRow(row, p);
  }
  if (shared || lockless) return;
  if (!withoutLocks.empty()) {
    std::vector<std::string> env = qvtest::withoutLocksUnder(withoutLocksDir);
    env.push_back(std::string(kLocklessEnv) + "=" + base);
    const int status = qvtest::runThisTestAgain(env);
    if (status == 77)
      std::cout << "[  SKIPPED ] " << withoutLocks.size() << " rows on a disk without locks: the preloaded library takes no effect here" << std::endl;
    else
      EXPECT_EQ(status, 0) << "the rows on a disk without locks";
  }
  if (withoutRoot.empty()) return;
  if (!root) GTEST_SKIP() << withoutRoot.size() << " rows need files of another user, which only root can make here";
  fs::create_directories(base + "/home");
  ::chown(base.c_str(), kUser, kUser);
  ::chown((base + "/home").c_str(), kUser, kUser);
  const int status = runAsUser(base);
  if (status == 77) GTEST_SKIP() << "this system does not let the test become a user without root (uid " << kUser << ")";
  EXPECT_EQ(status, 0) << "the rows run as a user without root";
}
