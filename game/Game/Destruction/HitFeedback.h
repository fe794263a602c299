#pragma once
// What every blow on a prop gives back besides the push: one of the hit sounds and the
// points floating up from where it happened.
#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace Quorvale::Game {

class PopupController;

// "hit1" .. "hit4".
const std::vector<std::string>& HitSounds();
// One of `sounds` at random, volume and then pitch drawn from [0.8, 1.2].
void PlayRandomSound(const std::vector<std::string>& sounds);
// Fills `popup` with the scene's controller when it is not set. Blowers and props call it when
// they start: the first lookup of a kind walks the whole scene, which belongs to the load, not
// to the frame of the first blow.
void FindPopup(Engine::Ref<PopupController>& popup);
// "+points" in white over `position`, through `popup` or the scene's controller (cached in
// `popup`); nothing when the scene has none.
void ShowPoints(Engine::Ref<PopupController>& popup, const Engine::Vector3& position, int points);

}  // namespace Quorvale::Game
