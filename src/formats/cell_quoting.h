#pragma once
// One cell of a delimited line, as every delimited file of the program writes it (the csv
// export, the spreadsheet results, the compacted rows, the species tables).
#include <string>
#include <string_view>

namespace qv {

// The cell as it stands, or between double quotes (quotes inside doubled) when it holds the
// separator, a double quote, a line end or a TAB.
std::string quoteCell(std::string_view text, char separator);

}  // namespace qv
