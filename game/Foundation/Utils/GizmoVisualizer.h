#pragma once
// Authoring aid that draws editor markers; no behaviour in the game.
#include "engine/core/Engine.h"

class GizmoVisualizer : public Engine::Component {};
