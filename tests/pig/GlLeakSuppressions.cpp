// Keeps the GL driver loaded and suppresses only its leaks; see the header.
#include "support/GlLeakSuppressions.h"
