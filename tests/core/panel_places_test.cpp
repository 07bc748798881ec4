// Where the file panels open: beside the recording they concern, or where the person last chose
// a file of their kind; never where the program was started.
#include <gtest/gtest.h>

#include <string>

#include "core/filetable.h"
#include "core/panel_places.h"

using namespace qv;

namespace {

struct InUse {
  explicit InUse(const std::string& path, int slot = 3) {
    TheFileInUse = int16_t(slot);
    CFURLarrayMain[slot] = path;
  }
  ~InUse() {
    CFURLarrayMain[TheFileInUse] = "";
    TheFileInUse = -1;
  }
};

}  // namespace

TEST(PanelPlaces, AFileOfTheRecordingGoesBesideItUnlessPutElsewhereForIt) {
  {
    InUse a("/lab/mice/run.KXdata");
    EXPECT_EQ(PanelFolder("results test", PanelFor::Recording), "/lab/mice");
    RememberPanelChoice("results test", PanelFor::Recording, "/lab/reports/run results.txt");
    EXPECT_EQ(PanelFolder("results test", PanelFor::Recording), "/lab/reports");
    // Another kind of file of the same recording still goes beside it.
    EXPECT_EQ(PanelFolder("export test", PanelFor::Recording), "/lab/mice");
  }
  // Another recording's results go beside that one; the first's choice comes back with it.
  {
    InUse b("/lab/birds/flight.KXdata", 4);
    EXPECT_EQ(PanelFolder("results test", PanelFor::Recording), "/lab/birds");
  }
  InUse a("/lab/mice/run.KXdata");
  EXPECT_EQ(PanelFolder("results test", PanelFor::Recording), "/lab/reports");
}

TEST(PanelPlaces, AFileOfItsOwnKindGoesWhereTheLastOneWent) {
  {
    InUse a("/lab/mice/run.KXdata");
    EXPECT_EQ(PanelFolder("scripts test", PanelFor::OwnKind), "/lab/mice");
    RememberPanelChoice("scripts test", PanelFor::OwnKind, "/lab/scripts/baseline.QVscript");
    // A bare name (scripted answers) says nothing of a folder.
    RememberPanelChoice("scripts test", PanelFor::OwnKind, "baseline.QVscript");
  }
  InUse b("/lab/birds/flight.KXdata", 4);
  EXPECT_EQ(PanelFolder("scripts test", PanelFor::OwnKind), "/lab/scripts");
  EXPECT_EQ(PanelFolder("tables test", PanelFor::OwnKind), "/lab/birds");
}

TEST(PanelPlaces, NoRecordingAndNoChoiceLeaveTheFolderToThePanel) {
  TheFileInUse = -1;
  EXPECT_EQ(PanelFolder("nothing yet test", PanelFor::Recording), "");
  EXPECT_EQ(PanelFolder("nothing yet test", PanelFor::OwnKind), "");
}
