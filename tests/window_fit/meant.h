#pragma once
// What is meant to lie on something else in a window: a frame round its fields, a picture
// behind its labels.
#include "runtime/window_fit.h"

namespace fit {

bool meantOverlap(int window, const qv::rt::ShownItem& a, const qv::rt::ShownItem& b);
// What is larger than its room by design: the views of long texts, read by scrolling them; the
// world map, which runs on past its window's right edge (the far west again).
bool meantLarger(int window, const qv::rt::ShownItem& item);

}  // namespace fit
