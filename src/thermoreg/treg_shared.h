#pragma once
// What the preparation of a climate and the costs of an animal both hold to.
#include "thermoreg/treg_model.h"

namespace qv::treg {

constexpr float kStillAir = 0.01f;  // m/s: the convective term never sees calm air

// The value that marks a missing sample.
inline float missingMarker(const TregSettings& s) { return s.zeroIsMissing ? 0.0f : -9999.0f; }

}  // namespace qv::treg
