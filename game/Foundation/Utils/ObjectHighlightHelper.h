#pragma once
// Authoring aid; no behaviour in the game.
#include "engine/core/Engine.h"

class ObjectHighlightHelper : public Engine::Component {};
