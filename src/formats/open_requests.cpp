/*
 * Maps each open request type to a row of kRequests and turns a row into an open panel's prompt
 * and extension list. openRequestOf finds a row by a linear search on its type. openPanelFor falls
 * back to the any-file row, and panelOf gathers each offered format's extensions in order.
 */
#include "formats/open_requests.h"

#include "core/open_rules.h"

namespace qv {

namespace {

constexpr FormatId kOwnFiles[] = {FormatId::OwnBinary, FormatId::OwnText};
constexpr FormatId kSableOrOwnBinary[] = {FormatId::Sable, FormatId::OwnBinary};

const OpenRequest kRequests[] = {
    {.type = kOpenOwnFile,
     .prompt = "Kestrix-format file (with .extension) to open:",
     .offered = kOwnFiles,
     .chooserButton = 1,
     .chooserLabel = "Kestrix Only"},
    {.type = kOpenSableOrOwnBinary,
     .prompt = "Sable or Kestrix binary file (with .extension) to open:",
     .offered = kSableOrOwnBinary,
     .labelWarning = true,
     .chooserButton = 4,
     .chooserLabel = "Sable or Kestrix Binary"},
    {.type = kOpenAnyFile,
     .prompt = "Sable or Kestrix-format file to open:",
     .chooserButton = 6,
     .chooserLabel = "Any Sable or Kestrix File"},
    // A text to import: no prompt of the program's (the desktop's own title for choosing a
    // file), and any file, as text comes under many names.
    {.type = kOpenImportText, .importsText = true, .chooserButton = 3, .chooserLabel = ".csv; Text"},
};

// An empty offered span leaves extensions empty, which the panel takes as any file. The import row
// has neither a prompt nor formats.
OpenPanelRequest panelOf(const OpenRequest& r) {
  OpenPanelRequest panel{std::string(r.prompt), {}};
  for (FormatId id : r.offered)
    for (std::string_view e : fileFormat(id).extensions) panel.extensions.emplace_back(e);
  return panel;
}

}  // namespace

std::span<const OpenRequest> openRequests() { return kRequests; }

const OpenRequest* openRequestOf(int type) {
  for (const OpenRequest& r : kRequests)
    if (r.type == type) return &r;
  return nullptr;
}

OpenPanelRequest openPanelFor(int16_t typeOfFile) {
  if (const OpenRequest* r = openRequestOf(typeOfFile)) return panelOf(*r);
  // The any-file row is in kRequests, so this lookup finds a row.
  return panelOf(*openRequestOf(kOpenAnyFile));
}

}  // namespace qv
