#pragma once
// The writing half of the save road: the saving status window, the writer of the chosen
// format, the file put on the disk whole or not at all, and what a save changes in the slot.
#include <cstdint>
#include <string>
#include <vector>

#include "datafiles/datafiles.h"
#include "datafiles/save_names.h"
#include "datafiles/save_options.h"
#include "datafiles/save_target.h"
#include "runtime/files.h"

namespace qv {

// Window 5 "Save data file": the saving status and its progress bar.
constexpr int16_t kSaveStatusWindow = 5;

struct SaveJob {
  int16_t format = kSaveStandard;
  SaveRange range;
  std::vector<int16_t> channels;  // 1..nChannels, in file order
  bool inPlace = false;           // Save: no status window
  bool compacted = false;         // the compacted rows of the slot, not its samples
  SaveFormatChoice csv;           // the csv options of the format window
  // The rows kept by the condition of the "Conditional Data Save" window, which this save
  // showed: a condition set once filters no later save that did not show it.
  bool conditional = false;
};

// Writes the job for slot f at `place` (replacing only the version `place.seen`). On success the
// slot remembers where it was saved; a save that kept the whole file also takes that name and
// location and loses its change mark (Saved); any other save leaves them (Partial). A failure
// is shown and changes nothing, on the disk or in the slot (Failed). A file changed on the disk
// while it was written is asked about: kept, nothing is written (Cancelled), and `atRename`,
// when given (Save As... is then offered), says whether the person asked for another place.
SaveResult writeSavedFile(int16_t f, const SaveJob& job, const SavePlace& place, ReplaceAnswer* atRename = nullptr);

// Before the job is written: what its format would lose of the cases (a Sable file stores a gap
// as 0) is named and the user asked whether to save so. True when nothing is lost or Save was
// chosen.
bool lossAccepted(int16_t f, const SaveJob& job);

struct CsvRequest;
// A csv export of slot f (the block, the markers' own list aside) at `path`, replacing only the
// version `seen`, in the saving status window; the slot keeps its name and place. A failure is
// shown; false then, as when the person kept a file changed while it was written.
bool writeCsvExport(int16_t f, const CsvRequest& request, const std::string& path, const rt::FileIdentity& seen);

}  // namespace qv
