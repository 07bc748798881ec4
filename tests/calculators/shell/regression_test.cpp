// Simple Regression: the fits and predictions, and the window with its plot and saved file.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "calculator_fixture.h"
#include "calculators/commands.h"
#include "calculators/regression.h"
#include "calculators/regression_plot.h"
#include "calculators/regression_session.h"
#include "core/prefs.h"
#include "runtime/files.h"
#include "runtime/scripted.h"
#include "runtime/window_fit.h"
#include "support/faulty_disk.h"

using namespace qv;

namespace {

using Points = std::vector<RegressionPoint>;

}  // namespace

TEST(RegressionFits, CoefficientsRSquaredAndPredictions) {
  const struct {
    const char* name;
    Points points;
    RegressionModel model;
    double a, b, c, r2;
  } cases[] = {
      {"line", {{1, 2}, {2, 4}, {3, 6}}, RegressionModel::Line, 0, 2, 0, 1},
      {"parabola", {{-1, 1}, {0, 0}, {1, 1}, {2, 4}}, RegressionModel::Quadratic, 0, 0, 1, 1},
      // A measured zero is a point like any other.
      {"calibration", {{0, 0}, {1, 2.1}, {2, 3.9}, {3, 6.2}}, RegressionModel::Line, -0.01, 2.04, 0, 0.9979856},
      {"far from 0", {{1000, 1e6}, {1001, 1002001}, {1002, 1004004}, {1003, 1006009}}, RegressionModel::Quadratic,
       0, 0, 1, 1},
  };
  for (const auto& c : cases) {
    // Here y = a + b·x + c·x². For example, the calibration line has mean x 1.5 and mean y 3.05,
    // so b = 10.2 / 5 = 2.04 and a = 3.05 − 1.5 × 2.04 = −0.01.
    const RegressionFit f = fitRegression(c.points, c.model);
    ASSERT_TRUE(f.fitted) << c.name;
    // The tolerance on a grows with the first y, so the y = x² points near 1000 (first y 1e6) are
    // allowed 1 in a, while the others are allowed 1e-6.
    EXPECT_NEAR(f.a, c.a, 1e-6 * std::max(1.0, std::fabs(c.points[0].y))) << c.name;
    EXPECT_NEAR(f.b, c.b, 1e-6) << c.name;
    EXPECT_NEAR(f.c, c.c, 1e-9) << c.name;
    EXPECT_NEAR(f.rSquared, c.r2, 1e-6) << c.name;
  }
  const RegressionFit line = fitRegressionLine(Points{{1, 2}, {2, 4}, {3, 6}});
  // For the line y = 2x, Y 10 gives X 5 and X 10 gives Y 20.
  EXPECT_DOUBLE_EQ(predictX(line, 10), 5);
  EXPECT_DOUBLE_EQ(predictY(line, 10), 20);
  const RegressionFit parabola = fitRegressionQuadratic(Points{{-1, 1}, {0, 0}, {1, 1}, {2, 4}});
  EXPECT_NEAR(predictX(parabola, 4), 2, 1e-9);  // the rising root, not -2
  // No X reaches −1 on y = x², so the prediction is NaN.
  EXPECT_TRUE(std::isnan(predictX(parabola, -1)));
  EXPECT_NEAR(predictY(parabola, 3), 9, 1e-9);
}

TEST(RegressionFits, WhatCannotBeComputedSaysSo) {
  // All X equal leave no line, and only two distinct X leave no parabola. Either fit reports
  // fitted false.
  EXPECT_FALSE(fitRegressionLine(Points{{2, 1}, {2, 2}, {2, 3}}).fitted);
  EXPECT_FALSE(fitRegressionQuadratic(Points{{1, 1}, {1, 2}, {2, 3}}).fitted);
  EXPECT_TRUE(std::isnan(predictX(fitRegressionLine(Points{{2, 1}, {2, 2}, {2, 3}}), 1)));
  const RegressionFit flat = fitRegressionLine(Points{{1, 5}, {2, 5}, {3, 5}});
  ASSERT_TRUE(flat.fitted);
  EXPECT_EQ(flat.b, 0);
  // Equal Ys leave no spread to explain, so r² is NaN for the line, while the parabola fit of the
  // same points reports exactly 1.
  EXPECT_TRUE(std::isnan(flat.rSquared));
  EXPECT_TRUE(std::isnan(predictX(flat, 6)));  // no X gives another Y
  EXPECT_EQ(fitRegressionQuadratic(Points{{1, 5}, {2, 5}, {3, 5}}).rSquared, 1);
}

namespace {

class RegressionWindow : public calctest::CalculatorWindowTest {
 protected:
  std::vector<std::map<int, std::string>> clicks;  // the fields as each click found them
  std::string dir;

  void SetUp() override {
    CalculatorWindowTest::SetUp();
    dir = qvtest::tempDir("regression");
    regressionSession() = {};
    rt::setSoundObserver([this](const std::string& name) {
      heard.push_back(name);
      if (name != "click.mp3" || !rt::windowExists(8)) return;
      std::map<int, std::string> f;
      // Window 8 gives the X prediction in 41, the Y prediction in 46, a, b and c in 51, 56 and
      // 58, and the first row in 101 and 201. The plot window's 103 and 104 are stored under 2103
      // and 2104.
      for (int id : {41, 46, 51, 56, 58, 101, 201})
        if (rt::controlExistsIn(8, id)) f[id] = rt::editTextIn(8, id);
      for (int id : {103, 104})
        if (rt::controlExistsIn(2001, id)) f[2000 + id] = rt::editTextIn(2001, id);
      // The states of buttons 11 and 65 are stored as text under negative keys, where "0" means
      // dimmed.
      f[-11] = std::to_string(rt::buttonStateIn(8, 11));
      f[-65] = std::to_string(rt::buttonStateIn(8, 65));
      clicks.push_back(f);
    });
  }
  void TearDown() override {
    // One test switches to Excel format, and this resets it for the tests that follow.
    UseExcelFormat = 0;
    CalculatorWindowTest::TearDown();
  }
  static std::string fileText(const std::string& path) {
    std::ifstream in(path);
    // Reads the whole file as text. A file that does not open gives "".
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
};

}  // namespace

TEST_F(RegressionWindow, LineFitPredictionsAndTheTableKeptForTheRun) {
  // Row 1 a measured zero; rows 2-4 the calibration; row 5 left blank.
  qvtest::script({"type 101 0", "type 201 0", "type 102 1", "type 202 2.1", "type 103 2", "type 203 3.9",
                  "type 104 3", "type 204 6.2", "click 10", "type 46 5", "click 12", "click 12", "type 41 2",
                  "click 11", "click 66"});
  SimpleRegression();
  EXPECT_EQ(rt::script::pendingCount(), 0u);
  // There are five click sounds: click 10, twice click 12, click 11 and click 66. Each shows what
  // the click before it left. For example, clicks[2] holds X = (5 + 0.01) / 2.04 ≈ 2.45588, and
  // clicks[4] holds Y = −0.01 + 2.04 × 2 = 4.07.
  ASSERT_EQ(clicks.size(), 5u);
  EXPECT_EQ(clicks[0][-11], "0");  // dimmed until a fit
  EXPECT_EQ(clicks[0][-65], "0");
  EXPECT_NEAR(number(clicks[1][51]), -0.01, 1e-5);
  EXPECT_NEAR(number(clicks[1][56]), 2.04, 1e-5);
  EXPECT_EQ(clicks[1][2104].substr(0, 23), "4 points; r-squared = 0");
  // The text from index 22 starts at the r-squared value itself.
  EXPECT_NEAR(number(clicks[1][2104].substr(22)), 0.997986, 1e-6);
  EXPECT_EQ(clicks[1][-11], "1");
  EXPECT_EQ(clicks[1][-65], "1");
  EXPECT_NEAR(number(clicks[2][41]), 2.45588, 1e-5);
  EXPECT_NEAR(number(clicks[4][46]), 4.07, 1e-5);
  EXPECT_FALSE(rt::windowExists(8));
  EXPECT_FALSE(rt::windowExists(2001));

  // Reopened: the table is there, typed zeros included; the predictions wait for a fit.
  clicks.clear();
  // The session keeps the table, so this run only opens it and closes it again.
  qvtest::script({"click 66"});
  SimpleRegression();
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_EQ(clicks[0][101], "0");
  EXPECT_EQ(clicks[0][201], "0");
  EXPECT_EQ(clicks[0][-11], "0");
}

TEST_F(RegressionWindow, ParabolaAndWhatHasNoAnswer) {
  qvtest::script({"click 2", "type 101 -1", "type 201 1", "type 102 0", "type 202 0", "type 103 1", "type 203 1",
                  "type 104 2", "type 204 4", "click 10", "type 46 4", "click 12", "type 46 -1", "click 12",
                  "click 66"});
  SimpleRegression();
  // The clicks are click 2 (parabola), click 10, twice click 12 and click 66. The fit shows in
  // clicks[2], the prediction for 4 in clicks[3], and the "**" for −1 in clicks[4].
  ASSERT_EQ(clicks.size(), 5u);
  EXPECT_NEAR(number(clicks[2][51]), 0, 1e-5);
  EXPECT_NEAR(number(clicks[2][56]), 0, 1e-5);
  EXPECT_NEAR(number(clicks[2][58]), 1, 1e-5);
  EXPECT_EQ(clicks[2][2104], "4 points; r-squared = 1");
  EXPECT_NEAR(number(clicks[3][41]), 2, 1e-5);
  EXPECT_EQ(clicks[4][41], "**");

  // One X three times: no parabola, and no prediction offered; the plot still comes up.
  clicks.clear();
  qvtest::script({"type 101 1", "type 201 1", "type 102 1", "type 202 2", "type 103 2", "type 203 3",
                  "type 104 ", "type 204 ", "click 10", "click 66"});  // row 4 emptied
  // The quadratic model chosen above still holds, and X 1, 1, 2 have only two distinct values, so
  // there is no parabola.
  SimpleRegression();
  ASSERT_EQ(clicks.size(), 2u);
  EXPECT_EQ(clicks[1][58], "**");
  EXPECT_EQ(clicks[1][2103], "Y = **");
  EXPECT_EQ(clicks[1][-11], "0");
  // All X equal as a line.
  clicks.clear();
  // Click 1 returns to the line. The three X become 2 while the Ys 1, 2, 3 stay, so all X are
  // equal.
  qvtest::script({"click 1", "type 101 2", "type 102 2", "type 103 2", "click 10", "click 66"});
  SimpleRegression();
  ASSERT_EQ(clicks.size(), 3u);
  EXPECT_EQ(clicks[2][51], "**");
  EXPECT_EQ(clicks[2][-11], "0");
}

// Back to the line, the c field goes with the frame drawn round it.
TEST_F(RegressionWindow, TheLineLeavesNoFrameWhereTheCFieldWas) {
  rt::recordDrawing(true);
  std::vector<int> framesThere;  // after the parabola, after the line again
  rt::script::setWaitHook([&](rt::script::Wanted, rt::RecordKind) {
    int n = 0;
    for (const rt::ShownItem& i : rt::shownItems(8))
      n += i.kind == rt::ShownKind::Frame && i.box.top >= 214 && i.box.bottom <= 246 && i.box.left < 90;
    framesThere.push_back(n);
    // The first wait is after click 2 has shown the parabola. It clicks the line, and the second
    // wait closes the window.
    qvtest::script({framesThere.size() == 1 ? "click 1" : "click 66"});
  });
  qvtest::script({"click 2"});
  SimpleRegression();
  rt::script::setWaitHook(nullptr);
  rt::recordDrawing(false);
  EXPECT_EQ(framesThere, (std::vector<int>{1, 0}));
}

TEST_F(RegressionWindow, TwoPointsDoNothingAndBadTextIsRefused) {
  // Two rows leave click 10 with no fit and no plot. "x" in row 3 is refused, and click 1
  // dismisses its warning.
  qvtest::script({"type 101 1", "type 201 1", "type 102 2", "type 202 2", "click 10", "type 103 x", "click 10",
                  "click 1", "click 66"});
  SimpleRegression();
  EXPECT_EQ(rt::script::pendingCount(), 0u);
  EXPECT_EQ(clicks.back()[-65], "0");
  EXPECT_FALSE(rt::windowExists(2001));
}

TEST_F(RegressionWindow, SaveWritesThePointsOrSaysWhyNot) {
  const std::string csv = dir + "/Regression data.csv", xls = dir + "/Regression data.xls";
  const std::string saveCsv = "save " + csv, saveXls = "save " + xls, saveBad = "save " + dir + "/bad.csv";
  // The first save writes the CSV. The second is cancelled and writes nothing.
  qvtest::script({"type 101 1", "type 201 2", "type 102 2", "type 202 4", "type 103 3", "type 203 6.5",
                  "click 10", "click 65", saveCsv.c_str(), "click 65", "save cancel", "click 66"});
  SimpleRegression();
  EXPECT_EQ(rt::script::pendingCount(), 0u);
  EXPECT_EQ(fileText(csv), "X value,Y value\n1,2\n2,4\n3,6.5\n");

  UseExcelFormat = 1;
  // The first save is refused. Click 1 dismisses the warning, and no bad.csv is left, before the
  // XLS save succeeds.
  qvtest::faultyDisk().refusedSaves = 1;
  qvtest::script({"click 10", "click 65", saveBad.c_str(), "click 1", "click 65", saveXls.c_str(), "click 66"});
  SimpleRegression();
  EXPECT_EQ(rt::script::pendingCount(), 0u);
  EXPECT_FALSE(rt::fileExists(dir + "/bad.csv"));
  // Excel format writes the same points with tabs for commas.
  EXPECT_EQ(fileText(xls), "X value\tY value\n1\t2\n2\t4\n3\t6.5\n");
}

namespace {

// Red here is a strong red channel with weak green and blue.
bool isRed(rt::RGB c) { return c.red > 40000 && c.green < 30000 && c.blue < 30000; }

// The rows of red (the fitted curve) in one pixel column of the plot window.
std::vector<int> redRows(int column) {
  std::vector<int> rows;
  for (int y = 0; y < 470; ++y)
    if (isRed(rt::canvasPixel(kRegressionPlotWindow, column, y))) rows.push_back(y);
  return rows;
}

}  // namespace

// The curve is the fit itself, column by column, and stays inside the axes.
TEST_F(RegressionWindow, TheDrawnCurveFollowsTheFitInsideThePlot) {
  const struct {
    const char* name;
    Points points;
    RegressionModel model;
  } cases[] = {
      {"parabola", {{-1, 1}, {0, 0}, {1, 1}, {2, 4}}, RegressionModel::Quadratic},
      {"overshooting", {{0, 0}, {1, 0}, {2, 0}, {3, 10}, {4, 40}}, RegressionModel::Quadratic},
      {"line beyond the points' Y", {{0, 0}, {1, 10}, {2, 10}, {3, 10}, {4, 10}}, RegressionModel::Line},
  };
  // A point's column is kLeft + (x − xlo) × kWidth / (xhi − xlo) and its row is kBottom − (y −
  // ylo) × kHeight / (yhi − ylo). For the parabola, x = 0.5 gives column 250.5, and its y of 0.25
  // gives row 311 − 0.25 × 298 / 4 ≈ 292.4.
  constexpr int kLeft = 73, kWidth = 355, kBottom = 311, kHeight = 298;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const RegressionFit fit = fitRegression(c.points, c.model);
    ASSERT_TRUE(fit.fitted);
    drawRegressionPlot(c.points, fit);
    double xlo = 1e300, xhi = -1e300, ylo = 1e300, yhi = -1e300;
    for (const RegressionPoint& p : c.points)
      xlo = std::min(xlo, p.x), xhi = std::max(xhi, p.x), ylo = std::min(ylo, p.y), yhi = std::max(yhi, p.y);
    int compared = 0;
    for (int col = 0; col < 450; ++col) {
      const std::vector<int> rows = redRows(col);
      // Outside columns 64 to 429 nothing red may be drawn.
      if (col < 64 || col > kLeft + kWidth + 1) {
        EXPECT_TRUE(rows.empty()) << "column " << col;
        continue;
      }
      for (int y : rows) EXPECT_LE(y, 320) << "column " << col;  // never over the axis and the text below
      bool nearDot = false;
      for (const RegressionPoint& p : c.points)
        nearDot = nearDot || std::abs(kLeft + (p.x - xlo) * kWidth / (xhi - xlo) - col) < 6;
      // Columns within 5 pixels of a dot, and the columns at the axis ends, are skipped.
      if (nearDot || col < kLeft + 1 || col > kLeft + kWidth - 1) continue;
      const double y = kBottom - (predictY(fit, xlo + (col - kLeft) * (xhi - xlo) / kWidth) - ylo) * kHeight / (yhi - ylo);
      // Where the fit leaves the plot, as the overshooting parabola and the line past the points'
      // Y do, the column must be clipped to no red at all.
      if (y < 8 || y > 322) {
        EXPECT_TRUE(rows.empty()) << "column " << col << " fit row " << y;
        continue;
      }
      if (y < 12 || y > 318) continue;  // at the edge of the plot area
      ASSERT_FALSE(rows.empty()) << "column " << col << " fit row " << y;
      // A steep stretch covers several rows in one column: the fit's row lies among them.
      EXPECT_LE(rows.front(), y + 2) << "column " << col;
      EXPECT_GE(rows.back(), y - 2) << "column " << col;
      ++compared;
    }
    // More than 150 compared columns per case keeps the check from passing on skips alone.
    EXPECT_GT(compared, 150);
  }
}

// A pair with a gap or an infinity has no place on the plot: the axes, their ends and the dots
// are those of the other pairs.
TEST_F(RegressionWindow, PairsWithAGapOrAnInfinityAreLeftOffThePlot) {
  const Points clean = {{0, 0}, {1, 2}, {3, 6}};
  const RegressionFit fit = fitRegression(clean, RegressionModel::Line);
  // This captures a 450 × 340 area of the plot's pixels, row by row.
  const auto image = [] {
    std::vector<rt::RGB> pixels;
    for (int y = 0; y < 340; ++y)
      for (int x = 0; x < 450; ++x) pixels.push_back(rt::canvasPixel(kRegressionPlotWindow, x, y));
    return pixels;
  };
  drawRegressionPlot(clean, fit);
  const std::vector<rt::RGB> want = image();
  const double inf = INFINITY;
  // The same fit is drawn with a NaN X, an infinite Y and an X of minus infinity added. The pixels
  // must equal those drawn for the three finite pairs.
  drawRegressionPlot(Points{{0, 0}, {1, 2}, {NAN, 5}, {2, inf}, {-inf, 1}, {3, 6}}, fit);
  EXPECT_TRUE(image() == want);
}
