#include "content/generator/ZoneSample.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace
{
// One periodic component of the copies' delay: whole cycles per loop and the largest pitch deviation
// it causes, in cents. A slow sway, a drift and a faint fast shimmer. Only odd numbers of cycles per
// loop: the delay then reverses its sign half a loop later, which makes the spectrum around every
// harmonic symmetric, so the copies' mixture keeps the root's pitch exactly at its centre. Within each
// component the copies are spread evenly in phase, as in the classic three- and four-phase ensembles:
// the sum never sways as a whole, it only shimmers.
struct MotionComponent
{
    int cyclesPerLoop;
    double cents;
    double phaseDegrees[EnsembleMotion::copies];
};

constexpr MotionComponent motionComponents[] = {
    { 1, 6.0, { 0.0, 90.0, 180.0, 270.0 } },
    { 3, 3.0, { 45.0, 225.0, 315.0, 135.0 } },
    { 7, 1.2, { 0.0, 180.0, 90.0, 270.0 } },
};

constexpr double copyGains[EnsembleMotion::copies] = { 1.0, 0.92, 0.96, 0.88 };
// The motion of each section is turned by this much more than the previous one's.
constexpr double sectionPhaseStepDegrees = 53.0;

LoopPlan finishPlan (double rootFrequency, int loopFrames, int cycles, double onsetSeconds)
{
    LoopPlan plan;
    plan.loopFrames = loopFrames;
    plan.cycles = cycles;
    plan.sampleRate = static_cast<int> (std::lround (rootFrequency * loopFrames / cycles));
    plan.onsetFrames = static_cast<int> (std::lround (onsetSeconds * plan.sampleRate));
    return plan;
}

// Raised-cosine fade-in, 0 at the first frame and reaching 1 at the loop start.
double onsetGain (int frame, int onsetFrames)
{
    return 0.5 - 0.5 * std::cos (std::numbers::pi * frame / onsetFrames);
}

// Scales the wave (one value per loop frame, index n for loop frame n) to the target level and writes
// the onset and the loop.
ZoneSample finishSample (const LoopPlan& plan, const std::vector<double>& loop)
{
    double sum = 0.0, peak = 0.0;
    for (const double v : loop)
    {
        sum += v * v;
        peak = std::max (peak, std::abs (v));
    }
    const double rms = std::sqrt (sum / static_cast<double> (loop.size()));
    const double gain = rms > 0.0 ? std::min (targetRms / rms, peakLimit / peak) : 0.0;

    auto quantise = [gain] (double v)
    { return static_cast<std::int16_t> (std::clamp (std::lround (v * gain * 32767.0), -32767L, 32767L)); };

    ZoneSample sample;
    sample.plan = plan;
    sample.frames.reserve (static_cast<std::size_t> (plan.onsetFrames + plan.loopFrames));
    // The onset plays the end of the loop, fading in, so that it runs straight into the loop's start.
    for (int i = 0; i < plan.onsetFrames; ++i)
    {
        const int n = ((i - plan.onsetFrames) % plan.loopFrames + plan.loopFrames) % plan.loopFrames;
        sample.frames.push_back (quantise (loop[static_cast<std::size_t> (n)] * onsetGain (i, plan.onsetFrames)));
    }
    for (const double v : loop)
        sample.frames.push_back (quantise (v));
    return sample;
}
} // namespace

double noteFrequency (int note)
{
    return 440.0 * std::pow (2.0, (note - 69) / 12.0);
}

LoopPlan planEnsembleLoop (double rootFrequency, double onsetSeconds)
{
    const double nominalCycles = rootFrequency * ensembleLoopFrames / nominalSampleRate;
    const int cycles = std::max (1, static_cast<int> (std::lround (nominalCycles)));
    return finishPlan (rootFrequency, ensembleLoopFrames, cycles, onsetSeconds);
}

LoopPlan planSoloLoop (double rootFrequency, double onsetSeconds)
{
    const int cycles = std::max (1, static_cast<int> (std::lround (rootFrequency * soloLoopSeconds)));
    const int loopFrames = static_cast<int> (std::lround (cycles * nominalSampleRate / rootFrequency));
    return finishPlan (rootFrequency, loopFrames, cycles, onsetSeconds);
}

EnsembleMotion::EnsembleMotion (int section) : delays (static_cast<std::size_t> (copies * ensembleLoopFrames))
{
    const double turn = sectionPhaseStepDegrees * section;
    for (int c = 0; c < copies; ++c)
    {
        for (int n = 0; n < ensembleLoopFrames; ++n)
        {
            // No fixed offsets between the copies: they only drift apart and together again, so the
            // fundamental (whose phases stay close) is never cancelled and the upper harmonics (whose
            // phases spread) shimmer.
            double d = 0.0;
            for (const auto& component : motionComponents)
            {
                // A delay swinging by A frames at k cycles per loop bends the pitch by up to
                // A * 2 pi k / loop frames; A is chosen for the component's cents.
                const double k = component.cyclesPerLoop;
                const double depth = (std::pow (2.0, component.cents / 1200.0) - 1.0) * ensembleLoopFrames
                                     / (2.0 * std::numbers::pi * k);
                const double angle = 2.0 * std::numbers::pi * k * n / ensembleLoopFrames
                                     + (component.phaseDegrees[c] + turn) * std::numbers::pi / 180.0;
                d += depth * std::sin (angle);
            }
            delays[static_cast<std::size_t> (c * ensembleLoopFrames + n)] = d;
        }
    }
}

double EnsembleMotion::delay (int copy, int n) const noexcept
{
    return delays[static_cast<std::size_t> (copy * ensembleLoopFrames + n)];
}

ZoneSample renderSoloSample (const SectionVoicing& voicing, const WaveCycle& cycle, double rootFrequency)
{
    const auto plan = planSoloLoop (rootFrequency, voicing.onsetSeconds);
    std::vector<double> loop (static_cast<std::size_t> (plan.loopFrames));
    const double cyclesPerFrame = static_cast<double> (plan.cycles) / plan.loopFrames;
    for (int n = 0; n < plan.loopFrames; ++n)
        loop[static_cast<std::size_t> (n)] = cycle.at (cyclesPerFrame * n);
    return finishSample (plan, loop);
}

ZoneSample renderEnsembleSample (const SectionVoicing& voicing, const WaveCycle& cycle, const EnsembleMotion& motion,
                                 double rootFrequency)
{
    const auto plan = planEnsembleLoop (rootFrequency, voicing.onsetSeconds);
    std::vector<double> loop (static_cast<std::size_t> (plan.loopFrames), 0.0);
    const double cyclesPerFrame = static_cast<double> (plan.cycles) / plan.loopFrames;
    for (int c = 0; c < EnsembleMotion::copies; ++c)
        for (int n = 0; n < plan.loopFrames; ++n)
            loop[static_cast<std::size_t> (n)] += copyGains[c] * cycle.at (cyclesPerFrame * (n - motion.delay (c, n)));
    return finishSample (plan, loop);
}
