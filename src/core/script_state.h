#pragma once
// State of script recording and replay that the rest of the program reads.
#include <cstdint>
#include <initializer_list>
#include <string>

namespace qv {

// Non-zero while a script is armed or replayed (the named sounds are silent then).
extern int16_t RunScript;
extern int16_t RecordSCRIPT;
extern int16_t ScriptCOUNT;
extern int16_t ScriptRunOnce;
extern int16_t autoscript;
extern int16_t FileJustLoaded;
// Records 0..51 of 28 words; steps are records 1..40 (word 0 the pause flag, word 1 the
// operation code, 0 an empty step); records 0 and 41..51 hold no step but are kept.
constexpr int kScriptRecords = 52;
constexpr int kScriptWords = 28;
extern float ScriptSequenceArray[kScriptRecords][kScriptWords];
// The label a transformation step gives its result channel, as its window kept it (record
// 1..40; "" for none: a step recorded before steps kept it labels its result as its source
// channel, as it always did). Cleared with its step.
extern std::string StepResultLabel[kScriptRecords];
// The one writer of a step's parameter words: word 2..27 of record 1..51. Any other place is
// no parameter word (word 28 would be the next record's pause flag) and is left alone.
void setStepWord(int step, int word, float value);
// The first of `words` of step `step` that is no number (NaN or infinite), 0 when every one is
// a number. A script file can hold any bit pattern, and the step editor any typed value.
int firstNonNumberWord(int step, std::initializer_list<int> words);
// The replayed step that an operation refused (0 none) and why: the replay stops there.
extern int16_t ScriptStepFailed;
extern std::string ScriptFailureText;
// What the plot header says after a replay stopped and left the script unarmed (" Script
// stopped at step 4; not armed"); "" once a script is armed or recorded again.
extern std::string ScriptStopNote;
// The user worked on the file in front (an analysis window, a change to its data): with no
// script armed it is no longer a file just loaded, and arming a script later does not replay
// the script over that work.
void FileWorkedOn();

}  // namespace qv
