#pragma once
// Whole minutes and seconds for on-screen countdowns: "0:07", "12:30".
#include <string>

namespace Quorvale::Game {

class GameTime {
public:
    explicit GameTime(float sec);
    GameTime(int min, int sec);
    int Minutes() const { return minutes; }
    int Seconds() const { return seconds; }
    std::string ToString() const;

private:
    int minutes = 0;
    int seconds = 0;
};

}  // namespace Quorvale::Game
