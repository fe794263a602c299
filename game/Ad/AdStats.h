#pragma once
// What the player was shown this run, for the runner's summary.
namespace Quorvale::Ad {

struct AdStats {
    static inline int breaks = 0;
    static inline int interstitials = 0;
    static inline int rewarded = 0;
    static void Reset() { breaks = interstitials = rewarded = 0; }
};

}  // namespace Quorvale::Ad
