#include <algorithm>
#include <string>

#include "core/channel_selection.h"
#include "core/filetable.h"
#include "core/kit.h"
#include "core/popups.h"
#include "core/prefs.h"
#include "core/view_state.h"
#include "runtime/menus.h"
#include "runtime/numtext.h"
#include "runtime/utf8.h"
#include "runtime/windows.h"

namespace qv {

void BuildPopMenu(int16_t menu) {
  beginPopup(menu);
  const int f = TheFileInUse;
  if (f < 0 || f >= kSlots) return;
  const int n = std::min<int>(nChannels[f], kMaxChannels);
  for (int c = 1; c <= n; ++c) {
    // Entered as a placeholder first, then given its text: a label may hold ";".
    rt::menuSetItems(menu, c, "dummy");
    rt::menuSetItemText(menu, c, std::to_string(c) + "   " + rt::trimRight(RetrieveLabel(c)));
  }
}

namespace {
// What a popup button takes beside its item's text: its frame, margins and arrow.
constexpr int kPopupMargin = 48;
}  // namespace

namespace {
constexpr int kResultsCountField = 18;
}  // namespace

void MakeChannelSelectionsPopUp() {
  const int f = TheFileInUse;
  if (f < 0 || f >= kMaxOpenFiles || !rt::windowExists(1000 + f)) return;
  rt::setOutputWindow(1000 + f);
  if (rt::controlExists(kChannelPopup)) rt::removeControl(kChannelPopup);
  BuildPopMenu(kChannelPopup);
  const bool narrow = ScreenWidth < 996;
  const std::string title = (narrow ? "Chan" : "Channel") + rt::PSstrLong(ActiveChannel);
  // The popup shows the chosen item (the active channel's, or the first when none is active),
  // its number and label, beside its title: as wide as they need with the menu's arrow and
  // frame, up to the header line's last button (the overlay's, when it shows).
  SetTextStyle(KestrixFont, 12, 0);
  const std::string item =
      rt::menuItemText(kChannelPopup, ActiveChannel >= 1 && ActiveChannel <= nChannels[f] ? ActiveChannel : 1);
  int overlaid = 0;
  for (int c = 1; c <= nChannels[f] && c <= kMaxChannels; ++c) overlaid += overlayFlag(f, 1, c) != 0;
  const bool overlayButton = ScreenWidth >= 1031 && FileSHORTS[f][kViewModeWord] == 0 && overlaid >= 2;
  const int least = narrow ? 70 : 105, most = std::max(least, ScreenWidth - (overlayButton ? 985 : 885));
  const int width = std::clamp(rt::stringWidth(title) + 4 + rt::stringWidth(item) + kPopupMargin, least, most);
  rt::FBAppearanceButton(kChannelPopup, 1, ActiveChannel, kChannelPopup, 0, title,
                         {ScreenWidth - width, 0, ScreenWidth, 18}, rt::kControlPopupButton);
  // The data bar's count of saved results, left of it, ends where it begins.
  if (rt::controlExists(kResultsCountField)) {
    const rt::Rect r = rt::controlRect(kResultsCountField);
    if (r.right > ScreenWidth - width - 6) {
      if (ScreenWidth - width - 6 - r.left >= 60) rt::setControlRect(kResultsCountField, {r.left, r.top, ScreenWidth - width - 6, r.bottom});
      else rt::removeControl(kResultsCountField);
    }
  }
}

}  // namespace qv
