#include "core/script_state.h"

#include <cmath>

namespace qv {

int16_t RunScript = 0;
int16_t RecordSCRIPT = 0;
int16_t ScriptCOUNT = 0;
int16_t ScriptRunOnce = 0;
int16_t autoscript = 0;
int16_t FileJustLoaded = 0;
float ScriptSequenceArray[kScriptRecords][kScriptWords];
std::string StepResultLabel[kScriptRecords];
int16_t ScriptStepFailed = 0;
std::string ScriptFailureText;
std::string ScriptStopNote;

void FileWorkedOn() {
  if (!RunScript) FileJustLoaded = 0;
}

void setStepWord(int step, int word, float value) {
  if (step >= 1 && step < kScriptRecords && word >= 2 && word < kScriptWords) ScriptSequenceArray[step][word] = value;
}

int firstNonNumberWord(int step, std::initializer_list<int> words) {
  if (step < 0 || step >= kScriptRecords) return 0;
  for (int w : words)
    if (w >= 0 && w < kScriptWords && !std::isfinite(ScriptSequenceArray[step][w])) return w;
  return 0;
}

}  // namespace qv
