#pragma once
// The plain forms of characters the program's own files (Mac Roman) cannot hold.
#include <string_view>

namespace qv::rt {

// The character's nearest plain form that Mac Roman holds (O₂'s subscript two as "2", "ł" as
// "l", "℃" as "°C"), as UTF-8; empty when it has none.
std::string_view plainFormOf(char32_t cp);

}  // namespace qv::rt
