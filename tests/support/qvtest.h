#pragma once
// Shared test set-up: the runtime on the offscreen platform, scripted input, and an exit
// hook that turns the program's exits into ProgramExit exceptions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/runtime.h"

namespace qvtest {

// Starts the runtime once (offscreen) and resets scripted input, handlers and windows.
void resetRuntime();

// Pushes event-file lines as scripted input.
void script(std::initializer_list<const char*> lines);

// The pieces of text drawn in `window` (a run of blanks parts them) since drawing began to be
// recorded (qv::rt::recordDrawing(true); resetRuntime stops it), each with its size in pixels.
struct DrawnText {
  std::string text;
  int size = 0;
};
std::vector<DrawnText> drawnTexts(int window);
bool drawnText(int window, const std::string& text);

// A fresh folder for the test's files.
std::string tempDir(const std::string& name);
// The file at `path` (or the one its links lead to) as one last written `seconds` ago (its
// modification time put back).
void lastWrittenAgo(const std::string& path, long seconds);

// A path in the folder of the test programs, where the build links each test folder's fixtures:
// no test object holds the checkout's own path, so a new checkout's test objects come from the
// compiler cache.
std::string besideTests(const std::string& relative);

// Runs the test that is running now again, alone, in a process of its own with `env` added to
// its environment ("NAME=value" each); its exit status (128 + the signal when one ended it).
int runThisTestAgain(const std::vector<std::string>& env);

// The library that gives a disk without locks (support/no_locks) to a process it is preloaded
// into: the environment of runThisTestAgain for a run where every flock under `folder` fails.
std::vector<std::string> withoutLocksUnder(const std::string& folder);
// This process runs with that library preloaded, and a flock under `folder` fails as it would
// on such a disk.
bool locksRefusedUnder(const std::string& folder);

// Runs f and returns the exit status it ended the program with, or -1 when it returned.
template <class F>
int exitStatusOf(F&& f) {
  try {
    f();
  } catch (const qv::rt::ProgramExit& e) {
    return e.status;
  }
  return -1;
}

}  // namespace qvtest
