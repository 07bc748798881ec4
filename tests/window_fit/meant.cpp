#include "window_fit/meant.h"

namespace fit {

bool meantOverlap(int window, const qv::rt::ShownItem& a, const qv::rt::ShownItem& b) {
  (void)window, (void)a, (void)b;
  return false;
}

bool meantLarger(int window, const qv::rt::ShownItem& item) {
  using qv::rt::ShownKind;
  // The help pages, the block instructions (a help page too) and the comments strip.
  if (item.kind == ShownKind::TextView) return window == 1300 || window == 2002 || window == 3;
  return item.kind == ShownKind::Picture && window == 778;
}

}  // namespace fit
