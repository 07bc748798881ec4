#pragma once
// The words of a script step that its operation reads as whole numbers (channels, units, codes,
// counts), with the whole numbers each may be. A script file is checked against them when it is
// loaded, and a replayed step whose word is none of them is refused as damaged: a float beyond
// the integer it becomes has no such integer.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace qv {

struct WholeWordRule {
  int code = 0;  // the operation code of the step
  int word = 0;  // the word of the step
  int32_t lo = 0, hi = 0;
  // When not empty, the only values of lo..hi the word may hold (a unit's button numbers).
  std::span<const int32_t> only;
  // The word is read only from a step whose word 2 is above 0: a fit's step, written when the
  // fit has run (a step of word 2 = 0 opens the fit's window as from the menu).
  bool onlyWhenRun = false;
};

// The rules of the steps of operation `code` (none when it reads no word as a whole number).
std::vector<WholeWordRule> wholeWordRules(int code);
// The rule of word `word` of operation `code`, when that word is read as a whole number.
std::optional<WholeWordRule> wholeWordRule(int code, int word);
// A rule of lo..hi alone, for a word read where no table names it.
WholeWordRule wholeWordRange(int word, int32_t lo, int32_t hi);

// The rule applies to the step of these words (see onlyWhenRun).
bool wholeWordRead(const WholeWordRule& rule, const float* words);

// A step word read as a 16-bit setting, channel or code: `v` truncated, or `none` when it is no
// number or beyond 16 bits (no channel, unit or code is then that value).
int16_t shortWord(float v, int16_t none = -32768);

// `v` truncated, when the rule allows it; nothing otherwise (a NaN, an infinity, a number
// beyond lo..hi or not one of `only`).
std::optional<int32_t> wholeWordValue(const WholeWordRule& rule, float v);
// What is wrong with `v`, after the word's name: "is 3E+09, not a whole number from 0 to 3",
// "is not a number", "is 70, not one of 65, 66, 67 or 228".
std::string wholeWordProblem(const WholeWordRule& rule, float v);

}  // namespace qv
