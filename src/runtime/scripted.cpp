/*
 * Holds scripted input as one global queue of parsed records, filled from single lines, ready
 * records or a whole event file, and emptied front first by the runtime's pumps and by panels
 * taking answers. Each record taken rearms a count of empty passes that the waiting pump uses up
 * before it sees the next record.
 */
#include "runtime/scripted.h"

#include <deque>
#include <fstream>

#include "runtime/app.h"

namespace qv::rt::script {
namespace {

std::deque<ScriptRecord> gRecords;
bool gActive = false;
// Numbers records added through pushLine in order; records from loadFile carry their file line
// instead.
int gLine = 0;
int gEmptyPasses = 0, gEmptyLeft = 0;

}  // namespace

bool active() { return gActive; }
void setActive(bool on) { gActive = on; }

bool pushLine(std::string_view line) {
  bool ok = true;
  auto r = parseScriptLine(line, ok);
  if (!ok) return false;
  if (r) {
    r->line = ++gLine;
    gRecords.push_back(*r);
  }
  gActive = true;
  return true;
}

void push(const ScriptRecord& r) {
  gRecords.push_back(r);
  gActive = true;
}

int loadFile(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read " + path;
    return -1;
  }
  std::string line;
  int n = 0;
  // Records gather here first, so a malformed line leaves the queue unchanged.
  std::deque<ScriptRecord> loaded;
  while (std::getline(in, line)) {
    ++n;
    bool ok = true;
    auto r = parseScriptLine(line, ok);
    if (!ok) {
      // The bad line's 1-based number is returned, with its text in `error`.
      error = line;
      return n;
    }
    if (r) {
      r->line = n;
      loaded.push_back(*r);
    }
  }
  for (auto& r : loaded) gRecords.push_back(std::move(r));
  return 0;
}

size_t pendingCount() { return gRecords.size(); }

void clear() {
  gRecords.clear();
  gLine = 0;
  gEmptyPasses = gEmptyLeft = 0;
}

void setEmptyPasses(int passes) { gEmptyPasses = passes > 0 ? passes : 0; }

// With passes set to 2, each pop lets the next two calls return true and the third false.
bool takeEmptyPass() {
  if (gEmptyLeft <= 0) return false;
  --gEmptyLeft;
  return true;
}

const ScriptRecord* peek() { return gRecords.empty() ? nullptr : &gRecords.front(); }

ScriptRecord pop() {
  ScriptRecord r = std::move(gRecords.front());
  gRecords.pop_front();
  gEmptyLeft = gEmptyPasses;
  return r;
}

void fail(const std::string& message) {
  reportFatal(message);
  exitProgram(3);
}

static std::string describe(const ScriptRecord& r) {
  return "\"" + r.source + "\"" + (r.line ? " (line " + std::to_string(r.line) + ")" : "");
}

// The front record must exist and match `kind`; otherwise `fail` gets a message naming the
// expected kind and what was found.
ScriptRecord takeAnswer(RecordKind kind) {
  if (gRecords.empty())
    fail(std::string("scripted input ran out: expected an \"") + recordKindName(kind) + "\" record");
  if (gRecords.front().kind != kind)
    fail(std::string("expected an \"") + recordKindName(kind) + "\" record, found " + describe(gRecords.front()));
  return pop();
}

std::string describeRecord(const ScriptRecord& r) { return describe(r); }

}  // namespace qv::rt::script
