/*
 * Splits a time in seconds into minutes and seconds and prints it as text.
 */
#include "game/Game/LevelRun/GameTime.h"

#include <cmath>
#include <limits>

namespace Quorvale::Game {

GameTime::GameTime(float sec) {
    // Truncate toward zero; out-of-range and NaN values read as the nearest representable.
    int s = 0;
    if (std::isnan(sec))
        s = 0;
    else if (sec >= static_cast<float>(std::numeric_limits<int>::max()))
        s = std::numeric_limits<int>::max();
    else if (sec <= static_cast<float>(std::numeric_limits<int>::min()))
        s = std::numeric_limits<int>::min();
    else
        s = static_cast<int>(sec);
    // 125.9 is cut to 125, which gives 2 minutes and 5 seconds.
    if (s >= 60) {
        minutes = s / 60;
        seconds = s % 60;
    } else {
        minutes = 0;
        seconds = s;
    }
}

GameTime::GameTime(int min, int sec) {
    // Surplus seconds carry into the minutes: 1 and 75 become 2 and 15.
    if (sec >= 60) {
        minutes = min + sec / 60;
        seconds = sec % 60;
    } else {
        minutes = min;
        seconds = sec;
    }
}

std::string GameTime::ToString() const {
    // Seconds below 10 get a leading zero, so 2 and 5 print as 2:05.
    return std::to_string(minutes) + ":" + (seconds < 10 ? "0" : "") + std::to_string(seconds);
}

}  // namespace Quorvale::Game
