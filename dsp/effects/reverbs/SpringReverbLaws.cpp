#include "dsp/effects/reverbs/SpringReverbLaws.h"

#include "dsp/effects/Decibels.h"

#include <algorithm>

namespace spring_reverb_laws
{
namespace
{
// Measured on the sound (a full-scale burst of noise or a tone from 30 Hz to 3 kHz, the Time from none to full,
// the width, diffusion and mix at their ends, at 44.1 and 96 kHz): the network's ring falls by the tank's gain
// once every trip, and a trip takes longer the longer the Time: the longest-ringing input falls by it every
// 0.129 s at no Time, 0.156 s at full Time. The law counts a trip an eighth longer: 0.144 s at no Time, 0.174 s
// at full Time, in proportion.
constexpr double shortestTripSeconds = 0.144;
constexpr double tripSecondsPerTime = 0.03;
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
    const double time = static_cast<double> (unitValue (s.time));
    const double decayDbPerSecond = -decibelsOfGain (static_cast<double> (tankGain (static_cast<float> (time))))
                                    / (shortestTripSeconds + tripSecondsPerTime * time);
    const double onset = static_cast<double> (preDelaySeconds (s.preDelay)) + onsetSeconds;
    return onset + (startDb - floorDb) / decayDbPerSecond;
}
} // namespace spring_reverb_laws
