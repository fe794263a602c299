#pragma once
// Save record of the money.
#include <cstdint>

#include "game/Data/ISavable.h"
#include "game/Data/MoneyData.h"

namespace Quorvale::Data {

class MoneySaveData : public ISavable {
public:
    static constexpr const char* kClassName = "Quorvale.Data.MoneySaveData";

    void Save() override;
    void Load() override;         // money = gold, then MoneyChanged
    void LoadDefault() override;  // money = 0, then MoneyChanged
    bool HasCatalogue() const override;

    MoneyData* Data() const;

    std::int32_t gold = 0;
};

}  // namespace Quorvale::Data
