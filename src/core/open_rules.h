#pragma once
// The rules of the open road that need no window: the names of the requests and kinds it
// takes, which slot a new file takes, and the plot settings a file starts with (what the open
// panel offers for each request is the formats' open_requests.h).
#include <cstdint>
#include <span>
#include <string>

namespace qv {

// What the open road is asked for (TypeOfFile going in): what the open panel offers and what
// follows the load; a script's open step stores it. After the road, kOpenRefused says that the
// file was refused, not read, or the request cancelled. The numbers are the ones scripts store.
enum OpenRequestType : int16_t {
  kOpenNone = 0,
  kOpenImportText = 3,        // Import > Text: a delimited text, then its data window
  kOpenSableOrOwnBinary = 4,  // then the warning about a Sable file without labels
  kOpenOwnFile = 5,
  kOpenAnyFile = 7,
  kOpenRefused = 9,
};

// The kind of file detection finds, which names its format's row (formats/format_table.h).
// The numbers are the ones the refusal window names.
enum class FileKind : int16_t {
  None = 0,
  OwnText = 1,
  BCD = 2,
  Sable = 4,
  OwnBinary = 6,
};

// An OpenRequestType.
extern int16_t TypeOfFile;

// The lowest slot whose in-use flag is clear, counting from 0; -1 when all are taken.
int lowestFreeSlot(std::span<const bool> inUse);

// Half-width in pixels of the automatic block on the whole-file view: `xstep` pixels a case
// when the file fits the plot, else the cases' share of the plot width (integer division).
int32_t automaticBlockPixels(int32_t abunit, int32_t xstep, int32_t screenWidth, int32_t cases);

// "Show Screen Segments" is offered when the pages of a file longer than the plot would be
// fewer than 5 pixels apart.
bool screenSegmentsOffered(int32_t cases, int32_t screenWidth);

// Append or Stack takes a second file only while the file has 1 to 6,099,899 cases.
bool appendAllowed(int32_t cases);

// Markers are drawn when a file has at most this many.
constexpr int kMostMarkersDrawn = 100;

// How many documents handed over by the desktop can still be opened.
int documentsRoom(int openFiles);

// The loading window's left and right edges: beside the plot window (its left edge) when
// the slot has one, else at the usual place.
struct LoadingWindowEdges {
  int left = 0, right = 0;
};
LoadingWindowEdges loadingWindowEdges(bool plotWindowExists, int plotWindowLeft);

// Text lines of the loading window.
std::string markersPresentLine(int count);
std::string notesPresentLine(int count);
// The caution after a load that left out markers pointing at no case of the file.
std::string markersDroppedLine(int count);

}  // namespace qv
