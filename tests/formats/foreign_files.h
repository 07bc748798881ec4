#pragma once
// Delimited text as other tools write it (R, readr, pandas, LibreOffice in English and German,
// loggers, spreadsheets saving "Unicode text"), each with the channels it must import as with
// the import window's first choices: caption, then every entry from 0 (NaN for a gap).
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "formats/text_import.h"

namespace qvtest {

struct ExpectedChannel {
  std::string label;
  std::vector<float> samples;
};

struct ForeignFile {
  std::string what;  // the tool, and how it wrote the file
  std::string name;  // a file name it would have
  std::string bytes;
  char separator;
  bool decimalComma;
  std::vector<ExpectedChannel> channels;
  // What the import says before it keeps the data (cells that were not numbers, columns whose
  // points read both ways); empty: nothing.
  std::vector<std::string> warning = {};
};

const std::vector<ForeignFile>& foreignFiles();

// Text as UTF-16, little-endian, behind its byte-order mark.
std::string utf16le(const std::string& utf8);

// The import as the window offers it before anything is changed: the file's bytes (UTF-16
// decoded), its preview, the window's first choices, the staging.
qv::ImportResult importedAsTheWindowOffers(const std::string& bytes);

// What the window shows of the import `got` that `r` made: the lines it names as left out from
// the first data line on and as read as gaps, and over the box of each column loaded its caption and, where no cell
// was text, its first values. Empty when they are the import's, else what differs.
std::string windowDiffersFromImport(std::span<const uint8_t> bytes, const qv::ImportPreview& p,
                                    const qv::ImportRequest& r, const qv::ImportResult& got);

}  // namespace qvtest
