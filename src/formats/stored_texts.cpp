/*
 * Collects, for a save, the labels of the chosen channels that rt::macRomanHolds rejects, each
 * shown beside its rt::storedForm, and flags the comment and notes the same way, then turns both
 * into notice lines.
 */
#include "formats/stored_texts.h"

#include "runtime/macroman.h"
#include "runtime/utf8.h"

namespace qv {

std::vector<std::string> plainFormNotice(const FileMeta& meta, std::span<const int16_t> channels) {
  std::vector<std::string> labels;
  for (int16_t c : channels) {
    // Channel numbers outside 1 to kMaxChannels are skipped, and the number itself indexes
    // meta.labels.
    if (c < 1 || c > kMaxChannels) continue;
    const std::string t = rt::trimRight(meta.labels[size_t(c)]);
    if (!rt::macRomanHolds(t)) labels.push_back("\u201C" + t + "\u201D as \u201C" + rt::storedForm(t) + "\u201D");
  }
  // A comment or a note may be long: it is named, not shown.
  bool texts = !rt::macRomanHolds(meta.comment);
  for (const OnlineNote& n : meta.notes) texts = texts || !rt::macRomanHolds(n.text);
  if (labels.empty() && !texts) return {};
  std::vector<std::string> lines{"Characters this format cannot hold were written in their plain forms:"};
  for (size_t k = 0; k < labels.size() && k < 3; ++k) lines.push_back(labels[k]);
  // Five such labels give three shown lines, then "and in 2 more labels."
  if (labels.size() > 3) lines.push_back("and in " + std::to_string(labels.size() - 3) + " more labels.");
  if (texts) lines.push_back(labels.empty() ? "in the comment or the notes." : "in the comment or the notes too.");
  return lines;
}

}  // namespace qv
