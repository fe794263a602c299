#pragma once
// The hash of the navigation cache keys and payload checksums.
#include "engine/core/Hash64.h"

namespace Engine::NavHash {

using Hash64::Bytes;
using Hash64::kSeed;
using Hash64::Value;

}  // namespace Engine::NavHash
