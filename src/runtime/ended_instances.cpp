// A start's clearing after the instances that ended: what their saves left in their folders, the
// saves into a file they left cut off, then their lists.
#include <algorithm>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

#include "runtime/content_sum.h"
#include "runtime/instance_lists.h"
#include "runtime/list_reading.h"
#include "runtime/save_leftovers.h"

namespace qv::rt {

namespace {

// What the file noted holds now against what that save was writing into it.
CutOffSave judged(const WritingNote& note) {
  CutOffSave s;
  s.file = note.file;
  s.copy = note.copy;
  s.sizeNoted = note.size;
  const std::optional<SizedSum> now = contentSumOfFile(note.file);
  if (!now) {
    s.sizeNow = fileSize(note.file);
    return s;
  }
  s.sizeNow = now->size;
  if (*now == SizedSum{note.size, note.sum}) s.ended = CutOffSave::Ended::Finished;
  else if (contentSumOfFile(note.copy) == now) s.ended = CutOffSave::Ended::NotBegun;
  else s.ended = CutOffSave::Ended::Cut;
  return s;
}

// The saves into a file the ended list's instance left cut off, not told before: those its
// notes name whose copy is still there; for an earlier version's list, which notes none, the
// copies left in its folders. Each told is marked in the list, for when it stays.
void gatherCutOff(OpenList& list, std::vector<CutOffSave>& cutOff, std::string& toldMarks) {
  const ListContents& c = list.contents();
  const auto told = [&](const std::string& copy) { return std::find(c.told.begin(), c.told.end(), copy) != c.told.end(); };
  for (const WritingNote& note : c.writings) {
    if (told(note.copy) || !fileExists(note.copy)) continue;
    cutOff.push_back(judged(note));
    toldMarks += toldRecord(note.copy);
  }
  if (c.instance) return;
  for (const std::string& folder : c.folders)
    for (const std::string& copy : leftoverBackups(folder)) {
      if (told(copy)) continue;
      CutOffSave s;
      s.file = fileOfBackup(copy);
      s.copy = copy;
      s.sizeNow = fileSize(s.file);
      cutOff.push_back(s);
      toldMarks += toldRecord(copy);
    }
}

}  // namespace

int cleanAfterEndedInstances(const std::string& folder, std::vector<CutOffSave>* cutOff) {
  int removed = 0;
  for (const std::string& name : listsIn(folder)) {
    const std::string path = pathInFolder(folder, name);
    OpenList list(path, true);
    // Held or named by an instance that may run: it may be saving in those folders now.
    if (!list.open() || list.judge(folder, true) != ListInstance::Ended) continue;
    bool young = false;
    for (const std::string& f : list.contents().folders) removed += removeLeftoverTemporaries(f, &young);
    std::string toldMarks;
    if (cutOff) gatherCutOff(list, *cutOff, toldMarks);
    // A temporary touched too lately to judge may be one another computer's save writes now, or
    // one a killed save had just made: its folder stays listed, and a later start looks again.
    if (!young) ::unlink(path.c_str());
    else if (!toldMarks.empty()) list.append(toldMarks);
  }
  return removed;
}

int cleanNotedSaveFolders(const std::string& listPath) {
  struct stat st {};
  if (::lstat(listPath.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return 0;
  OpenList list(listPath, false);
  if (!list.open()) return 0;
  int removed = 0;
  bool young = false;
  for (const std::string& f : list.contents().folders) removed += removeLeftoverTemporaries(f, &young);
  if (!young) std::remove(listPath.c_str());
  return removed;
}

}  // namespace qv::rt
