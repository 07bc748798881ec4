#pragma once
// What the program's own formats (binary, text, Sable) keep of a file's texts: Mac Roman,
// where a character it lacks is written in its plain form (O₂ as O2).
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "formats/datafile.h"

namespace qv {

// The lines of the one word a save gives when the labels of the saved channels, the comment or
// the notes hold characters the format keeps in their plain forms: what becomes what (the
// first three texts), or nothing when every character is kept.
std::vector<std::string> plainFormNotice(const FileMeta& meta, std::span<const int16_t> channels);

}  // namespace qv
