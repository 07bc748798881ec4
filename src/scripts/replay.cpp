// Replaying the script on the file just opened, and on each file its steps open after it.
#include "core/command_table.h"
#include "plot/menu_rules.h"
#include "core/menus.h"
#include "core/colors.h"
#include "core/event_state.h"
#include "core/filetable.h"
#include "core/prefs.h"
#include "core/script_recorder.h"
#include "core/script_state.h"
#include "core/sounds.h"
#include "core/warning.h"
#include "datafiles/datafiles.h"
#include "datafiles/open_road.h"
#include "plot/draw_support.h"
#include "plot/plot.h"
#include "runtime/numtext.h"
#include "runtime/windows.h"
#include "scripts/commands.h"
#include "scripts/replay_binding.h"
#include "scripts/replay_texts.h"
#include "scripts/replay_walk.h"
#include "scripts/replay_words.h"

namespace qv {

namespace {

constexpr int kPauseButton = 135;
constexpr int16_t kModeAllFiles = 1, kModeFirstManual = 0, kModeOneFile = 100;
const int kOpenFileStep = stepOf(Cmd::Open);

bool gReplaying = false;

int plotWindow() { return 1000 + TheFileInUse; }
bool plotShown() { return slotIsOpen(TheFileInUse) && rt::windowExists(plotWindow()); }

class PlotHost : public ReplayHost {
 public:
  // The file is the `ordinal`-th of the run, of `total` when the run knows how many (0 when not).
  PlotHost(int ordinal, int total) : ordinal_(ordinal), total_(total) {}
  std::string lostFile() override { return bound_.lost(); }
  void rebind() override {
    bound_ = BoundFile::inUse();
    ++ordinal_;
  }
  const std::string& fileName() const { return bound_.name; }
  int ordinal() const { return ordinal_; }
  void showStep(int16_t step) override {
    if (!plotShown()) return;
    rt::setOutputWindow(plotWindow());
    plot::staticField(53, replayProgressText(step, ordinal_, total_, bound_.name), {358, 1, 635, 17}, RGBblack,
                      LightGray, 1, 11, 0);
  }
  bool blockSelected() override { return slotIsOpen(TheFileInUse) && FileSHORTS[TheFileInUse][kBlockStateWord] == 2; }
  int16_t channelCount() override { return slotIsOpen(TheFileInUse) ? nChannels[TheFileInUse] : 0; }
  void requestBlock() override { REQUEST_BLOCK(); }
  void pauseButton(int16_t next, int16_t step) override { SCRIPT_BUTTONS(next, step); }
  void waitForUser(bool waitForButton) override { SCRIPTLOOP(waitForButton ? 1 : 0); }
  void endBlockStep(bool clearBlock) override {
    if (clearBlock && slotIsOpen(TheFileInUse)) {
      FileSHORTS[TheFileInUse][kBlockStateWord] = 0;
      REFRESHBLOCK();
    }
    if (!plotShown()) return;
    rt::setOutputWindow(plotWindow());
    rt::backColor(plotBackColor);
    if (rt::controlExistsIn(plotWindow(), kPauseButton)) rt::removeControl(kPauseButton);
  }

 private:
  BoundFile bound_ = BoundFile::inUse();
  int ordinal_;
  int total_;
};

// The file's channels against the script's: the user may cancel the run on this file.
bool channelsAgreed() {
  if (ScriptRunOnce == kModeFirstManual || InitialNumberOfScriptOperationChannels == 0) return true;
  if (!slotIsOpen(TheFileInUse) || nChannels[TheFileInUse] == InitialNumberOfScriptOperationChannels) return true;
  return ScriptWarning() == 0;
}

bool scriptOpensFiles() {
  for (int s = 1; s <= kMostScriptSteps; ++s)
    if (stepWord(s, 1) == kOpenFileStep) return true;
  return false;
}

// Always said, even when the operation has shown its own message: that one names neither the
// step, nor the file, nor what becomes of the files after it.
void tellStop(const WalkResult& r, const std::string& file) {
  ReplayStop stop;
  stop.step = r.stoppedAt;
  stop.code = stepWord(r.stoppedAt, 1);
  stop.file = file;
  // The operation's own message has just given the reason.
  if (!r.told) stop.why = r.why;
  stop.stillArmed = RunScript == 1 && ScriptRunOnce != kModeOneFile;
  stop.chainEnds = scriptOpensFiles();
  Warn(kWarningWindow, "Script stopped: ", replayStopLines(stop));
}

// One file: the block cleared, the channel count checked, steps 1..40. True when the chain
// goes on to a file that a step opened; `ordinal` counts the files of the run.
bool runOnFileInUse(int& ordinal) {
  if (plotShown()) rt::bringWindowForward(plotWindow());
  if (slotIsOpen(TheFileInUse) && FileSHORTS[TheFileInUse][kBlockStateWord] != 0) CLEARBLOCK();
  if (!channelsAgreed()) RunScript = 0;
  PlotHost host(ordinal, ScriptRunOnce == kModeOneFile ? 1 : 0);
  const WalkResult r = walkSteps(host);
  ordinal = host.ordinal();
  if (r.stoppedAt) {
    if (!r.openedNothing) RunScript = 0;
    if (RunScript == 0) ScriptStopNote = replayStopNote(r.stoppedAt);
    tellStop(r, host.fileName());
  }
  if (ScriptRunOnce == kModeOneFile) RunScript = ScriptRunOnce = 0;
  return RunScript == 1 && r.fileOpened && Cancel_Open == 0 && r.stoppedAt == 0;
}

void epilogue(int16_t soundLevel, int16_t autoRepeat) {
  ScriptCOUNT = 0;
  ScriptRunOnce = kModeAllFiles;
  prefsArray[kPrefAutorepeat] = autoRepeat;
  FileJustLoaded = 0;
  downvip();
  rt::backColor(plotBackColor);
  DRAWTIMEDATE();
  offerMenus();
  for (Cmd c : {Cmd::RunScriptAllFiles, Cmd::RunScriptFirstManual, Cmd::RunScriptOneFile})
    FBMenu(c, RunScript && c == Cmd::RunScriptAllFiles ? 2 : 1);
  prefsArray[kPrefSoundLevel] = soundLevel;
}

}  // namespace

bool ScriptReplayRunning() { return gReplaying; }

void DOSCRIPT() {
  if (gReplaying) return;
  struct Running {
    Running() { gReplaying = true; }
    ~Running() { gReplaying = false; }
  } running;
  const int16_t soundLevel = prefsArray[kPrefSoundLevel], autoRepeat = prefsArray[kPrefAutorepeat];
  if (prefsArray[kPrefQuietScripts]) prefsArray[kPrefSoundLevel] = 0;
  // Each file a step opens is replayed in turn here: a loop, so that a long chain of files
  // does not nest one replay inside another.
  int ordinal = 1;
  while (runOnFileInUse(ordinal)) {
    FileJustLoaded = 0;
    // "1st Run Manual" asks on the first file only.
    ScriptRunOnce = kModeAllFiles;
  }
  epilogue(soundLevel, autoRepeat);
}

}  // namespace qv
