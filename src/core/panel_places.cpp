/*
 * Remembers, for this run only, the folder of the last path the person chose in each kind of
 * panel, and opens the runtime's open and save panels there. PanelFolder looks up that remembered
 * folder first, then falls back to the folder of the recording in use, then to an empty string.
 * OpenPanelIn and SavePanelIn pass that folder to the runtime panel. They then pass the chosen
 * path to RememberPanelChoice, so the next panel of the same key starts where the last one ended.
 */
#include "core/panel_places.h"

#include <map>
#include <utility>

#include "core/filetable.h"
#include "runtime/files.h"
#include "runtime/panels.h"

namespace qv {

namespace {

// The folders chosen in this run: by kind, and for the files of a recording by kind and recording.
std::map<std::pair<std::string, std::string>, std::string> gChosen;

// Gives the path held for the file slot in use, or an empty string when TheFileInUse is outside
// 0..kSlots-1, for example -1.
std::string recordingInUse() {
  const int f = TheFileInUse;
  return f >= 0 && f < kSlots ? CFURLarrayMain[f] : std::string();
}

// OwnKind keys have an empty recording part, so one choice serves every recording; Recording keys
// are split by recording, so a folder chosen for one recording's results does not move another's.
std::pair<std::string, std::string> keyOf(std::string_view kind, PanelFor of) {
  return {std::string(kind), of == PanelFor::Recording ? recordingInUse() : std::string()};
}

std::string kindOr(std::string_view kind, std::string_view prompt) { return std::string(kind.empty() ? prompt : kind); }

}  // namespace

std::string PanelFolder(std::string_view kind, PanelFor of) {
  // A remembered choice wins over the recording's folder.
  if (const auto it = gChosen.find(keyOf(kind, of)); it != gChosen.end()) return it->second;
  const std::string recording = recordingInUse();
  return recording.empty() ? std::string() : rt::folderOf(recording);
}

void RememberPanelChoice(std::string_view kind, PanelFor of, const std::string& path) {
  // A path without '/' has no folder part, so nothing is stored and any earlier choice stays.
  if (path.find('/') == std::string::npos) return;
  gChosen[keyOf(kind, of)] = rt::folderOf(path);
}

std::optional<std::string> OpenPanelIn(std::string_view prompt, const std::vector<std::string>& extensions,
                                       PanelFor of, std::string_view kind) {
  const std::string k = kindOr(kind, prompt);
  std::optional<std::string> path = rt::OSpanelOpen(prompt, extensions, PanelFolder(k, of));
  // A cancelled panel (no value) or an empty path leaves the remembered folder unchanged.
  if (path && !path->empty()) RememberPanelChoice(k, of, *path);
  return path;
}

std::optional<std::string> SavePanelIn(std::string_view prompt, std::string_view name, PanelFor of,
                                       std::string_view kind) {
  const std::string k = kindOr(kind, prompt);
  const std::string folder = PanelFolder(k, of);
  // With no folder, the panel is offered the bare name.
  const std::string proposed = folder.empty() ? std::string(name) : rt::pathInFolder(folder, std::string(name));
  std::optional<std::string> path = rt::OSpanelSave(prompt, proposed);
  if (path && !path->empty()) RememberPanelChoice(k, of, *path);
  return path;
}

}  // namespace qv
