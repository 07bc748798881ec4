#pragma once
// The title of a plot window: its file's number, name and size, as the view in force draws it.
#include <cstdint>
#include <string>

namespace qv::plot {

// The single view's: "File 1: 'run.KXdata' ( 5 channels, 10,800 samples ) " for slot 0, with
// ";  compressed 8.39-fold" before the bracket while more cases than the width are squeezed
// into a wide plot (`visible`: the cases the view spans).
std::string singleViewTitle(int slot, int32_t visible);
// The multi-channel view's: the same words, the file numbered as in the Window menu.
std::string multiViewTitle(int slot);

}  // namespace qv::plot
