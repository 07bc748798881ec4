// The start's word on a save into a file that was cut off: the file named by its whole name,
// however long, what it holds, and the way back that keeps what the file is.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/destinations.h"
#include "runtime/instance_lists.h"
#include "runtime/scripted.h"
#include "runtime/window_fit.h"
#include "runtime/windows.h"
#include "support/qvtest.h"

using namespace qv;

TEST(CutOffSave, TheFileIsNamedWholeAndTheWayBackKeepsIt) {
  struct Row {
    rt::CutOffSave::Ended ended;
    const char* says;
    bool wayBack;  // "copy it over the file" is said
  };
  const Row rows[] = {{rt::CutOffSave::Ended::Finished, "the file is complete", true},
                      {rt::CutOffSave::Ended::NotBegun, "the file is as it was before that save", false},
                      {rt::CutOffSave::Ended::Cut, "incomplete (it holds 3000 bytes; the new version has 6000)", true},
                      {rt::CutOffSave::Ended::Unknown, "may be", true}};
  qvtest::resetRuntime();
  const std::string folder = "/data/chamber runs";
  const std::string file = folder + "/" + std::string(240, 'r') + ".KXdata";
  for (const Row& row : rows) {
    rt::CutOffSave save;
    save.file = file;
    save.copy = folder + "/" + std::string(230, 'r') + ".quorvelant-backup-Ab12Cd";
    save.ended = row.ended;
    save.sizeNow = 3000;
    save.sizeNoted = 6000;
    std::string said;
    rt::recordDrawing(true);
    rt::script::setWaitHook([&](rt::script::Wanted, rt::RecordKind) {
      for (const qvtest::DrawnText& t : qvtest::drawnTexts(1166)) said += t.text + " ";
      qvtest::script({"click 1"});
    });
    TellCutOffSave(save);
    rt::script::setWaitHook(nullptr);
    rt::recordDrawing(false);
    SCOPED_TRACE(said);
    // A name wider than the window is broken across its lines, never cut.
    std::string joined;
    for (char c : said)
      if (c != ' ') joined += c;
    EXPECT_NE(joined.find(std::string(240, 'r') + ".KXdata"), std::string::npos) << "the file named whole";
    EXPECT_NE(said.find(row.says), std::string::npos);
    EXPECT_EQ(said.find("copy it over the file") != std::string::npos, row.wayBack);
  }
}
