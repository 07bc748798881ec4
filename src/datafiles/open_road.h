#pragma once
// The open road's own state and steps, shared by its files (the entry points the rest of the
// program calls are in datafiles.h).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/destinations.h"
#include "core/filetable.h"
#include "core/open_rules.h"
#include "core/samples_in_flight.h"
#include "formats/byte_source.h"
#include "formats/datafile.h"
#include "formats/open_requests.h"

namespace qv {

// The document handed over by the desktop that the road opens next.
extern std::string CLICKEDDataFileCFURL;
// 1 after a load that failed or was cancelled, 0 after one that went through.
extern int16_t Cancel_Open;
// The sample interval of the file in use before the load.
extern float originalSinterval;
// The channel count of the file in front after the last load.
extern int16_t oldNchan;

// Slot, panel (or the handed-over document), detection, reader, fixes and commit. 0 when a
// file was loaded into a slot of its own (then the file in use); kFileAlreadyOpen when the
// file chosen is open already (it is then the file in use, in front, and nothing was read);
// otherwise, with TypeOfFile kOpenRefused, the load was refused, failed or was cancelled, every open
// file being as it was.
constexpr int16_t kFileAlreadyOpen = 2;
int16_t GETDATAFILE(int16_t fromFinder);

// A file asked for that is open already: it becomes the file in use with its window in
// front, and the user is told that it is open already.
void BringOpenFileForward(int16_t slot);

// Window 15, the loading window of the file being read into `slot`.
void OpenLoadingWindow(int slot);
// The file at `path` read by the reader of its format (told from its first bytes) into a
// file object (the slot is the one being loaded; its interval words serve the loading
// window), its aberrant ends and (when the preferences ask) its spikes repaired. Nothing
// when it was refused, could not be read, or the user cancelled; the user has been told why.
// `kind`, when given, is told the kind of file detection found (None: refused or unreadable).
std::optional<DataFile> ReadChosenFile(int16_t slot, const std::string& path, FileKind* kind = nullptr);
// The same for the load into a new slot (`leaveFilling`): the loading window is opened here,
// and a file whose reader can leave its arrays coming in is read so; the caller makes them the
// slot's samples in flight once the file is the slot's. `comingIn` is destroyed first and
// waits for them, so that no array is freed while it is filled.
struct FileComingIn {
  std::optional<DataFile> file;
  std::unique_ptr<SamplesInFlight> comingIn;
};
FileComingIn ReadChosenFileComingIn(int16_t slot, const std::string& path, bool leaveFilling,
                                    FileKind* kind = nullptr);

// Import > Text: window 14 on the delimited text at `path`, then its chosen columns read into
// a file object. Nothing when the user cancelled or the file was refused (the user was told).
std::optional<DataFile> ImportTextFile(const std::string& path);

// Undoes a load into `slot`: the slot's description back from slot 21, the previous file in
// use again, the file-error handler and the event state reset. Result 1 (nothing loaded).
int16_t FileLoadingError(int16_t previousSlot, int16_t slot);

// A load into a new slot and, when it went through, the new file's window; else the previous
// file in front again. 0 when a file was loaded; kFileAlreadyOpen when the file chosen was
// open already and is now in front.
int16_t LoadIntoNewSlot(int16_t fromFinder);
// A load is under way (LoadIntoNewSlot has not returned): the file table, the file in use and
// slot 21 are that load's until it ends, so documents handed over meanwhile wait for it.
bool LoadUnderWay();
// The plot window, menus and drawing of the file just loaded (the file in use).
void SetUpLoadedFile();
// After a load that did not go through: the previous file back in front.
void ShowPreviousFileAgain();

// The open file in the highest slot, or -1.
int16_t highestOpenSlot();

// The close chooser. With `loadFollows`, a file is to be loaded into the room made: when
// every open file is checked, the last one is closed only once that load went through.
int16_t chooseFilesToClose(bool loadFollows);
// The file the chooser kept open until the load went through: closed once it did, kept (and
// no longer waiting) when it did not.
void closeFileKeptForLoad();
void keepFileKeptForLoad();

// Tests replace the allocation of sample arrays for the binary reader (nullptr restores it).
void setLoadAllocator(SampleArray (*allocate)(int32_t cases));
// Tests put a source of their own between an own binary file and the fill of its arrays (a read
// that fails part way); an empty function puts the file back.
using ArraySourceShim = std::function<std::shared_ptr<const ByteSource>(std::shared_ptr<const ByteSource> file)>;
void setArraySourceShim(ArraySourceShim shim);
// Tests: called once a file is committed to its slot, its arrays perhaps still coming in.
void setCommittedHook(std::function<void(int slot)> hook);

}  // namespace qv
