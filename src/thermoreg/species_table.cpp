/*
 * Reads a delimited species table and turns it back into delimited text with results.
 * readSpeciesTable takes the first non-blank line as column names and every later non-blank line
 * as a row, cut or padded to that width. speciesRow maps user-assigned 1-based columns (roles)
 * onto an animal and flags. speciesResultCells formats one run's result into 16 cells in the order
 * of speciesResultNames. speciesResultsText writes each input row followed by its ticked result
 * cells, and speciesMetadataText writes the settings block.
 */
#include "thermoreg/species_table.h"

#include <algorithm>
#include <cmath>

#include "core/typed_number.h"
#include "formats/text_import.h"
#include "formats/cell_quoting.h"
#include "output/result_text.h"
#include "runtime/numtext.h"
#include "thermoreg/treg_texts.h"

namespace qv {

namespace {

// A line of nothing but blanks and separators holds no species.
bool blankLine(std::string_view line, char separator) {
  // An empty line counts as blank as well.
  for (char c : line)
    if (c != ' ' && c != '\t' && c != separator) return false;
  return true;
}

std::vector<std::string> cellsOf(std::string_view line, const TextLayout& layout) {
  std::vector<std::string> cells = splitFields(line, layout.separator);
  // Each cell has its decimal mark converted per the detected layout before importText.
  for (std::string& c : cells) c = importText(withDecimalPoint(c, layout));
  return cells;
}

// Columns are 1-based. A column of 0, meaning an unassigned role, or any column past the header
// width gives no number. Rows were padded to the header width, so the index is in range.
std::optional<float> cellNumber(const SpeciesTable& t, size_t row, int column) {
  if (column < 1 || size_t(column) > t.names.size()) return std::nullopt;
  const std::optional<double> v = typedNumber(t.rows[row][size_t(column - 1)]);
  if (!v) return std::nullopt;
  return float(*v);
}

// An unassigned column reads as an empty cell, which speciesYes takes as no.
std::string_view cell(const SpeciesTable& t, size_t row, int column) {
  if (column < 1 || size_t(column) > t.names.size()) return {};
  return t.rows[row][size_t(column - 1)];
}

// A result as a cell: six significant digits, no leading blank; blank when 0 or no number.
std::string resultCell(double x) {
  if (!std::isfinite(x) || x == 0) return "";
  std::string s = reportNumber(x, 6);
  if (!s.empty() && s[0] == ' ') s.erase(0, 1);
  return s;
}

// A percentage of 0 is written as "0" instead of a blank; NaN or infinity stays blank.
std::string percentCell(double x) {
  const std::string s = resultCell(x);
  return s.empty() && std::isfinite(x) ? "0" : s;
}

std::string printed(double x) { return rt::PSstr(x); }

}  // namespace

// Leading blank lines are skipped, and the first other line is the header. More than
// kMaxSpeciesColumns names is refused with no table. A header with no data rows is accepted as an
// empty table, while a file with no non-blank line is refused.
SpeciesTableRead readSpeciesTable(std::span<const uint8_t> bytes) {
  SpeciesTableRead out;
  const TextLayout layout = detectLayout(bytes);
  LineCursor lines(bytes, layout.separator);
  std::string_view line;
  bool header = false;
  SpeciesTable t;
  while (lines.next(line)) {
    if (!header) {
      if (blankLine(line, layout.separator)) continue;
      t.names = cellsOf(line, layout);
      header = true;
      if (t.names.size() > size_t(kMaxSpeciesColumns)) {
        out.refusal = "The table has " + std::to_string(t.names.size()) + " columns; at most " +
                      std::to_string(kMaxSpeciesColumns) + " can be assigned.";
        return out;
      }
      continue;
    }
    if (blankLine(line, layout.separator)) continue;
    std::vector<std::string> cells = cellsOf(line, layout);
    cells.resize(t.names.size());
    t.rows.push_back(std::move(cells));
  }
  if (!header) {
    out.refusal = "The file holds no header line of variable names.";
    return out;
  }
  out.table = std::move(t);
  return out;
}

// The whole cell must match exactly, so "Yes" or "no" read as no; with diurnal set, D or d is also
// accepted.
bool speciesYes(std::string_view c, bool diurnal) {
  return c == "yes" || c == "YES" || c == "y" || c == "Y" || c == "1" || (diurnal && (c == "D" || c == "d"));
}

// Only the roles from kRoleTb to kRoleBMR must be assigned, each to a column from 1 to columns.
bool speciesRolesComplete(const SpeciesRoles& roles, int columns) {
  for (int r = kRoleTb; r <= kRoleBMR; ++r)
    if (roles[size_t(r)] < 1 || roles[size_t(r)] > columns) return false;
  return true;
}

// The yes/no flags are read for every row, even one that is not computed. A row is computed only
// when Tb, LCT and BMR read, C and BMR are above 0, and mass reads when wind is used.
SpeciesRow speciesRow(const SpeciesTable& t, size_t row, const SpeciesRoles& roles, bool bmrInWatts, bool windUsed,
                      bool shelterRole) {
  SpeciesRow r;
  auto role = [&](int k) { return int(roles[size_t(k)]); };
  r.animal.sunAccess = speciesYes(cell(t, row, role(kRoleSun)));
  r.useTorpor = speciesYes(cell(t, row, role(kRoleTorpor)));
  r.dayActive = speciesYes(cell(t, row, role(kRoleDiurnal)), true);
  // A blank minimum Tb leaves the options' value; one that is no number stops the row, as an
  // unreadable cell of the other columns does.
  bool minTbReadable = true;
  if (r.useTorpor && cell(t, row, role(kRoleMinTb)).find_first_not_of(" \t") != std::string_view::npos) {
    r.minTorporTb = cellNumber(t, row, role(kRoleMinTb));
    minTbReadable = r.minTorporTb.has_value();
  }
  if (shelterRole && role(kRoleShelter) >= 1) r.sheltered = speciesYes(cell(t, row, role(kRoleShelter)));
  const std::optional<float> tb = cellNumber(t, row, role(kRoleTb)), c = cellNumber(t, row, role(kRoleC));
  const std::optional<float> lct = cellNumber(t, row, role(kRoleLCT)), bmr = cellNumber(t, row, role(kRoleBMR));
  // Without wind, mass stays 0, so it passes the check without a column.
  std::optional<float> mass = 0.0f;
  if (windUsed) mass = cellNumber(t, row, role(kRoleMass));
  r.computed = tb && c && *c > 0 && lct && bmr && *bmr > 0 && mass && minTbReadable;
  // A row that fails leaves its animal numbers unset here.
  if (!r.computed) return r;
  r.animal.tb = *tb, r.animal.c = *c, r.animal.lct = *lct, r.animal.mass = *mass;
  // BMR given in ml/min is converted to watts.
  r.animal.bmr = bmrInWatts ? *bmr : *bmr * kWattsPerMlO2;
  return r;
}

// per gives NaN when BMR or the cost is not above 0, and resultCell writes NaN as a blank, so
// missing ratios stay empty.
std::array<std::string, kSpeciesResults> speciesResultCells(const TregResult& r, float bmr, bool useTorpor,
                                                            bool activeOnly) {
  std::array<std::string, kSpeciesResults> c;
  const double mean = tregShownMean(r, activeOnly);
  const bool any = r.cases > 0 && std::isfinite(mean);
  auto per = [&](double x) { return bmr > 0 && x > 0 ? x / bmr : NAN; };
  c[0] = any ? resultCell(mean) : "";
  // The ratio the cost window shows: with torpor the day's mean may lie below BMR.
  if (any && bmr > 0) c[1] = resultCell(mean / bmr);
  c[2] = resultCell(r.highest);
  c[3] = resultCell(per(r.highest));
  c[4] = resultCell(r.best6h), c[5] = resultCell(per(r.best6h));
  c[6] = resultCell(r.best12h), c[7] = resultCell(per(r.best12h));
  c[8] = resultCell(r.bestDay), c[9] = resultCell(per(r.bestDay));
  // For example, 30 of 120 cases at BMR give 100 × 30 / 120 = 25.
  c[10] = r.cases > 0 ? percentCell(100.0 * r.atBMR / r.cases) : "";
  if (r.offBMR > 0) {
    const double off = r.sumOffBMR / r.offBMR;
    c[11] = resultCell(off);
    // Torpor cases count off BMR, so their mean may lie below BMR and is written as it is; past
    // 30 x the cell stays blank, as it always did.
    const double x = per(off);
    // NaN fails the comparison, so an undefined ratio also stays blank.
    c[12] = x <= 30 ? resultCell(x) : "";
  }
  if (useTorpor && r.torporCases > 0) {
    const double torpor = r.sumTorpor / r.torporCases;
    c[13] = resultCell(torpor), c[14] = resultCell(per(torpor));
  }
  // Without torpor this writes "0" whenever there were cases.
  c[15] = r.cases > 0 ? percentCell(useTorpor ? 100.0 * r.torporCases / r.cases : 0.0) : "";
  return c;
}

std::array<std::string, kSpeciesResults> speciesResultNames(float interval) {
  const std::string iv = printed(interval);
  return {"mean cost (w) ",       "X BMR",
          "highest single cost (w) ", "highest single cost X BMR",
          "highest 6 hours (w) ", "highest 6 h X BMR",
          "highest 12 hours (w) ", "highest 12 h X BMR",
          "highest" + iv + " day (w) ", "highest" + iv + " day X BMR",
          "% at BMR",             "mean not BMR (w) ",
          "increase when not BMR", "torpor mean (w) ",
          "torpor mean X BMR",    "% in torpor"};
}

// Every line has all its input cells, each followed by the separator, then result column 0 and the
// ticked others. A row with no results still gets the separators of its result columns, so the
// columns line up with the header.
std::string speciesResultsText(const SpeciesTable& t,
                               const std::vector<std::optional<std::array<std::string, 16>>>& cells,
                               const SpeciesTicks& ticks, float interval, char sep) {
  const auto names = speciesResultNames(interval);
  std::string out;
  auto line = [&](const std::vector<std::string>& input, const std::array<std::string, 16>* results,
                  const std::array<std::string, 16>* header) {
    std::string l;
    for (const std::string& c : input) l += quoteCell(c, sep) + sep;
    bool first = true;
    for (int k = 0; k < kSpeciesResults; ++k) {
      if (k > 0 && !ticks[size_t(k)]) continue;
      if (!first) l += sep;
      first = false;
      if (header) l += quoteCell((*header)[size_t(k)], sep);
      else if (results) l += quoteCell((*results)[size_t(k)], sep);
    }
    out += l + '\n';
  };
  line(t.names, nullptr, &names);
  for (size_t row = 0; row < t.rows.size(); ++row) {
    const auto* r = row < cells.size() && cells[row] ? &*cells[row] : nullptr;
    line(t.rows[row], r, nullptr);
  }
  return out;
}

// Signs pick the hemisphere: a latitude of 0 or above is N and a longitude of 0 or above is W, so
// a longitude of -10 prints as 10 degrees E.
std::string speciesMetadataText(const SpeciesMetadata& m) {
  std::string o;
  auto line = [&](const std::string& s) { o += s + '\n'; };
  line("______________________");
  line("METADATA");
  line("Climate data file = '" + m.climateFile + "'");
  line("Thermal physiology source spreadsheet = '" + m.tableName + "'");
  line(m.sunAllowed ? "Sun basking is allowed (if available in microhabitat) " : "No access to sunlight permitted");
  line(m.variableTb ? "Tb is" + printed(m.tbChange) + " degrees higher during the active phase"
                    : "Tb is assumed to be constant");
  line(m.variableConductance ? "Conductance is" + printed(m.conductanceFactor) + " -X higher during the active phase"
                             : "Conductance is assumed to be constant");
  if (m.torporAllowed) {
    line("Torpor is allowed (if species can use it) ");
    line("       Torpor Q10 = " + printed(m.torporQ10));
    line("       Torpor starts" + printed(m.torporStartLag) + " hours after dusk and ends" + printed(m.torporEndLag) +
         " hours before dawn");
    line("       Torpor entry & arousal time is" + printed(m.torporEntry) + " hours");
  } else {
    line("Torpor is not permitted");
  }
  if (m.fromLocation) {
    line("Dawn and dusk computed from location:   " + printed(std::fabs(m.latitude)) +
         (m.latitude >= 0 ? " degrees N    " : " degrees S    ") + printed(std::fabs(m.longitude)) +
         (m.longitude >= 0 ? " degrees W    " : " degrees E    "));
  } else {
    line("Day length constant:  dawn is at  " + printed(m.dawn) + "     dusk is at " + printed(m.dusk));
  }
  return o;
}

}  // namespace qv
