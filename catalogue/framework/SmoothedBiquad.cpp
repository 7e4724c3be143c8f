#include "catalogue/framework/SmoothedBiquad.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace Halden::T4M
{
namespace
{
constexpr double pi = 3.14159265358979323846;

// Limits v to lo..hi; a NaN becomes the neutral value.
float limit (float v, float lo, float hi, float neutral)
{
    return std::isnan (v) ? neutral : std::clamp (v, lo, hi);
}
} // namespace

SmoothedBiquad::SmoothedBiquad()
{
    prepare (44100.0f);
    rampCoeff = 0.002026667f;
    smoothingEnabled = true;
}

void SmoothedBiquad::prepare (float rate)
{
    sampleRate = rate >= 32000.0f ? rate : 32000.0f; // a NaN rate counts as 32000 too

    for (auto& bank : histories)
        for (History& h : bank)
            h = History {};
    liveBank = 0;
    current = target = Coefficients {};
    currentSettings = rampFrom = pendingSettings = Settings {};
    active = activeAfterRamp = ramping = crossFading = fromActive = false;
    designCounter = appliedCounter = 0;
    samplesToRedesign = 0;
    rampPosition = 0.0f;
    rampTarget = -0.2f;
    frequency = 0.5f;
    damping = 1.0f;
    gainDb = 0.0f;
    type = none;
    rampCoeff = 89.37601f / sampleRate;

    smoothingEnabled = false;
    design (0.5f, 1.0f, 0.0f, none, false);
    smoothingEnabled = true;
}

SmoothedBiquad::Coefficients SmoothedBiquad::coefficientsOf (const Settings& settings, bool& isActive)
{
    const double theta = settings.frequency * (pi / 2.0);
    const double omega = settings.frequency * pi;
    const double damp = settings.damping;
    double b0 = 1.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;
    isActive = settings.active;

    switch (settings.type)
    {
        case lowPass1:
        case highPass1:
        {
            const double u = (std::cos (theta) - std::sin (theta)) / (std::cos (theta) + std::sin (theta));
            b0 = settings.type == lowPass1 ? (1.0 - u) / 2.0 : (1.0 + u) / 2.0;
            b1 = settings.type == lowPass1 ? b0 : -b0;
            a1 = u;
            break;
        }

        case lowPass2:
        case highPass2:
        {
            const double s = damp * std::sin (omega);
            a2 = (s - 2.0) / (s + 2.0);
            a1 = std::cos (omega) * (1.0 - a2);
            b0 = b2 = settings.type == lowPass2 ? (1.0 - a1 - a2) / 4.0 : (1.0 + a1 - a2) / 4.0;
            b1 = settings.type == lowPass2 ? 2.0 * b0 : -2.0 * b0;
            break;
        }

        case peak:
        {
            if (settings.gainDb == 0.0f)
            {
                isActive = false;
                break;
            }

            const double g = std::pow (10.0, settings.gainDb / 20.0);
            const double s = damp * std::sin (theta);
            const double t = g > 1.0 ? (s - 1.0) / (s + 1.0) : (s - g) / (s + g);
            a2 = t;
            a1 = std::cos (omega) * (1.0 - t);
            const double v = (t + 1.0) / 2.0 * (g - 1.0);
            b0 = 1.0 + v;
            b1 = -a1;
            b2 = -(v + t);
            break;
        }

        case lowShelf:
        case highShelf:
        {
            if (settings.gainDb == 0.0f)
            {
                isActive = false;
                break;
            }

            const double A = std::pow (10.0, settings.gainDb / 40.0);
            const double C = A - 1.0;
            const double E = A + 1.0;
            const double c = std::cos (omega);
            const double S = std::sqrt (A) * damp * std::sin (omega);
            const double D = C * c;

            if (settings.type == lowShelf)
            {
                const double H = 1.0 / (E + D + S);
                b0 = A * (E - D + S) * H;
                b1 = 2.0 * A * (C - E * c) * H;
                b2 = A * (E - D - S) * H;
                a1 = 2.0 * (E * c + C) * H;
                a2 = -(E + D - S) * H;
            }
            else
            {
                const double H = 1.0 / (E - D + S);
                b0 = A * (E + D + S) * H;
                b1 = -2.0 * A * (C + E * c) * H;
                b2 = A * (E + D - S) * H;
                a1 = 2.0 * (E * c - C) * H;
                a2 = -(E - D - S) * H;
            }
            break;
        }

        default: isActive = false; break;
    }

    if (! isActive)
        return Coefficients {}; // the identity
    return stateVariableOf (b0, b1, b2, a1, a2);
}

SmoothedBiquad::Coefficients SmoothedBiquad::stateVariableOf (double b0, double b1, double b2, double a1, double a2)
{
    // With z^-1 = (1 - s) / (1 + s) the biquad is the analog section (B0 + B1 s + B2 s^2) / (A0 + A1 s + A2 s^2);
    // with s = g s' its denominator is A2 g^2 (s'^2 + k s' + 1), the state-variable filter's, and the numerator
    // mixes the filter's high-pass (s'^2), band-pass (s') and low-pass (1) responses. A stable design has A0,
    // A1 and A2 above 0; a first-order one gets a second pole at s = -1 (z = 0) that its zero cancels.
    const double lowEnd = 1.0 - a1 - a2, middle = 2.0 + 2.0 * a2, highEnd = 1.0 + a1 - a2;
    if (! (lowEnd > 0.0 && middle > 0.0 && highEnd > 0.0))
        return Coefficients {};
    const double g = std::sqrt (lowEnd / highEnd);
    const double k = middle / (highEnd * g);
    return { g,
             k,
             (b0 - b1 + b2) / highEnd,
             2.0 * (b0 - b2) / (highEnd * g),
             (b0 + b1 + b2) / lowEnd,
             1.0 / (1.0 + g * (g + k)) };
}

void SmoothedBiquad::design (float newFrequency, float newDamping, float newGainDb, int32_t newType, bool newActive)
{
    newGainDb = limit (newGainDb, -48.0f, 48.0f, 0.0f);
    if (newGainDb > -0.1f && newGainDb < 0.1f)
        newGainDb = 0.0f;

    frequency = limit (newFrequency, 0.0001f, 0.999f, 0.5f);
    damping = limit (newDamping, 0.0004f, 5.0f, 1.0f);
    gainDb = newGainDb;
    type = newType;
    pendingSettings = { frequency, damping, gainDb, type, newActive };

    if (smoothingEnabled)
    {
        ++designCounter;
        return;
    }

    bool isActive = false;
    current = target = coefficientsOf (pendingSettings, isActive);
    currentSettings = pendingSettings;
    active = activeAfterRamp = isActive;
    if (crossFading)
        liveBank = 1 - liveBank; // the bank that was fading in holds the recent history
    ramping = crossFading = false;
}

double SmoothedBiquad::runSample (History& h, const Coefficients& c, double x)
{
    // Trapezoidal integrators: the band and low states are twice the integrators' outputs less their last ones.
    const double band = c.solve * (h.band + c.g * (x - h.low));
    const double low = h.low + c.g * band;
    h.band = 2.0 * band - h.band;
    h.low = 2.0 * low - h.low;
    const double high = x - c.k * band - low;
    return c.highMix * high + c.bandMix * band + c.lowMix * low;
}

void SmoothedBiquad::startRamp()
{
    rampFrom = currentSettings;
    fromActive = active;
    bool targetActive = false;
    target = coefficientsOf (pendingSettings, targetActive);
    activeAfterRamp = targetActive;
    appliedCounter = designCounter;
    ramping = true;
    rampPosition = 1.0f;
    samplesToRedesign = 0;

    // Designs of one shaping type and one direction of gain glide through that type; anything else
    // cross-fades between two filters, the new one starting from rest (to it, the old one's states would be
    // another filter's integrator contents, mixed by its own gains). (A shelf turning from cut to boost moves
    // its poles so far that a glide would ring.)
    const auto shaping = [] (const Settings& s) { return s.active && s.type >= lowPass1 && s.type <= highShelf; };
    const bool oneDirection = ! (rampFrom.gainDb < 0.0f && pendingSettings.gainDb > 0.0f)
                              && ! (rampFrom.gainDb > 0.0f && pendingSettings.gainDb < 0.0f);
    crossFading = ! (shaping (rampFrom) && shaping (pendingSettings) && rampFrom.type == pendingSettings.type
                     && oneDirection);
    if (crossFading)
        for (int channel = 0; channel < 2; ++channel)
            histories[1 - liveBank][channel] = History {};
    rampTo = pendingSettings;
}

void SmoothedBiquad::glideTo (float position)
{
    // The design between the two, position 1 at the old one: frequency on a logarithmic scale.
    const double logFrom = std::log ((double) rampFrom.frequency);
    const double logTo = std::log ((double) rampTo.frequency);
    Settings between = rampTo;
    between.frequency = (float) std::exp (logTo + position * (logFrom - logTo));
    between.damping = rampTo.damping + position * (rampFrom.damping - rampTo.damping);
    between.gainDb = rampTo.gainDb + position * (rampFrom.gainDb - rampTo.gainDb);
    bool ignored = false;
    current = coefficientsOf (between, ignored);
}

void SmoothedBiquad::finishRamp()
{
    current = target;
    currentSettings = rampTo;
    active = activeAfterRamp;
    if (crossFading)
        liveBank = 1 - liveBank;
    ramping = crossFading = false;
}

void SmoothedBiquad::process (float* left, float* right, int count)
{
    // A non-finite input sample is taken as silence, so it cannot poison the states.
    const auto input = [] (float v) { return std::isfinite (v) ? (double) v : 0.0; };
    float* channels[2] = { left, right };

    if (ramping)
    {
        constexpr int redesignPeriod = 16;
        History* from = histories[liveBank];
        History* to = histories[1 - liveBank];
        for (int i = 0; i < count; ++i)
        {
            rampPosition = (rampTarget - rampPosition) * rampCoeff + rampPosition;
            if (rampPosition < 0.0f)
                rampPosition = 0.0f;

            if (crossFading)
            {
                // The new filter starts from rest: it is faded in late (the cube of the ramp's progress), once its
                // start has died away.
                const double progress = 1.0 - rampPosition;
                const double weight = progress * progress * progress;
                for (int c = 0; c < 2; ++c)
                {
                    const double x = input (channels[c][i]);
                    const double old = runSample (from[c], current, x);
                    const double next = runSample (to[c], target, x);
                    channels[c][i] = (float) (old + weight * (next - old));
                }
                continue;
            }

            if (--samplesToRedesign <= 0 || rampPosition == 0.0f)
            {
                samplesToRedesign = redesignPeriod;
                if (rampPosition == 0.0f)
                    current = target;
                else
                    glideTo (rampPosition);
            }
            for (int c = 0; c < 2; ++c)
                channels[c][i] = (float) runSample (from[c], current, input (channels[c][i]));
        }

        if (rampPosition == 0.0f)
            finishRamp();
    }
    else
    {
        History* live = histories[liveBank];
        if (active)
        {
            for (int i = 0; i < count; ++i)
                for (int c = 0; c < 2; ++c)
                    channels[c][i] = (float) runSample (live[c], current, input (channels[c][i]));
        }
        else
        {
            // The output is the input; a filter switched on later starts from rest.
            live[0] = live[1] = History {};
        }

        if (designCounter != appliedCounter)
            startRamp();
    }

    flushStates();
}

void SmoothedBiquad::flushStates()
{
    // Tiny states would decay into subnormal numbers, and a non-finite one would never recover.
    for (auto& bank : histories)
        for (History& h : bank)
            for (double* s : { &h.band, &h.low })
                if (! (std::fabs (*s) >= 1.0e-15) || ! std::isfinite (*s))
                    *s = 0.0;
}
} // namespace Halden::T4M
