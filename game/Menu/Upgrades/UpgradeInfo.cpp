/*
 * Works out the next-level price twice: in double to test it against the int range, then in 64-bit
 * integers for the value returned.
 */
#include "game/Menu/Upgrades/UpgradeInfo.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace Quorvale::Menu::Upgrades {

int UpgradeInfo::Price() const {
    const int p = startPrice;
    const int level = currentUpgradeLevel;
    // Single precision on purpose, one rounding per step; volatile keeps the compiler from
    // fusing or widening the steps.
    volatile float product = static_cast<float>(p) * 0.6f;
    product = product * static_cast<float>(level);
    product = product * static_cast<float>(level);
    // With p 100 and level 2 the product lands just above 240 and rounds up to 241, so the price
    // is 100 + 200 + 241 = 541. At level 0 the price is p itself.
    const double rounded = std::ceil(static_cast<double>(product));
    const double total = static_cast<double>(p) + static_cast<double>(level) * p + rounded;
    if (!(total < static_cast<double>(std::numeric_limits<int>::max()))) {
        return std::numeric_limits<int>::max();
    }
    if (total < static_cast<double>(std::numeric_limits<int>::min())) {
        return std::numeric_limits<int>::min();
    }
    const auto integerPart = static_cast<std::int64_t>(p) + static_cast<std::int64_t>(level) * p;
    return static_cast<int>(integerPart + static_cast<std::int64_t>(rounded));
}

}  // namespace Quorvale::Menu::Upgrades
