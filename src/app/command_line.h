#pragma once
// The command line: the files to open, and the questions a terminal asks before any window
// (--help, --version), answered on the terminal without a display.
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace qv {

struct CommandLine {
  // The program ends at once with this status (an answer given, or a usage error told).
  std::optional<int> exitStatus;
  // The files to open, in order ("--" ends the options: what follows is a file, whatever its name).
  std::vector<std::string> files;
};

// Reads the arguments after the program's name; --help and --version are answered on `out`,
// an unknown option is told on `err`.
CommandLine ReadCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace qv
