// The records of the instances' lists: written one at a time, read back whole or not at all.
#include <algorithm>
#include <charconv>

#include "runtime/instance_lists.h"

namespace qv::rt {

namespace {

constexpr char kInstance = 'H', kFolder = 'F', kSetBegins = 'R', kRecording = 'O', kResultsFile = 'U', kSetEnds = 'E',
               kWriting = 'N', kTold = 'T';

// A number at `at` followed by a blank; the place after the blank, or nothing.
template <class N>
std::optional<size_t> numberAt(const std::string& text, size_t at, N& n) {
  const char* end = text.data() + text.size();
  auto [next, error] = std::from_chars(text.data() + at, end, n);
  if (error != std::errc() || next == end || *next != ' ') return std::nullopt;
  return size_t(next - text.data()) + 1;
}

std::optional<OpenRecording> recordingOf(const std::string& text) {
  OpenRecording r;
  const auto afterDevice = numberAt(text, 0, r.identity.device);
  const auto afterInode = afterDevice ? numberAt(text, *afterDevice, r.identity.inode) : std::nullopt;
  if (!afterInode) return std::nullopt;
  r.identity.exists = r.identity.inode != 0;
  r.path = text.substr(*afterInode);
  return r;
}

std::optional<WritingNote> writingOf(const std::string& text) {
  WritingNote n;
  size_t copyLength = 0;
  auto at = numberAt(text, 0, n.size);
  if (at) at = numberAt(text, *at, n.sum);
  if (at) at = numberAt(text, *at, copyLength);
  if (!at || copyLength > text.size() - *at) return std::nullopt;
  n.copy = text.substr(*at, copyLength);
  n.file = text.substr(*at + copyLength);
  return n;
}

// The earliest version's list: one folder a line.
ListContents readLines(const std::string& bytes) {
  ListContents c;
  for (size_t at = 0; at < bytes.size();) {
    size_t end = bytes.find('\n', at);
    if (end == std::string::npos) end = bytes.size();
    if (end > at) c.folders.push_back(bytes.substr(at, end - at));
    at = end + 1;
  }
  return c;
}

}  // namespace

std::string listRecord(char kind, const std::string& text) {
  return std::string(1, kind) + std::to_string(text.size()) + ":" + text + "\n";
}

std::string instanceRecord(const InstanceIdentity& id) { return listRecord(kInstance, identityText(id)); }

std::string folderRecord(const std::string& folder) { return listRecord(kFolder, folder); }

std::string setRecords(const std::vector<OpenRecording>& recordings, const std::vector<std::string>& resultsFiles) {
  std::string records = listRecord(kSetBegins, "");
  for (const OpenRecording& r : recordings)
    records += listRecord(kRecording, std::to_string(r.identity.device) + " " + std::to_string(r.identity.inode) + " " + r.path);
  for (const std::string& path : resultsFiles) records += listRecord(kResultsFile, path);
  return records + listRecord(kSetEnds, "");
}

std::string writingRecord(const WritingNote& note) {
  return listRecord(kWriting, std::to_string(note.size) + " " + std::to_string(note.sum) + " " +
                                  std::to_string(note.copy.size()) + " " + note.copy + note.file);
}

std::string toldRecord(const std::string& copy) { return listRecord(kTold, copy); }

ListContents readListContents(const std::string& bytes) {
  if (!bytes.empty() && bytes.front() == '/') return readLines(bytes);
  ListContents c;
  std::vector<OpenRecording> set;
  std::vector<std::string> results;
  bool inSet = false;
  for (size_t at = 0; at < bytes.size();) {
    const char kind = bytes[at];
    const size_t colon = bytes.find(':', at + 1);
    if (colon == std::string::npos || colon == at + 1 || colon - at > 12) break;
    size_t length = 0;
    for (size_t k = at + 1; k < colon; ++k) {
      if (bytes[k] < '0' || bytes[k] > '9') return c;
      length = length * 10 + size_t(bytes[k] - '0');
    }
    // Cut short: the rest was being written when its instance ended.
    if (length > bytes.size() - colon - 1 || colon + 1 + length >= bytes.size() || bytes[colon + 1 + length] != '\n')
      break;
    const std::string text = bytes.substr(colon + 1, length);
    at = colon + 2 + length;
    if (kind == kInstance) {
      if (!c.instance) c.instance = identityFromText(text);
    } else if (kind == kFolder) {
      if (std::find(c.folders.begin(), c.folders.end(), text) == c.folders.end()) c.folders.push_back(text);
    } else if (kind == kSetBegins) {
      set.clear();
      results.clear();
      inSet = true;
    } else if (kind == kRecording && inSet) {
      if (auto r = recordingOf(text)) set.push_back(std::move(*r));
    } else if (kind == kResultsFile && inSet) {
      results.push_back(text);
    } else if (kind == kSetEnds && inSet) {
      c.recordings = set;
      c.resultsFiles = results;
      inSet = false;
    } else if (kind == kWriting) {
      if (auto n = writingOf(text)) c.writings.push_back(std::move(*n));
    } else if (kind == kTold) {
      c.told.push_back(text);
    }
  }
  return c;
}

}  // namespace qv::rt
