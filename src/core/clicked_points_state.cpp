#include "core/clicked_points_state.h"

namespace qv {

int16_t REnd = 0;
PairTimeStats LastPairTimes;

}  // namespace qv
