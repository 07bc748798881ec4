// The command line. A person's first try at a new program is `--help` or `--version` in a
// terminal: both are answered there, before the runtime looks for a display, so they work on a
// server or over a plain ssh login too.
#include "app/command_line.h"

#include "core/text_constants.h"
#include "runtime/app.h"

namespace qv {

namespace {

// The runtime fills in the example, configuration and data paths at the moment the text is
// printed.
void usage(std::ostream& out) {
  out << "Usage: quorvelant [FILE...]\n"
         "Shows and analyses physiology-lab recordings: O2 and CO2 analysers, flow meters,\n"
         "temperatures and activity, one plot window a file.\n"
         "\n"
         "  FILE        recordings to open at start: the program's own (.KXdata, .KXtext) and\n"
         "              Sable ExpeData files (.exp, .sabl, .RIVozar). Without one, the program asks\n"
         "              for the type of the first file. Files given while the program already runs\n"
         "              on this display open in it.\n"
         "  --help      this text\n"
         "  --version   the version and the build date\n"
         "  --          the arguments that follow are files, even when they start with '-'\n"
         "\n"
         "The example recording of the help's Getting Started page:\n"
         "  " << rt::resourceDir() << "/examples/respirometry-run.KXdata\n"
         "\n"
         "Environment:\n"
         "  DISPLAY, WAYLAND_DISPLAY  the desktop to show the windows on\n"
         "  QT_SCALE_FACTOR   the scale of windows and text (1.5 makes everything half again as large)\n"
         "  QT_QPA_PLATFORM   the display system; \"offscreen\" runs without a desktop, with QV_EVENTS\n"
         "  QV_EVENTS         a file of scripted input that the program runs on as if a person acted\n"
         "                    (one record a line; see the README); it ends with status 3 when the\n"
         "                    records run out while it waits, 2 on a malformed line\n"
         "  XDG_CONFIG_HOME   where the preferences are kept (" << rt::userConfigDir() << ")\n"
         "  XDG_DATA_HOME     where the results spool file and the custom transforms are kept\n"
         "                    (" << rt::userDataDir() << ")\n"
         "\n"
         "Exit status: 0 after Quit; " << rt::kNoDisplayStatus << " when there is no display to show the windows on.\n";
}

}  // namespace

// Arguments are read left to right. The first --help, --version or unknown option returns at once
// and sets exitStatus; everything after it is ignored, but files read before it stay in the
// result. For example, {"a.exp", "--help"} prints the usage and returns status 0 with files =
// {"a.exp"}. {"--", "-x"} returns files = {"-x"} with no status.
CommandLine ReadCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  CommandLine line;
  bool options = true;
  for (const std::string& a : args) {
    // Only the first "--" ends the options; a later "--" is taken as a file name.
    if (options && a == "--") {
      options = false;
    } else if (options && (a == "--help" || a == "-h")) {
      usage(out);
      line.exitStatus = 0;
      return line;
    } else if (options && (a == "--version" || a == "-V")) {
      out << "Quorvelant " << ProgramVersion() << " (built " << ProgramBuildDate() << ")\n";
      line.exitStatus = 0;
      return line;
    } else if (options && a.size() > 1 && a[0] == '-') {
      err << "quorvelant: unknown option \"" << a << "\" (quorvelant --help lists what it takes)\n";
      line.exitStatus = 2;
      return line;
    } else {
      line.files.push_back(a);
    }
  }
  // With no exitStatus the caller goes on; files may be empty.
  return line;
}

}  // namespace qv
