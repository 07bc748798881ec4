#pragma once
// The requests of the open road, one row each: what the file-type chooser and the menus ask
// for (TypeOfFile going in, the number a script's open step stores), what the open panel
// offers for it, and what follows the load.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "formats/format_table.h"

namespace qv {

struct OpenRequest {
  int16_t type = 0;
  std::string_view prompt{};          // the open panel's ("": the desktop's own title)
  std::span<const FormatId> offered{};  // the formats whose extensions the panel offers; none: any file
  bool importsText = false;           // read through the import window, then its data window
  bool labelWarning = false;          // a Sable file without labels is warned of once it is open
  int16_t chooserButton = 0;          // its button in the file-type chooser
  std::string_view chooserLabel{};
};

// Every request, in the order the chooser offers them.
std::span<const OpenRequest> openRequests();
// The request `type` names; none when it names no request (a type that opens nothing).
const OpenRequest* openRequestOf(int type);
// The requests the open road loads a file for. The rest open nothing and record no step.
inline bool isOpeningType(int type) { return openRequestOf(type) != nullptr; }

struct OpenPanelRequest {
  std::string prompt;
  std::vector<std::string> extensions;  // without dots; empty: any file
};

// The panel for a request (TypeOfFile on entry): the request's own; any file for anything else.
OpenPanelRequest openPanelFor(int16_t typeOfFile);

}  // namespace qv
