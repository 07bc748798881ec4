/*
 * Reads and writes the preferences record. The user's copy lives in the user config folder and the
 * installed copy in the resource folder; setPreferencesPaths can replace either. GetSettings reads
 * the user file, else the installed one, or a file picked in a panel. readRecord checks the file
 * with unreadableBecause before applying it, and warns on failure or repaired values. SaveSettings
 * writes atomically, first moving an unreadable user file aside. ReloadStoredColors takes only the
 * colours from the file.
 */
#include "core/panel_places.h"
#include "core/prefs_file.h"

#include <string>
#include <vector>

#include "core/colors.h"
#include "core/destinations.h"
#include "core/prefs.h"
#include "core/prefs_labels.h"
#include "core/prefs_record.h"
#include "core/sounds.h"
#include "core/warning.h"
#include "runtime/app.h"
#include "runtime/events.h"
#include "runtime/files.h"
#include "runtime/panels.h"

namespace qv {

namespace {

constexpr const char* kPrefsFileName = "QVprefs.QVpr";

// An empty override means the default folder is used.
std::string gInstalledOverride, gUserOverride;

void prefsWarning(const std::string& heading, const std::vector<std::string>& lines) {
  WarningSpec w;
  w.title = "Preferences";
  w.heading = heading;
  w.lines = lines;
  ShowWarning(w);
}

// Why the record at `path` cannot be read as preferences: "" when it can (or there is none).
std::string unreadableBecause(const std::string& path, std::vector<uint8_t>* bytesOut = nullptr) {
  // A missing file counts as readable; callers test for existence themselves.
  if (!rt::fileExists(path)) return {};
  if (std::string problem = rt::readProblem(path); !problem.empty()) return "it cannot be read: " + problem;
  const uint64_t size = rt::fileSize(path);
  // For example, a 500-byte file gives "it has 500 bytes; ...".
  if (size != kPrefsRecordSize && size != kOldPrefsRecordSize)
    return "it has " + std::to_string(size) + " bytes; a preferences file has 412 (410 if older)";
  auto bytes = rt::readWholeFile(path, kPrefsRecordSize);
  if (!bytes) return "it cannot be read";
  if (IsForeignPreferencesRecord(*bytes)) return "most of its settings hold impossible values: it was not written as preferences";
  // The bytes are handed out only after every check has passed.
  if (bytesOut) *bytesOut = std::move(*bytes);
  return {};
}

void readRecord(const std::string& path, bool atStartUp) {
  if (!rt::fileExists(path)) {
    // For a missing file the error is cleared and nothing is warned; the settings stay as they
    // are.
    rt::setFileError(0);
    return;
  }
  const std::string name = rt::fileNameOf(path);
  std::vector<uint8_t> bytes;
  if (const std::string why = unreadableBecause(path, &bytes); !why.empty()) {
    rt::setFileError(0);
    // At start-up nothing was read before: the defaults are what the program runs with. The
    // file stays as it is until preferences are next stored, which keep it aside first.
    std::vector<std::string> lines{"\"" + name + "\" was not read: " + why + "."};
    if (atStartUp) {
      lines.push_back("The default settings are in force, colours included.");
      if (path == userPreferencesPath())
        lines.push_back("The file is left as it is; storing preferences keeps it aside under another name.");
    } else {
      lines.push_back("The settings in force are kept.");
    }
    // The heading follows the reason's prefix: read failures get "Preferences not read", while a
    // wrong size or foreign record gets "Not a preferences file".
    prefsWarning(why.rfind("it cannot be read", 0) == 0 ? "Preferences not read: " : "Not a preferences file: ", lines);
    return;
  }
  // r.fixed lists the settings reset to defaults; the warning gives their count and one line each.
  PrefsReadResult r = ApplyPreferencesRecord(bytes);
  if (!r.fixed.empty()) {
    std::vector<std::string> lines{std::to_string(r.fixed.size()) + " setting(s) in \"" + name +
                                   "\" held impossible values and were given their defaults:"};
    for (std::string& l : ResetPreferencesLines(r.fixed)) lines.push_back(std::move(l));
    prefsWarning("Damaged preferences: ", lines);
  }
}

}  // namespace

std::string installedPreferencesPath() {
  return gInstalledOverride.empty() ? rt::resourceDir() + "/" + kPrefsFileName : gInstalledOverride;
}

std::string userPreferencesPath() {
  return gUserOverride.empty() ? rt::userConfigDir() + "/" + kPrefsFileName : gUserOverride;
}

void setPreferencesPaths(const std::string& installed, const std::string& user) {
  gInstalledOverride = installed;
  gUserOverride = user;
}

int16_t GetSettings(int16_t chooser) {
  std::string path;
  // At start-up the user file is preferred over the installed one. With neither, it returns at
  // once and the defaults stay.
  if (chooser == 0) {
    if (rt::fileExists(userPreferencesPath())) path = userPreferencesPath();
    else if (rt::fileExists(installedPreferencesPath())) path = installedPreferencesPath();
    else return 0;
  } else {
    // A cancelled panel reads nothing.
    auto picked = OpenPanelIn("Preferences File:", {}, PanelFor::OwnKind, kPreferencesPanel);
    if (!picked) return 0;
    path = *picked;
  }
  readRecord(path, chooser == 0);
  // It returns 0 in every case.
  return 0;
}

void ReloadStoredColors() {
  std::string path;
  // Same search order as GetSettings.
  if (rt::fileExists(userPreferencesPath())) path = userPreferencesPath();
  else if (rt::fileExists(installedPreferencesPath())) path = installedPreferencesPath();
  StoredColors colors;
  if (!path.empty()) {
    auto bytes = rt::readWholeFile(path, kPrefsRecordSize);
    if (bytes && DecodeStoredColors(*bytes, colors)) {
      ApplyStoredColors(colors);
      return;
    }
    // A failed read or decode clears the error and falls through to the defaults.
    rt::setFileError(0);
  }
  // The overlay colours are set after the defaults, also when there is no file.
  DefaultColors();
  SetOverlayColors();
}

int16_t SaveSettings(int16_t chooser) {
  std::string path;
  if (chooser == 0) {
    path = userPreferencesPath();
    // The folder is made before the checks, so the first save can create the file.
    rt::makeFolders(rt::folderOf(path));
    // A record the program could not read is never written over: it goes aside, and is said.
    if (const std::string why = unreadableBecause(path); !why.empty()) {
      std::string error;
      const std::string aside = rt::keepAside(path, &error);
      // An empty result means keepAside failed: the unreadable file stays and nothing is written.
      if (aside.empty()) {
        prefsWarning("Preferences not saved: ", {"\"" + path + "\" was not read (" + why + ")",
                                                 "and could not be put aside: " + error + ". It is left as it is."});
        return 0;
      }
      prefsWarning("Preferences kept aside: ", {"\"" + rt::fileNameOf(path) + "\" was not read (" + why + ").",
                                                "It is kept as \"" + rt::fileNameOf(aside) + "\";",
                                                "the settings in force are stored in its place."});
    }
  } else {
    auto picked = ChooseFileToWrite("Save preferences file...", kPrefsFileName, PanelFor::OwnKind, kPreferencesPanel);
    if (!picked) return 0;
    path = *picked;
  }
  // Without spike defaults, threshold is set to 1.0 before the record is encoded.
  if (prefsArray[kPrefSpikeDefaults] == 0) threshold = 1.0f;
  std::string error;
  if (!rt::writeFileAtomic(path, EncodePreferences(), &error)) {
    prefsWarning("Preferences not saved: ", {"\"" + path + "\" could not be written.", error});
    return 0;
  }
  // Runs only after a successful write.
  wsst();
  return 0;
}

}  // namespace qv
