#pragma once
// Where the file panels open. A panel for a file of the recording in use (its copy, its results,
// an export of it) opens in that recording's folder, or where the person last put that kind of
// file of that recording; a panel for a file of a kind of its own (a script, the preferences, a
// table of species) opens where the person last chose one, else beside the recording in use. The
// folder the program was started from means nothing to a person and is never where a panel opens.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

enum class PanelFor { Recording, OwnKind };

// Kinds whose panels differ in their prompts: every open of a recording, scripts loaded and saved,
// preferences files read and written.
inline constexpr std::string_view kRecordingsPanel = "recordings", kScriptsPanel = "scripts",
                                  kPreferencesPanel = "preferences";

// The folder a panel of `kind` opens in ("" when there is no recording and no choice yet: the
// panel then opens in the home folder).
std::string PanelFolder(std::string_view kind, PanelFor of);
// The person chose `path` in a panel of `kind`: the next panel of that kind opens in its folder.
void RememberPanelChoice(std::string_view kind, PanelFor of, const std::string& path);

// The runtime's panels in that folder, remembering what was chosen. `kind` names the kind of file
// (the panel's prompt when empty).
std::optional<std::string> OpenPanelIn(std::string_view prompt, const std::vector<std::string>& extensions,
                                       PanelFor of, std::string_view kind = {});
std::optional<std::string> SavePanelIn(std::string_view prompt, std::string_view name, PanelFor of,
                                       std::string_view kind = {});

}  // namespace qv
