#pragma once
// Freezes and silences the game while an ad screen is up and puts both back afterwards: the
// time scale through GameTimeController, the sound through the listener's master volume.
namespace Quorvale::Ad {

class AdPause {
public:
    void Begin();
    void End();
    bool active() const { return active_; }

private:
    bool active_ = false;
    float timeScale_ = 1;
    float volume_ = 1;
};

}  // namespace Quorvale::Ad
