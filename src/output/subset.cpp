// The subset flags of the file in use, and the filters an analysis starts with.
#include <span>
#include <vector>

#include "core/backup_cache.h"
#include "core/filetable.h"
#include "core/prefs.h"
#include "core/sounds.h"
#include "core/warning.h"
#include "plot/marker_order.h"
#include "output/output.h"
#include "runtime/windows.h"
#include "core/data_generation.h"
#include "output/subset.h"

namespace qv {

namespace {

constexpr int kNoValidCasesWindow = 20;
constexpr int kResultsWindow = 4, kSubsetBox = 99, kNoticeWindow = 90;

// True only when TheFileInUse is a slot index below kMaxOpenFiles whose file has at least one case
// and one channel. Every entry point below stops early on false, leaving nothing built, a count of
// 0 or filters with both parts off.
bool fileInUseHasData() {
  const int f = TheFileInUse;
  return f >= 0 && f < kMaxOpenFiles && nCases[f] > 0 && nChannels[f] > 0;
}

// spans[c] is channel c, so index 0, and any channel without data, stays an empty span. Each span
// holds nCases + 1 floats because cases are numbered from 1. Channels past kMaxChannels are left
// out.
std::vector<std::span<const float>> channelsOf(int f) {
  const int n = std::min<int>(nChannels[f], kMaxChannels);
  std::vector<std::span<const float>> spans(size_t(n) + 1);
  for (int c = 1; c <= n; ++c)
    if (const float* x = gPointersToFileData[f][c].get()) spans[size_t(c)] = {x, size_t(nCases[f]) + 1};
  return spans;
}

// The flags live in a backup cache row of kCacheRowLength floats. An empty span means the row
// could not be had, which CrossChanIndex reports as lack of memory and the other callers treat as
// nothing to do.
std::span<float> subsetRow() {
  float* row = BackupCacheRow(kSubsetRow);
  return row ? std::span<float>(row, size_t(kCacheRowLength)) : std::span<float>();
}

void noValidCasesWarning() {
  bzot();
  WarningSpec s;
  s.window = kNoValidCasesWindow;
  s.title = "No Valid Cases Warning";
  s.lines = {"I checked, but found no valid cases.", "You may continue with regular analysis, but cross-channel",
             "subset selection is deactivated."};
  s.sound = "";
  ShowWarning(s);
}

// The warning says the subset is off: so it is, and the results window's box shows it.
void switchSubsetOff() {
  UseCrossChanIndex = 0;
  if (rt::controlExistsIn(kResultsWindow, kSubsetBox)) rt::setButtonStateIn(kResultsWindow, kSubsetBox, 0);
  // The notice window stays open while either the exclude-below or the exclude-above preference is
  // set.
  if (!prefsArray[kPrefExcludeBelow] && !prefsArray[kPrefExcludeAbove]) rt::closeWindow(kNoticeWindow);
}

void afterBuild(const SubsetBuild& b) {
  if (!b.noValidCases) return;
  noValidCasesWarning();
  switchSubsetOff();
}

}  // namespace

void CrossChanIndex() {
  if (!fileInUseHasData()) return;
  const std::span<float> row = subsetRow();
  if (row.empty()) {
    Warn(kNoValidCasesWindow, "Caution: ", {"There is not enough memory for the subset selection."});
    switchSubsetOff();
    return;
  }
  const int f = TheFileInUse;
  rt::setCursor(rt::Cursor::Wait);
  const auto channels = channelsOf(f);
  // SubsetRowBuiltFor goes in with the file and its DataGeneration, the same things that
  // subsetRowIsCurrent later compares.
  const SubsetBuild b = rebuildSubsetRow(SubsetRowBuiltFor, f, DataGeneration[f], CrossChanSelectionArray, channels,
                                         nCases[f], row);
  afterBuild(b);
  upvip();
  rt::setCursor(rt::Cursor::Arrow);
}

// Gives no result when there is no data, when no row was ever built (slot below 0), when the row
// is already current for this file and generation, or when the cache row is missing.
std::optional<SubsetBuild> RefreshSubsetForFileInUse() {
  if (!fileInUseHasData() || SubsetRowBuiltFor.slot < 0) return std::nullopt;
  const int f = TheFileInUse;
  if (subsetRowIsCurrent(SubsetRowBuiltFor, f, DataGeneration[f])) return std::nullopt;
  const std::span<float> row = subsetRow();
  if (row.empty()) return std::nullopt;
  const auto channels = channelsOf(f);
  const auto b = refreshSubsetRow(SubsetRowBuiltFor, f, DataGeneration[f], CrossChanSelectionArray, channels,
                                  nCases[f], row);
  // The no-valid-cases warning only fires while the subset is in use, so a refresh in the
  // background stays silent otherwise.
  if (b && UseCrossChanIndex) afterBuild(*b);
  return b;
}

int32_t SubsetCountOfFileInUse() {
  RefreshSubsetForFileInUse();
  const int f = TheFileInUse;
  if (!fileInUseHasData() || !subsetRowIsCurrent(SubsetRowBuiltFor, f, DataGeneration[f])) return 0;
  const std::span<float> row = subsetRow();
  // The count of the subset is kept in element 0 of the row, ahead of case 1.
  return row.empty() ? 0 : int32_t(row[0]);
}

CaseFilters PrepareCaseFilters(bool honourSubset, bool honourInterpolation) {
  CaseFilters filters;
  if (!fileInUseHasData()) return filters;
  const int f = TheFileInUse;
  const size_t cases = size_t(nCases[f]) + 1;
  // UseCrossChanIndex is tested again after each step, because a refresh or a build that finds no
  // valid cases, or a missing cache row, switches the subset off.
  if (honourSubset && UseCrossChanIndex) {
    RefreshSubsetForFileInUse();
    // Flags made for other data are never used: a subset that was never built for this file
    // is built now.
    if (UseCrossChanIndex && !subsetRowIsCurrent(SubsetRowBuiltFor, f, DataGeneration[f])) CrossChanIndex();
    const std::span<float> row = subsetRow();
    if (UseCrossChanIndex && !row.empty()) {
      filters.useSubset = true;
      filters.subset = row.first(cases);
    }
  }
  // The spans pair each 200 with the next 199 in the table, so the table goes in case order first.
  if (honourInterpolation && AvoidInterpolation) SortMARKERS();
  // If MakeInterpolationRecord fails, the interpolation filter stays off and no notice is shown.
  if (honourInterpolation && AvoidInterpolation && MakeInterpolationRecord()) {
    filters.avoidInterpolation = true;
    filters.interpolated = std::span<const float>(BackupCacheRow(kInterpolationRow), cases);
    DataFilterNotice("interpolated data are ignored");
  }
  return filters;
}

}  // namespace qv
