// Quorvelant: start-up brings the program to one open data file; the main loop then runs
// until Quit ends the process. File arguments are documents handed over by the desktop;
// --help and --version are answered on the terminal before any window.
#include <iostream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/main_loop.h"
#include "app/startup.h"

int main(int argc, char** argv) {
  const qv::CommandLine line =
      qv::ReadCommandLine(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
  if (line.exitStatus) return *line.exitStatus;
  std::vector<char*> args{argv[0]};
  for (const std::string& f : line.files) args.push_back(const_cast<char*>(f.c_str()));
  args.push_back(nullptr);
  qv::StartProgram(int(args.size()) - 1, args.data());
  qv::SetDEFAULTS();
  qv::MainProgramLoop();
}
