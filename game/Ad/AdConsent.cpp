/*
 * Converts consent statuses to their text names and checked integers back to statuses.
 */
#include "game/Ad/AdConsent.h"

namespace Quorvale::Ad {

std::string_view ConsentStatusName(ConsentStatus status) {
    switch (status) {
        case ConsentStatus::NonPersonalized:
            return "NON_PERSONALIZED";
        case ConsentStatus::PartlyPersonalized:
            return "PARTLY_PERSONALIZED";
        case ConsentStatus::Personalized:
            return "PERSONALIZED";
        case ConsentStatus::Undetermined:
            break;
    }
    return "UNDETERMINED";
}

std::optional<ConsentStatus> ConsentStatusFromInt(int value) {
    // Casting an unlisted number would yield a status with no enumerator, so only 0 to 3 pass; 4
    // or -1 gives nullopt.
    if (value < 0 || value > 3)
        return std::nullopt;
    return static_cast<ConsentStatus>(value);
}

}  // namespace Quorvale::Ad
