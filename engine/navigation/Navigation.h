#pragma once
// Navigation module: mesh building (Recast), the disk cache, the per-scene world with its
// crowd (Detour, DetourCrowd), agents and surface queries.
#include "engine/navigation/NavDebugDraw.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshBuilder.h"
#include "engine/navigation/NavMeshCache.h"
#include "engine/navigation/NavMeshInput.h"
#include "engine/navigation/NavMeshSettings.h"
#include "engine/navigation/NavigationWorld.h"
