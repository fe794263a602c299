#include "game/Foundation/Utils/SafetyAction.h"
