#include "core/scan_state.h"

namespace qv {

int32_t MMLpoints = 1;
int32_t MMLBegin = 0;
int16_t InCH = 1;
int16_t ConstScan = 0;
float testslopeon = 0.0f;

}  // namespace qv
