/*
 * Carries the money amount between the shared asset and the record's gold field. Each transfer
 * first fetches the asset through Data(), and without one it logs an error and leaves gold
 * unchanged.
 */
#include "game/Data/MoneySaveData.h"

#include "engine/core/Log.h"
#include "game/Data/GameData.h"

namespace Quorvale::Data {

MoneyData* MoneySaveData::Data() const {
    GameData* game = GameData::Instance();
    if (game == nullptr || !game->moneyData) {
        Engine::Log::Error("MoneySaveData: no money asset in GameData");
        return nullptr;
    }
    return game->moneyData.get();
}

bool MoneySaveData::HasCatalogue() const {
    // Asks without logging, unlike Data(), because a missing asset is an ordinary answer here.
    const GameData* game = GameData::Instance();
    return game != nullptr && game->moneyData != nullptr;
}

void MoneySaveData::Save() {
    if (auto* data = Data()) {
        gold = data->money;
    }
}

void MoneySaveData::Load() {
    if (auto* data = Data()) {
        data->money = gold;
        data->MoneyChanged.Raise();
    }
}

void MoneySaveData::LoadDefault() {
    if (auto* data = Data()) {
        data->money = 0;
        data->MoneyChanged.Raise();
    }
}

}  // namespace Quorvale::Data
