#include "transforms/custom_table.h"

#include <utility>

#include "core/panel_places.h"
#include "core/destinations.h"
#include "core/sounds.h"
#include "core/warning.h"
#include "runtime/app.h"
#include "runtime/atomic_file.h"
#include "runtime/files.h"
#include "runtime/numtext.h"
#include "runtime/panels.h"
#include "runtime/utf8.h"
#include "transforms/custom_file.h"
#include "transforms/custom_list.h"
#include "transforms/transform_state.h"

namespace qv {

namespace {

constexpr const char* kPrompt = "File for custom transformations:";
constexpr size_t kMostCustomFileBytes = size_t(1) << 24;

// The list file as this instance last read or stored it: another instance may store it in the
// meantime, and what it stored is kept.
struct StoredList {
  std::vector<CustomRecord> records;
  rt::FileIdentity version;
};
StoredList gStored;

std::vector<CustomRecord> recordsInUse() {
  std::vector<CustomRecord> records;
  for (int k = 1; k <= NumberOfCustomTransforms; ++k) {
    if (CustomTransformsArray[size_t(k)][0] != 0) continue;
    records.push_back({CustomTransformsLabels[size_t(k)], CustomTransformsArray[size_t(k)]});
  }
  return records;
}

void commitRecords(const CustomFileContents& c) {
  NumberOfCustomTransforms = int16_t(c.records.size());
  for (size_t k = 0; k < c.records.size(); ++k) {
    CustomTransformsLabels[k + 1] = customName(c.records[k].name);
    auto& w = CustomTransformsArray[k + 1];
    const float mark = w[0];
    w = c.records[k].words;
    w[0] = mark;
  }
}

void reportTrouble(const std::string& path, const CustomFileContents& c) {
  std::vector<std::string> lines;
  if (c.tailBytes != 0) {
    bzot();
    lines.push_back("The file ends inside a record: its last" + rt::PSstrLong(int64_t(c.tailBytes)) +
                    " bytes are not a whole transform and were not read.");
  }
  for (const std::string& u : c.unusable) lines.push_back("Transform " + u + " It cannot be run.");
  if (c.recordsInFile > size_t(kMostCustomTransforms))
    lines.push_back("It holds" + rt::PSstrLong(int64_t(c.recordsInFile)) + " transforms; only the first" +
                    rt::PSstrLong(kMostCustomTransforms) + " were read.");
  if (lines.empty()) return;
  lines.insert(lines.begin(), "\"" + rt::fileNameOf(path) + "\":");
  Warn(kWarningWindow, "Custom transforms: ", lines);
}

// The list file as it is on the disk: its version and the transforms it holds (none when there
// is no file).
struct ListOnDisk {
  rt::FileIdentity version;
  CustomFileContents contents;
};

// Nothing when the file is there and cannot be read.
std::optional<ListOnDisk> readListFile(const std::string& path) {
  ListOnDisk list;
  if (!rt::fileExists(path)) return list;
  const auto bytes = rt::readWholeFile(path, kMostCustomFileBytes, &list.version);
  if (!bytes) return std::nullopt;
  list.contents = decodeCustomTransforms(*bytes, kMostCustomTransforms);
  return list;
}

// The list file holds transforms the list in use may not: one this program cannot read is never
// written over (the store is refused, with the reason), and one it read only in part (a damaged
// end, more transforms than the list holds) is kept aside first, and said. The file as read, to
// be stored over (none once kept aside); nothing when the list may not be stored at `path`.
std::optional<ListOnDisk> clearForStoring(const std::string& path) {
  const std::string name = "\"" + rt::fileNameOf(path) + "\"";
  const std::optional<ListOnDisk> list = readListFile(path);
  if (!list) {
    const std::string problem = rt::readProblem(path);
    Warn(kWarningWindow, "Custom transforms not stored: ",
         {name + " cannot be read" + (problem.empty() ? std::string(".") : ": " + problem + "."),
          "It may hold transforms the list in use does not have, so it is left as it is.",
          "Make it readable (it may belong to another user) and store again."});
    return std::nullopt;
  }
  const CustomFileContents& c = list->contents;
  if (c.tailBytes == 0 && c.recordsInFile <= size_t(kMostCustomTransforms)) return list;
  std::string error;
  const std::string aside = rt::keepAside(path, &error);
  if (aside.empty()) {
    Warn(kWarningWindow, "Custom transforms not stored: ",
         {name + " was read only in part, and could not be put aside: " + error + ".", "It is left as it is."});
    return std::nullopt;
  }
  Warn(kWarningWindow, "Custom transforms: ",
       {name + " was read only in part", "(a damaged end, or more transforms than the list holds).",
        "It is kept as \"" + rt::fileNameOf(aside) + "\";", "the list in use is stored in its place."});
  return ListOnDisk{};
}

}  // namespace

std::string customTransformsPath() { return rt::userDataDir() + "/VIVavavuReruderava.VUvuv"; }

std::string customName(const std::string& name) { return rt::fitChars(name, kCustomNameBytes); }

void LoadCustomTransformsArray(int16_t fromPanel, int16_t showButtons) {
  std::string path = customTransformsPath();
  if (fromPanel != 0) {
    const auto chosen = OpenPanelIn(kPrompt, {}, PanelFor::OwnKind);
    if (!chosen) return;
    path = *chosen;
  }
  std::optional<ListOnDisk> list = readListFile(path);
  if (!list) {
    Warn(kWarningWindow, "Custom transforms: ", {"\"" + rt::fileNameOf(path) + "\" could not be read.", "The transforms in use stay as they were."});
    return;
  }
  CustomFileContents c = std::move(list->contents);
  const rt::FileIdentity version = list->version;
  if (version.exists) {
    // A file none of whose records is a transform is some other file (a recording, a text):
    // it is refused, and the transforms in use stay.
    if (fromPanel != 0 && !c.records.empty() && c.unusable.size() == c.records.size()) {
      Warn(kWarningWindow, "Custom transforms: ",
           {"\"" + rt::fileNameOf(path) + "\" is not a file of custom transforms:",
            "none of its " + std::to_string(c.records.size()) + " records is a transform this program knows.",
            "The transforms in use stay as they were."});
      return;
    }
    reportTrouble(path, c);
  }
  if (fromPanel == 0) gStored = {c.records, version};
  commitRecords(c);
  if (showButtons != 0) ShowCustomTransforms(0);
}

namespace {

void refuseWriting(const std::string& path, const std::string& error) {
  Warn(kWarningWindow, "Custom transforms: ", {"\"" + rt::fileNameOf(path) + "\" could not be written: " + error,
                                               "A file already there is as it was."});
}

// The list in use, stored in the list file (`disk`, as read) with what another instance stored
// there since this one read it: added to, never written over. The list in use then shows it too.
bool storeKeepingOtherInstances(const std::string& path, ListOnDisk disk) {
  std::vector<CustomRecord> records = recordsInUse();
  // A few rounds: another instance may store again while this one writes.
  for (int round = 0; round < 5; ++round) {
    size_t added = 0, removed = 0;
    std::vector<CustomRecord> stored = records;
    if (disk.version.exists && disk.version != gStored.version) {
      stored = mergeCustomTransforms(gStored.records, disk.contents.records, records, &added, &removed);
      if (stored.size() > size_t(kMostCustomTransforms)) {
        Warn(kWarningWindow, "Custom transforms not stored: ",
             {"Another window of the program stored transforms in \"" + rt::fileNameOf(path) + "\" since this one read it;",
              "with them the list would hold more than" + rt::PSstrLong(kMostCustomTransforms) + " transforms.",
              "The file is left as it is. Delete some in \"Custom Transforms...\" and store again."});
        return false;
      }
    }
    const std::vector<uint8_t> bytes = encodeCustomTransforms(stored);
    rt::AtomicFileWriter out(path);
    out.expectTarget(disk.version);
    if (!out.failed() && out.write(bytes.data(), bytes.size()) && out.commit()) {
      gStored = {stored, out.committed()};
      if (added == 0 && removed == 0) return true;
      CustomFileContents c;
      c.records = stored;
      for (size_t k = 1; k <= stored.size(); ++k) CustomTransformsArray[k][0] = 0;
      commitRecords(c);
      std::vector<std::string> lines{"\"" + rt::fileNameOf(path) + "\" was stored by another window of the program",
                                     "since this one read it, and what it stored is kept:"};
      if (added > 0) lines.push_back(rt::PSstrLong(int64_t(added)) + " transform(s) it added follow this list's own.");
      if (removed > 0) lines.push_back(rt::PSstrLong(int64_t(removed)) + " transform(s) it deleted or changed are left out.");
      Warn(kWarningWindow, "Custom transforms: ", lines);
      return true;
    }
    if (!out.changedOnDisk()) {
      refuseWriting(path, out.error());
      return false;
    }
    std::optional<ListOnDisk> again = readListFile(path);
    if (!again) {
      refuseWriting(path, "it changed since it was read, and could not be read again");
      return false;
    }
    disk = std::move(*again);
  }
  refuseWriting(path, "another window of the program keeps storing it");
  return false;
}

}  // namespace

bool SAVECustomTransformsArray(int16_t toPanel) {
  if (toPanel == 0) {
    const std::string path = customTransformsPath();
    rt::makeFolders(rt::userDataDir());
    std::optional<ListOnDisk> disk = clearForStoring(path);
    return disk && storeKeepingOtherInstances(path, std::move(*disk));
  }
  const auto chosen = ChooseFileToWrite(kPrompt, "CustomTransforms.VUvuv", PanelFor::OwnKind);
  if (!chosen) return true;
  std::string error;
  if (rt::writeFileAtomic(*chosen, encodeCustomTransforms(recordsInUse()), &error)) return true;
  refuseWriting(*chosen, error);
  return false;
}

int16_t addCustomTransform(const std::string& name, const std::array<float, 21>& words) {
  if (NumberOfCustomTransforms >= kMostCustomTransforms) {
    Warn(kWarningWindow, "Custom transforms: ", {"There are" + rt::PSstrLong(kMostCustomTransforms) +
                                                     " custom transforms already, the most the list holds.",
                                                 "Delete one in \"Custom Transforms...\" to make room.",
                                                 "This transform was not saved."});
    return 0;
  }
  const int16_t n = ++NumberOfCustomTransforms;
  CustomTransformsLabels[size_t(n)] = customName(name);
  CustomTransformsArray[size_t(n)] = words;
  CustomTransformsArray[size_t(n)][0] = 0;
  return n;
}

}  // namespace qv
