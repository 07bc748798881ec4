#pragma once
// The second step of reading a table (the first, its shape, is table_choice.h): every line of the
// table's region, from the first data line on, judged against the shape with one answer, and the
// cases placed. A line is a row (its fields read into a case), a damaged row (a case of gaps at its
// place, named), or no row: a blank line (said nowhere), a comment, the names again, a line of text,
// the lines of a table of another shape (its names line and the rows under it), each named.
//
// Where the table has a clock (a time of day, or an elapsed time) stepping by one interval, the clock
// places the cases: a row or a damaged row whose clock reads is a case at its clock; a line without
// one waits for the next that has one, and is a case only where the clocks across it leave room for
// it; the row before it again (a duplicated line) is no case; a clock that repeats, steps back or
// jumps is named, a jump leaving cases of gaps for the samples the file lacks, so that every sample
// keeps its time. The import (stageImport), the window's first values of each column (columnHeads)
// and the lines the window names all read the lines by this one class.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/cell_shapes.h"

namespace qv {

// The clock the cases are placed by.
struct TableClock {
  int column = 0;        // from 1; 0: none
  double unit = 0;       // seconds of a unit of an elapsed column; 0: a time of day (or a date's time)
  double step = 0;       // seconds from case to case
  // How far from its place, in cases, a clocked line may stand and still be at it: a quarter, and
  // the clock's resolution where that is coarser than the step.
  double tolerance = 0.25;
  // The clock tells each case's place (its step is the step of its rows): a line it leaves no room
  // for is no case, and a clock that repeats is named.
  bool places = false;
};

// A place where the file's clock does not step by one interval from the case before it: it repeats
// (a line of another sample under the clock before), it is out of step for one line (the lines around
// it step on as if it were not there), it steps back (a logger restarted) or it jumps (samples the
// file lacks).
struct ClockStep {
  enum class Kind : uint8_t { Repeats, Astray, Back, Jump };
  int64_t line = 0;
  Kind kind = Kind::Jump;
  std::string from, to;  // the clock at the case before, and at this line, as the file writes them
  int64_t gaps = 0;      // cases of gaps a jump leaves
  bool operator==(const ClockStep&) const = default;
};

// Lines named at most in each list (all are counted).
constexpr size_t kLinesNamed = 1000;

// What a reader of a line knows of it before it is judged: how many fields it has, whether the last
// is empty, whether a cell of a column of numbers held a number, and its clock cell's text.
struct LineHint {
  int fields = 0;
  bool lastEmpty = false;
  bool number = false;
  std::string_view clock;
};

struct TableRegion {
  TableShape shape;
  char separator = ',', quote = '"';
  bool decimalComma = false;
  std::string_view names;  // the names line, to know it again
  TableClock clock;
  int64_t maxCases = 0;    // cases made at most
};

class TableReading {
 public:
  // What is done with the cases, in the order of the cases.
  struct Cases {
    virtual ~Cases() = default;
    // Case `at` is the row on `text`, its fields in their columns by `fit`.
    virtual void row(int64_t at, std::string_view text, const RowFit& fit) = 0;
    // Cases `at` .. `at` + `count` - 1 hold gaps.
    virtual void gaps(int64_t at, int64_t count) = 0;
  };

  TableReading(const TableRegion& region, Cases& cases);
  // The next line of the region. `hint`: what the caller read of it (fields and numbers), which
  // judges a clean row without its cells' forms.
  void take(int64_t line, std::string_view text, bool unended, bool openQuote, const LineHint* hint = nullptr);
  // The end of the region: lines still waiting for a clock are cases in their order.
  void finish();
  // The cases made: the most was reached, the rest is left.
  int64_t cases() const { return next_; }
  bool full() const { return next_ >= region_.maxCases; }

  // What the reading named: the first kLinesNamed of each, and how many in all.
  std::vector<LeftOutLine> leftOut;
  std::vector<DamagedLine> damaged;
  std::vector<ClockStep> clockSteps;
  int64_t leftOutCount = 0, damagedCount = 0, clockStepCount = 0;

 private:
  struct Waiting {
    int64_t line;
    std::string_view text;
    RowFit fit;
    int fields;
    bool openQuote;
    // Its clock and the clock's cell (empty: a damaged line's time of day, written as the Caution
    // writes one).
    double clock = 0;
    std::string_view clockCell;
  };
  void judge(int64_t line, std::string_view text, bool unended, bool openQuote, const LineHint* hint);
  void caseOf(const Waiting& w);
  void placeClocked(const Waiting& w);
  // Where a clock puts its line, in cases from the first, as the cases before it go on; `unwound`:
  // the clock unwound over midnight from theirs.
  double positionOf(double clock, double& unwound) const;
  bool fitsOn(double x) const;
  // A clock as the Caution writes it: as the file does, or a time of day read from a damaged line.
  std::string shown(double clock, std::string_view cell) const;
  // The line placed at its clock, the lines waiting before it placed as the clocks leave room.
  void settle(const Waiting& w, double x, double unwound);
  // The line out of step is where the clock went: the lines before it, then it.
  void confirmSuspect();
  std::optional<double> clockOf(const Waiting& w, const LineHint* hint, std::string_view& clockText) const;
  void leave(int64_t line, LeftOutLine::Why why, int fields = 0);
  void note(ClockStep s);
  // A table of another shape under a names line: its lines held until it proves one.
  bool holdOther(int64_t line, std::string_view text, bool unended, bool openQuote, const LineFields& fields);
  void releaseOther();

  TableRegion region_;
  Cases& out_;
  int64_t next_ = 0;
  std::vector<Waiting> waiting_;
  int64_t suspect_ = -1;  // the waiting line out of step, or -1
  // The last case placed by its clock: its case, its clock (unwound over midnight), its text.
  bool anchored_ = false;
  int64_t anchorCase_ = 0;
  double anchorClock_ = 0;
  std::string_view anchorCell_;
  std::string_view lastLine_;  // the last line judged a row or a damaged row
  struct Held {
    int64_t line;
    std::string_view text;
    bool unended, openQuote;
  };
  std::vector<Held> other_;
  int otherFields_ = 0;
  bool otherProved_ = false;
};

// The clock cell's seconds as the clock reads them: a time of day (or a date's time), or an elapsed
// number times its unit.
std::optional<double> clockValue(std::string_view cell, const TableClock& clock, bool decimalComma);

}  // namespace qv
