// The FFT window driven by scripted input on a recording with its plot window: the size
// buttons, the placed interval, the transform, Smooth and Zoom, Copy Channel, Save FFT and
// what every road out puts back.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>
#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "core/backup_cache.h"
#include "core/colors.h"
#include "core/event_state.h"
#include "core/filetable.h"
#include "core/prefs.h"
#include "core/script_state.h"
#include "core/view_state.h"
#include "formats/datafile.h"
#include "plot/plot.h"
#include "plot/plot_state.h"
#include "rhythm/commands.h"
#include "rhythm/fft_session.h"
#include "rhythm/fft_spectrum.h"
#include "runtime/events.h"
#include "runtime/numtext.h"
#include "runtime/scripted.h"
#include "runtime/sound.h"
#include "runtime/windows.h"
#include "support/qvtest.h"

using namespace qv;

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

double twoTones(int32_t kase, int32_t begin) {
  const int32_t j = kase - begin - 1;
  return 10 + 3 * std::cos(kTwoPi * 8 * j / 256) + 1.5 * std::sin(kTwoPi * 20 * j / 256);
}

class FftWindow : public ::testing::Test {
 protected:
  std::string dir;

  void SetUp() override { dir = qvtest::tempDir("fft_window"); }
  void TearDown() override {
    for (int s = 0; s < kSlots; ++s) FreeFileSlot(s);
    TheFileInUse = -1;
    RecordSCRIPT = 0;
    ScriptCOUNT = 0;
  }

  // Slot 0: `channels` channels of `cases` cases at 0.5 s (channel 1 from g, the others
  // constant), its plot window `width` pixels wide.
  void recording(int32_t cases, int width, const std::function<double(int32_t)>& g, int channels = 1) {
    qvtest::resetRuntime();
    for (int s = 0; s < kSlots; ++s) {
      FreeFileSlot(s);
      std::memset(FileSHORTS[s], 0, sizeof FileSHORTS[s]);
      BeginBlock[s] = EndBlock[s] = 0;
    }
    std::memset(prefsArray, 0, sizeof prefsArray);
    DefaultColors();
    SetOverlayColors();
    Xstep = 1;
    ScaleMode = 2;
    PlotAsHistogram = 0;
    DataFile f;
    f.nCases = cases;
    f.nChannels = int16_t(channels);
    for (int c = 1; c <= channels; ++c) {
      SampleArray a = allocateSamples(cases);
      a[0] = 0;
      for (int32_t k = 1; k <= cases; ++k) a[k] = c == 1 ? float(g(k)) : float(c);
      f.channels[size_t(c)] = std::move(a);
      f.meta.labels[size_t(c)] = "chan " + std::to_string(c);
    }
    f.meta.name = "run.KXdata";
    f.meta.info.interval = 0.5f;
    f.meta.info.start = 600;
    f.meta.startDate = "05/14/2024";
    f.meta.startTime = "10:00:00";
    commitDataFile(std::move(f), 0);
    FileSHORTS[0][kInUseWord] = 1;
    FileSHORTS[0][kPageWord] = 1;
    FileSHORTS[0][kPageCountWord] = 1;
    TheFileInUse = 0;
    ActiveChannel = chanB = 1;
    DrawMAINWINDOW(0, 0);
    const rt::Rect r = rt::windowContentRect(1000);
    rt::setWindowContentRect(1000, {r.left, r.top, r.left + width, r.top + 500});
    ScreenWidth = int16_t(width);
    BottomOfPlotArea = 462;
    PlotHeight = 422;
    DrawPlot(0, 0, 0, 1);
  }

  static void script(const std::vector<std::string>& lines) {
    for (const std::string& l : lines) ASSERT_TRUE(rt::script::pushLine(l)) << l;
  }
  static std::vector<std::string> plotClick(int x) {
    const std::string at = " " + std::to_string(x) + " 200 1000";
    return {"mouse down" + at, "mouse up" + at};
  }
  static std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // The spectrum of cases begin + 1 .. begin + n of channel 1, computed apart.
  static std::vector<float> spectrumFrom(int32_t begin, int32_t n) {
    std::vector<float> x(channelData(0, 1) + begin, channelData(0, 1) + begin + n + 1);
    EXPECT_TRUE(fftMagnitudes(x, n));
    return x;
  }
  static std::vector<float> work(int32_t from, int32_t to) {
    return std::vector<float>(channelData(0, 0) + from, channelData(0, 0) + to + 1);
  }
};

}  // namespace

TEST_F(FftWindow, SizeButtonsFollowTheFileLength) {
  for (auto [cases, last] : {std::pair{127, 6}, std::pair{128, 7}, std::pair{1000, 9}}) {
    recording(cases, 600, [](int32_t k) { return k; });
    script({"click 26"});
    FFT();
    EXPECT_EQ(LastFFTbutton, last) << cases;
    EXPECT_EQ(nCases[0], cases);
  }
  // A file of fewer than 128 cases offers nothing but Exit and the close box.
  recording(127, 600, [](int32_t k) { return k; });
  EXPECT_EQ(qvtest::exitStatusOf([&] {
              script({"click 7"});
              FFT();
            }),
            3);
}

TEST_F(FftWindow, APinnedIntervalIsTransformedAndAfterwardsReturnAndClicksChangeNothing) {
  recording(1000, 600, [](int32_t k) { return std::sin(k * 0.21) + 0.01 * k; });
  std::vector<std::string> s = {"click 9"};
  for (const std::string& l : plotClick(590)) s.push_back(l);
  s.insert(s.end(), {"click 25", "key 13", "dialog 3 4", "shot 4 " + dir + "/results.png", "click 26"});
  script(s);
  FFT();
  // The right pin's centre, case 745, would start the run at case 489 and read case 1,001.
  const std::vector<float> want = spectrumFrom(488, 512);
  EXPECT_EQ(work(1, 512), std::vector<float>(want.begin() + 1, want.end()));
  EXPECT_EQ(nCases[0], 1000);
  EXPECT_EQ(ActiveChannel, 1);
  EXPECT_EQ(FileSHORTS[0][kBlockStateWord], 0) << "the transform clears the block";
  EXPECT_FALSE(rt::windowExists(2)) << "the block window still shows the cleared block";
  EXPECT_FALSE(rt::windowExists(4));
}

TEST_F(FftWindow, DimmedButtonsAfterTheTransform) {
  // 256 elements in 600 pixels: the first spectrum (63 elements) is drawn 9 pixels a case, so
  // one Zoom In is the last.
  const struct {
    std::vector<std::string> after;
  } table[] = {
      {{"click 25"}}, {{"click 23", "click 23"}}, {{"click 22", "click 22", "click 22", "click 22"}}, {{"click 8"}}};
  for (const auto& t : table) {
    recording(256, 600, [](int32_t k) { return twoTones(k, 0); });
    std::vector<std::string> s = {"click 8"};
    for (const std::string& l : plotClick(300)) s.push_back(l);
    s.push_back("click 25");
    s.insert(s.end(), t.after.begin(), t.after.end());
    s.push_back("click 26");  // reached only when the last click was taken
    EXPECT_EQ(qvtest::exitStatusOf([&] {
                script(s);
                FFT();
              }),
              3)
        << t.after.front();
  }
}

TEST_F(FftWindow, SmoothFollowsTheZoomFromThePristineCopy) {
  recording(256, 1287, [](int32_t k) { return twoTones(k, 0); });
  std::vector<std::string> s = {"click 8"};
  for (const std::string& l : plotClick(600)) s.push_back(l);
  s.insert(s.end(), {"click 25", "click 20", "click 20", "click 20", "click 22", "shot 1000 " + dir + "/smooth.png",
                     "click 26"});
  script(s);
  FFT();
  const float* b = BackupCacheRow(1);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b[17], 3.0f);
  // Shown after Zoom Out: 126 elements, smoothed over 2 .. 125 from the pristine copy.
  std::vector<float> want(257);
  smoothSpectrum({b, 257}, want, 126);
  EXPECT_EQ(work(0, 126), std::vector<float>(want.begin(), want.begin() + 127));
  for (int c : {16, 17, 18}) EXPECT_NEAR(GetDatum(0, 0, c), 0.999999f, 1e-7) << c;
  EXPECT_EQ(GetDatum(0, 0, 1), b[1]);
  EXPECT_NE(GetDatum(0, 0, 42), b[42]) << "an element shown only after Zoom Out is smoothed too";
}

TEST_F(FftWindow, CopyChannelMakesTheLastChannelAsLongAsTheFileAndRecordsNothing) {
  recording(1024, 1287, [](int32_t k) { return twoTones(k, 0); }, 39);
  RecordSCRIPT = 1;
  ScriptCOUNT = 0;
  std::vector<std::string> s = {"click 10"};
  for (const std::string& l : plotClick(600)) s.push_back(l);
  s.insert(s.end(), {"click 25", "click 21"});
  EXPECT_EQ(qvtest::exitStatusOf([&] {
              script(s);
              s = {"click 21"};
              script(s);
              FFT();
            }),
            3)
      << "Copy Channel is dimmed at 40 channels";
  ASSERT_EQ(nChannels[0], 40);
  EXPECT_EQ(ScriptCOUNT, 0);
  EXPECT_EQ(RetrieveLabel(40), "FFT: channel 1; 1024 points   ");
  const float* copy = channelData(0, 40);
  const std::vector<float> want = spectrumFrom(0, 1024);
  for (int32_t c = 1; c <= 255; ++c) ASSERT_EQ(copy[c], want[size_t(c)]) << c;
  for (int32_t c = 256; c <= 1024; ++c) ASSERT_EQ(copy[c], 0.0f) << c;
  EXPECT_EQ(FileSHORTS[0][kChangeMarkWord], 1);
}

TEST_F(FftWindow, SaveWritesOneSpectrumSmoothedOrNotAndCancelWritesNothing) {
  recording(256, 1287, [](int32_t k) { return twoTones(k, 0); });
  const std::string plain = dir + "/plain.csv", smooth = dir + "/smooth.csv";
  std::vector<std::string> s = {"click 8"};
  for (const std::string& l : plotClick(600)) s.push_back(l);
  s.insert(s.end(), {"click 25", "popup 62 2", "click 24", "save " + plain, "click 20", "click 24",
                     "save " + smooth, "click 24", "save cancel", "click 26"});
  script(s);
  FFT();
  const float* b = BackupCacheRow(1);
  std::vector<float> pristine(b, b + 257), smoothed(257);
  smoothSpectrum(pristine, smoothed, 256);
  EXPECT_EQ(readText(plain), fftResultsText(pristine, 256, 0.5f, 2, ',', 5));
  EXPECT_EQ(readText(smooth), fftResultsText(smoothed, 256, 0.5f, 2, ',', 5));
  EXPECT_TRUE(readText(plain).starts_with("frequency (mHz) ,magnitude\n"));
}

TEST_F(FftWindow, EveryRoadOutPutsTheViewBack) {
  for (const char* out : {"click 26", "dialog 4 4"}) {
    recording(2000, 600, [](int32_t k) { return std::cos(k * 0.1); }, 3);
    FileSHORTS[0][kViewModeWord] = 2;
    FileSHORTS[0][kPageCountWord] = 4;
    PlotAsHistogram = 0;
    ActiveChannel = 2;
    std::vector<std::string> s = {"click 10"};
    for (const std::string& l : plotClick(100)) s.push_back(l);
    s.insert(s.end(), {"click 25", "click 22", "click 28", "click 27", "click 7"});
    for (const std::string& l : plotClick(300)) s.push_back(l);
    s.insert(s.end(), {"shot 4 " + dir + "/again.png", "click 25", out});
    script(s);
    FFT();
    EXPECT_EQ(nCases[0], 2000) << out;
    EXPECT_EQ(ActiveChannel, 2) << out;
    EXPECT_EQ(PlotAsHistogram, 0) << out;
    EXPECT_EQ(FileSHORTS[0][kViewModeWord], 2) << out;
    EXPECT_EQ(FileSHORTS[0][kPageCountWord], 4) << out;
    EXPECT_FALSE(rt::windowExists(4)) << out;
  }
}

// Zoom Out always offers Zoom In again, however wide the steps of a short spectrum are; Zoom In
// is dimmed once its plot takes 9 pixels a step.
TEST_F(FftWindow, ZoomInComesBackAfterZoomOut) {
  recording(256, 1287, [](int32_t k) { return twoTones(k, 0); });
  std::vector<int> zoomIn;  // its state as each click found it
  rt::setSoundObserver([&](const std::string&) {
    if (rt::windowExists(4) && rt::controlExistsIn(4, fftwin::kZoomIn)) zoomIn.push_back(rt::buttonStateIn(4, fftwin::kZoomIn));
  });
  std::vector<std::string> s = {"click 8"};
  for (const std::string& l : plotClick(600)) s.push_back(l);
  s.insert(s.end(), {"click 25", "click 22", "click 23", "click 22", "click 23", "click 26"});
  script(s);
  FFT();
  rt::setSoundObserver(nullptr);
  EXPECT_EQ(rt::script::pendingCount(), 0u);
  ASSERT_FALSE(zoomIn.empty());
  EXPECT_EQ(zoomIn.back(), 0) << "a step of 9 pixels or more after Zoom In";
}

// The pointer over either element of harmonic 4 of 0.6 cos(2 pi 4 j/128 + 0.7) at 0.5 s reads
// that harmonic's frequency, 4 / 64 s = 0.0625 Hz (period 16 s), and its amplitude, 0.6; each
// element keeps its own magnitude.
TEST_F(FftWindow, TheReadoutNamesTheHarmonicOfEitherElementAndItsAmplitude) {
  recording(128, 600, [](int32_t k) { return 10 + 0.6 * std::cos(kTwoPi * 4 * (k - 1) / 128 + 0.7); });
  std::vector<std::string> s = {"click 7"};
  for (const std::string& l : plotClick(300)) s.push_back(l);
  s.insert(s.end(), {"click 25", "popup 62 6"});
  script(s);
  struct Read { std::string frequency, magnitude, amplitude; };
  std::vector<Read> reads;
  std::vector<int32_t> elements = {9, 10, 11};
  size_t next = 0;
  rt::script::setWaitHook([&](rt::script::Wanted, rt::RecordKind) {
    if (next > 0)
      reads.push_back({rt::editTextIn(4, fftwin::kFrequencyField), rt::editTextIn(4, fftwin::kStatusField),
                       rt::editTextIn(4, fftwin::kAmplitudeField)});
    if (next == elements.size()) {
      script({"click 26"});
      return;
    }
    const int x = elements[next++] * Xstep + Xstep / 2;
    const std::string at = " " + std::to_string(x) + " 200 1000";
    script({"mouse down" + at, "mouse up" + at});
  });
  FFT();
  rt::script::setWaitHook(nullptr);
  const float* b = BackupCacheRow(1);
  ASSERT_EQ(reads.size(), 3u);
  for (size_t k = 0; k < 2; ++k) {
    EXPECT_EQ(reads[k].frequency, " 16") << elements[k];
    EXPECT_EQ(reads[k].amplitude, " 0.6") << elements[k];
    EXPECT_EQ(reads[k].magnitude, rt::PSstr(b[size_t(elements[k])])) << elements[k];
  }
  EXPECT_NE(reads[0].magnitude, reads[1].magnitude) << "cosine and sine parts of a phase of 0.7";
  EXPECT_EQ(reads[2].frequency, " 12.8") << "harmonic 5, element 11";
}

// The person clicks into the plot while "select block in plot window" still flashes, the moment
// the length is chosen: that one click places the interval where it went, once. Exit pressed next,
// while the interval is still being drawn, waits for the FFT window it was pressed in and ends it
// there: it is no click into another window, which would run the transform.
TEST_F(FftWindow, AClickIntoThePlotWhileTheCueFlashesPlacesTheIntervalOnce) {
  for (const bool exitPressed : {false, true}) {
    SCOPED_TRACE(exitPressed ? "then Exit" : "then the close box");
    recording(1000, 600, [](int32_t k) { return std::sin(k * 0.21); });
    prefsArray[kPrefSoundLevel] = 1;   // the cue's sound: the flash has begun
    prefsArray[kPrefBlockSounds] = 1;  // the end beep: an interval placed
    const auto widgetOf = [](const std::string& title, const std::function<bool(QWidget*)>& is) -> QWidget* {
      for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && top->windowTitle().toStdString() == title)
          for (QWidget* child : top->findChildren<QWidget*>())
            if (is(child)) return child;
      return nullptr;
    };
    QWidget* canvas = widgetOf(rt::windowTitle(1000), [](QWidget* w) {
      return QString(w->metaObject()->className()).endsWith("Canvas");
    });
    ASSERT_NE(canvas, nullptr);
    constexpr int kX = 300;
    // Should the click be lost, the close box ends the wait for it after a while.
    QTimer lost;
    lost.setSingleShot(true);
    QObject::connect(&lost, &QTimer::timeout, [] { rt::postEvent({rt::EventKind::Dialog, 4, fftwin::kWindow, 0, 0, {}}); });
    std::vector<std::pair<int32_t, int32_t>> placed;
    std::vector<FftPlacement> want;
    const auto press = [](QWidget* w, QPointF at) {
      for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent e(t, at, w->mapToGlobal(at), Qt::LeftButton,
                      t == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
      }
    };
    rt::setSoundObserver([&](const std::string& name) {
      if (name == "endbeep.mp3") placed.emplace_back(BeginBlock[0], EndBlock[0]);
      if (name != "brrrp.mp3") return;
      want.push_back(fftPlacement(fftwin::plotView(0), kX, 512));
      press(canvas, QPointF(kX, 200));
      if (exitPressed) {
        QWidget* exit = widgetOf(rt::windowTitle(fftwin::kWindow), [](QWidget* w) {
          auto* b = qobject_cast<QAbstractButton*>(w);
          return b && b->text() == "Exit";
        });
        ASSERT_NE(exit, nullptr);
        press(exit, QPointF(5, 5));
      } else {
        rt::postEvent({rt::EventKind::Dialog, 4, fftwin::kWindow, 0, 0, {}});
      }
      lost.start(20000);
    });
    rt::setPressTaker(loopTakesPresses);
    rt::setWaitingChain(waitingChain);
    rt::script::setActive(false);
    rt::postEvent({rt::EventKind::Dialog, 1, 9, 0, 0, {}});  // 512 samples
    FFT();
    rt::script::setActive(true);
    rt::setPressTaker(nullptr);
    rt::setWaitingChain(nullptr);
    rt::setSoundObserver(nullptr);
    ASSERT_EQ(want.size(), 1u);
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(placed[0], std::make_pair(want[0].begin, want[0].begin + 512));
    EXPECT_FALSE(rt::windowExists(fftwin::kWindow));
    EXPECT_TRUE(lost.isActive()) << "the press was lost and the wait ran out";
    // No transform: it would have taken the interval away.
    EXPECT_EQ(FileSHORTS[0][kBlockStateWord], 2);
    EXPECT_EQ(std::make_pair(BeginBlock[0], EndBlock[0]), placed[0]);
  }
}
