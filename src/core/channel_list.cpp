#include "core/channel_list.h"

#include <algorithm>
#include <string>

#include "core/channel_roles.h"
#include "core/colors.h"
#include "core/filetable.h"
#include "core/kit.h"
#include "core/view_state.h"
#include "runtime/numtext.h"
#include "runtime/utf8.h"
#include "runtime/windows.h"

namespace qv {

int16_t MainDataChannel = 0, SecondChannel = 0, FlowRateChannel = 0, yChan = 0;

namespace {

// Where the two panels differ.
struct Layout {
  int rowStep;     // pixels between rows
  int firstRow;    // top of the first radio button below the panel top
  int textBase;    // base line of row c is top + textBase + rowStep * c
  int noteBase;    // base line of the note below the panel top
  bool xSecond;    // second column numbered 40 + c (else n + c)
  bool plainHeading;
};

constexpr Layout kTranschan{18, 20, 15, 14, false, false};
constexpr Layout kTranschanX{19, 21, 15, 13, true, true};

int channelCount() {
  if (TheFileInUse < 0 || TheFileInUse >= kSlots) return 0;
  return std::clamp<int>(nChannels[TheFileInUse], 0, kMaxChannels);
}

void drawPanel(const Layout& L, std::string_view heading, std::string_view secondHeading, std::string_view note,
               int t, int mode, int x, int grey) {
  const int n = channelCount();
  // The box closes a few pixels below the last row.
  const int b = t + L.rowStep * n + L.firstRow + 3;
  const bool twoColumns = mode == 1 && (yChan == 1 || FlowRateChannel != 0);
  const auto second = [&](int c) { return L.xSecond ? 40 + c : n + c; };
  const int textColumn = twoColumns ? x + 85 : x + 50;
  // The labels' box reaches past the widest label; the window grows when it must to hold it.
  SetTextStyle(KestrixFont, 13, 0);
  int widest = 0;
  for (int c = 1; c <= n; ++c)
    widest = std::max(widest, rt::stringWidth(rt::PSstrLong(c) + ":  " + rt::trimRight(RetrieveLabel(c))));
  const int right = std::max(x + 314, textColumn + widest + 6);
  WidenWindowTo(right + 1);

  // The headings are centred over their columns, in a size that fits them there.
  const auto trimmed = [](std::string_view h) { return h.substr(std::min(h.size(), h.find_first_not_of(' '))); };
  if (grey) GrayBOX(1, int16_t(x + 2), int16_t(t + 2), int16_t(x + 40), int16_t(b));
  rt::foreColor(RGBblack);
  SetTextStyle(KestrixFont, 12, 0);
  if (L.plainHeading) {
    PrintAt(x + 3 + std::max(0, (37 - rt::stringWidth(trimmed(heading))) / 2), t + 14, trimmed(heading));
  } else {
    rt::FBEditField(1001, trimmed(channelListHeading(heading)), {x + 3, t + 3, x + 40, t + 18}, 7, 1);
    rt::setEditFont(1001, KestrixFont, 12, 0);
  }
  int noteColumn = x + 55;
  if (twoColumns) {
    if (grey) {
      GrayBOX(1, int16_t(x + 85), int16_t(t + 2), int16_t(right), int16_t(b));
      GrayBOX(1, int16_t(x + 43), int16_t(t + 2), int16_t(x + 81), int16_t(b));
    }
    // Centred between the column's line and the next one: the headings come with leading
    // spaces, and printed from the left their last letter ran into the channel names' line.
    SetTextStyle(KestrixFont, 12, 0);
    const std::string_view shown = trimmed(secondHeading);
    PrintAt(x + 43 + std::max(2, (38 - rt::stringWidth(shown)) / 2), t + 15, shown);
    noteColumn = x + 94;
  } else if (grey) {
    GrayBOX(1, int16_t(x + 45), int16_t(t + 2), int16_t(right), int16_t(b));
  }
  rt::foreColor(RGBblack);
  if (!note.empty()) {
    SetTextStyle(KestrixFont, 13, 0);
    PrintAt(noteColumn, t + L.noteBase, note);
  }
  // Rows of channels the file no longer has go.
  for (int c = n + 1; c <= kMaxChannels; ++c)
    for (int id : {c, second(c)})
      if (rt::controlExists(id) && rt::controlRect(id).left == x + 12 + (id == c ? 0 : 43)) rt::removeControl(id);
  for (int c = 1; c <= n; ++c) {
    const int y = t + L.firstRow + L.rowStep * (c - 1);
    rt::FBButton(c, 1, "", {x + 12, y, x + 28, y + 16}, 3);
    if (twoColumns) rt::FBButton(second(c), 1, "", {x + 55, y, x + 71, y + 16}, 3);
    else if (rt::controlExists(second(c))) rt::removeControl(second(c));
    SetTextStyle(KestrixFont, 13, 0);
    PrintAt(textColumn, t + L.textBase + L.rowStep * c, rt::PSstrLong(c) + ":  ");
    rt::drawString(rt::trimRight(RetrieveLabel(c)));
  }

  if (rt::controlExists(ActiveChannel)) rt::setButtonState(ActiveChannel, 1);
  if (mode == 1 && (yChan == 1 || FlowRateChannel > 0)) {
    if (MainDataChannel >= 1 && MainDataChannel <= n) rt::setButtonState(MainDataChannel, 2);
    const int s = L.xSecond ? 40 + SecondChannel : n + SecondChannel;
    if (SecondChannel >= 1 && yChan == 1 && rt::controlExists(s)) rt::setButtonState(s, 2);
  }
}

}  // namespace

std::string_view channelListHeading(std::string_view heading) {
  static constexpr std::pair<std::string_view, std::string_view> kGases[] = {
      {"  O2", "O\u2082"},   {" CO2", "CO\u2082"},   {" H2O", "H\u2082O"},  {"O2", "VO\u2082"},
      {"VCO2", "VCO\u2082"}, {"%O2", "%O\u2082"},    {"%CO2", "%CO\u2082"},
  };
  for (const auto& [plain, shown] : kGases)
    if (heading == plain) return shown;
  return heading;
}

void TRANSCHAN(std::string_view heading, std::string_view secondHeading, std::string_view note, int16_t top,
               int16_t mode, int16_t left, int16_t grey) {
  drawPanel(kTranschan, heading, secondHeading, note, top, mode, left, grey);
}

void TRANSCHANX(std::string_view heading, std::string_view secondHeading, std::string_view note, int16_t top,
                int16_t mode, int16_t left, int16_t grey) {
  drawPanel(kTranschanX, heading, secondHeading, note, top, mode, left, grey);
}

}  // namespace qv
