/*
 * Works out the spectrum of one cycle of a section's sound. sectionHarmonics walks the multiples
 * of f0 and multiplies source amplitude, band-limit fade and filter response at each one. The
 * filter response is the product of the stages' responses, so their order does not matter.
 */
#include "content/generator/SectionHarmonics.h"

#include <cmath>
#include <numbers>

namespace
{
std::complex<double> stageResponse (const FormantStage& stage, double frequency)
{
    const double x = frequency / static_cast<double> (stage.frequency);
    const double q = static_cast<double> (stage.q);
    // With s = jx and x = 1 at the stage's own frequency, s * s is -1 there, so a low-pass or
    // high-pass has magnitude q at that point.
    const std::complex<double> s (0.0, x);
    switch (stage.kind)
    {
        case FormantStage::highPass: return s * s / (s * s + s / q + 1.0);
        case FormantStage::lowPass: return 1.0 / (s * s + s / q + 1.0);
        case FormantStage::peak:
        {
            // At the centre only the middle terms remain and their ratio is a * a, hence 40
            // instead of 20: 4 dB gives a = 1.259 and a gain of 1.585.
            const double a = std::pow (10.0, static_cast<double> (stage.gainDb) / 40.0);
            return (s * s + s * (a / q) + 1.0) / (s * s + s / (a * q) + 1.0);
        }
        case FormantStage::none: break;
    }
    return 1.0;
}
} // namespace

std::complex<double> formantResponse (const SectionVoicing& voicing, double frequency)
{
    std::complex<double> response = 1.0;
    for (const auto& stage : voicing.formant)
        response *= stageResponse (stage, frequency);
    return response;
}

double sourceHarmonic (const SectionVoicing& voicing, int h)
{
    const double n = static_cast<double> (h);
    if (voicing.wave == SourceWave::sawtooth)
        return 2.0 / (std::numbers::pi * n);
    // The sign is kept as phase. At width 0.5 the even harmonics vanish.
    return 4.0 / (std::numbers::pi * n) * std::sin (std::numbers::pi * n * static_cast<double> (voicing.pulseWidth));
}

double bandLimitGain (double frequency, double limit)
{
    const double knee = 0.72 * limit;
    if (frequency <= knee)
        return 1.0;
    if (frequency >= limit)
        return 0.0;
    return 0.5 + 0.5 * std::cos (std::numbers::pi * (frequency - knee) / (limit - knee));
}

std::vector<std::complex<double>> sectionHarmonics (const SectionVoicing& voicing, double f0, double limit)
{
    std::vector<std::complex<double>> harmonics;
    // f0 must be above zero for the loop to end; 440 Hz under 11760 Hz gives 26 harmonics.
    for (int h = 1; static_cast<double> (h) * f0 < limit; ++h)
    {
        const double frequency = static_cast<double> (h) * f0;
        harmonics.push_back (sourceHarmonic (voicing, h) * bandLimitGain (frequency, limit)
                             * formantResponse (voicing, frequency));
    }
    return harmonics;
}
