#pragma once
// A reusable set of pools that several scenes can share.
#include "game/Foundation/Pool/PoolLibrary.h"

class ObjectPoolPreset {
public:
    Hushwell::PoolLibrary& Library() { return m_library; }
    Hushwell::PoolLibrary m_library;
};
