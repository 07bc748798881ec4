/*
 * Windowless helpers of the open road: apart from holding TypeOfFile, each reads only its
 * arguments and constants, so slot choice, block width, offered items and the loading window's
 * text can be checked without windows.
 */
#include "core/open_rules.h"

#include "core/filetable.h"
#include "runtime/numtext.h"

namespace qv {

int16_t TypeOfFile = 0;

int lowestFreeSlot(std::span<const bool> inUse) {
  for (size_t s = 0; s < inUse.size(); ++s)
    if (!inUse[s]) return int(s);
  return -1;
}

int32_t automaticBlockPixels(int32_t abunit, int32_t xstep, int32_t screenWidth, int32_t cases) {
  // Products are taken in 64 bits before narrowing. Example: abunit 10, screenWidth 800, cases
  // 4000 gives 10*800/4000 = 2 pixels.
  if (cases <= 0 || cases <= screenWidth) return int32_t(int64_t(xstep) * abunit);
  return int32_t(int64_t(abunit) * screenWidth / cases);
}

bool screenSegmentsOffered(int32_t cases, int32_t screenWidth) {
  if (screenWidth <= 0 || cases <= screenWidth) return false;
  // Since cases exceeds screenWidth, the divisor is at least 1. Example: 800 px and 10000 cases
  // gives 800/12 = 66, not offered; 500000 cases gives 800/625 = 1, offered.
  return screenWidth / (cases / screenWidth) < 5;
}

bool appendAllowed(int32_t cases) {
  constexpr uint32_t kLastAllowed = 6099899;
  // Unsigned subtraction turns 0 and negative counts into huge values, so one compare covers 1
  // through 6,099,899.
  return uint32_t(cases) - 1u < kLastAllowed;
}

int documentsRoom(int openFiles) { return openFiles >= kMaxOpenFiles ? 0 : kMaxOpenFiles - openFiles; }

LoadingWindowEdges loadingWindowEdges(bool plotWindowExists, int plotWindowLeft) {
  const int offset = plotWindowExists ? plotWindowLeft : 100;
  return {54 + offset, 435 + offset};
}

std::string markersPresentLine(int count) {
  return "  A total of" + rt::PSstrLong(count) + " markers are present.";
}

std::string notesPresentLine(int count) {
  return "  Contains" + rt::PSstrLong(count) + " 'real-time' note(s).";
}

std::string markersDroppedLine(int count) {
  return std::to_string(count) + " marker(s) outside the file's cases were left out.";
}

}  // namespace qv
