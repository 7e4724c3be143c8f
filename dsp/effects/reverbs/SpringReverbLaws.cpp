#include "dsp/effects/reverbs/SpringReverbLaws.h"

#include "dsp/effects/Decibels.h"

#include <algorithm>

namespace spring_reverb_laws
{
namespace
{
// Measured on the sound (a full-scale burst of noise or a low tone, every setting of the time, at 44.1 to
// 192 kHz): the network's ring falls by the tank's gain once every this many seconds, the length of its
// longest line; ...
constexpr double decaySecondsPerTrip = 0.2;
constexpr double wetPeakOfFullScale = 4.0;
constexpr double onsetSeconds = 0.5;
} // namespace

double tailSeconds (const TailSettings& s, double floorDb) noexcept
{
    const double wet = static_cast<double> (wetGain (unitValue (s.mix), unitValue (s.width)));
    if (wet <= 0.0)
        return 0.0;
    const double startDb = decibelsOfGain (wet * wetPeakOfFullScale);
    if (startDb <= floorDb)
        return 0.0;
    const double decayDbPerSecond = -decibelsOfGain (static_cast<double> (tankGain (unitValue (s.time))))
                                    / decaySecondsPerTrip;
    const double onset = static_cast<double> (preDelaySeconds (s.preDelay)) + onsetSeconds;
    return onset + (startDb - floorDb) / decayDbPerSecond;
}
} // namespace spring_reverb_laws
