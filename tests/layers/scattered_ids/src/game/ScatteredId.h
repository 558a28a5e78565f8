#pragma once

// A requirement kind declared outside its header: the ids check must refuse it.
constexpr int32_t kScatteredRequirement = 12;
