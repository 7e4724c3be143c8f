#pragma once

#include <cstdint>

namespace Halden::T4M
{
// A stereo second-order section with click-free design changes, reached through a short exponential ramp
// (about 20 ms). Between two designs of one type the ramp moves the design itself (frequency on a
// logarithmic scale, damping and gain) and re-designs every few samples, so every step on the way is a
// filter of that type and no louder than its settings make it; between different types, or on switching a
// section on or off, it cross-fades from the old filter's output to the new one's. Two channels run in place
// as a state-variable filter (trapezoidal integrators, double states) whose low-, band- and high-pass outputs
// are mixed to the designed response: its states are the integrators' contents, which hold what the filter's
// own low- and band-pass responses make of the signal whatever the design does on the way, so a moving design
// cannot make them ring up (a direct form, whose past outputs the new coefficients multiply, rang to several
// times the input when a deep cut near DC moved).
class SmoothedBiquad
{
public:
    enum Type : int32_t
    {
        lowPass1 = 0,
        highPass1 = 1,
        lowPass2 = 2,
        highPass2 = 3,
        peak = 4,
        lowShelf = 5,
        highShelf = 6,
        none = 7
    };

    SmoothedBiquad();

    // Back to the identity, not ramping, all states 0; rates below 32000 count as 32000. Smoothing on afterwards.
    void prepare (float rate);

    // frequency is a fraction of the Nyquist frequency, damping is 1/Q. With smoothing on the design waits
    // for the next process call and is ramped to; with it off it applies at once.
    void design (float frequency, float damping, float gainDb, int32_t type, bool active);

    // Filters count samples of both channels in place; no allocation, no locks.
    void process (float* left, float* right, int count);

    // Set and cleared by the owner: while clear, design applies at once (an owner re-applying everything).
    bool smoothingEnabled = true;

    bool isActive() const noexcept { return active; }
    bool isRamping() const noexcept { return ramping; }
    float getSampleRate() const noexcept { return sampleRate; }
    float getFrequency() const noexcept { return frequency; }
    float getDamping() const noexcept { return damping; }
    float getGainDb() const noexcept { return gainDb; }
    int32_t getType() const noexcept { return type; }

private:
    // A design as the state-variable filter runs it: the integrators' gain g and damping k, the mix of the
    // high-, band- and low-pass outputs, and 1 / (1 + g (g + k)). The default is the identity.
    struct Coefficients
    {
        double g = 1.0, k = 2.0, highMix = 1.0, bandMix = 2.0, lowMix = 1.0, solve = 0.25;
    };

    // A limited design request.
    struct Settings
    {
        float frequency = 0.5f;
        float damping = 1.0f;
        float gainDb = 0.0f;
        int32_t type = none;
        bool active = false;
    };

    // One channel's integrator states.
    struct History
    {
        double band = 0.0, low = 0.0;
    };

    // The coefficients of a design; `isActive` tells whether it does anything (else the identity).
    static Coefficients coefficientsOf (const Settings& settings, bool& isActive);
    // The state-variable form of the biquad y = b0 x + b1 x1 + b2 x2 + a1 y1 + a2 y2 (stable).
    static Coefficients stateVariableOf (double b0, double b1, double b2, double a1, double a2);
    static double runSample (History& h, const Coefficients& c, double x);

    void startRamp();
    void glideTo (float position);
    void finishRamp();
    void flushStates();

    History histories[2][2] {}; // [bank][channel]; a cross-fade runs the old bank and the new one
    int liveBank = 0;
    Coefficients current, target;
    Settings currentSettings, rampFrom, rampTo, pendingSettings;
    bool active = false;
    bool activeAfterRamp = false;
    bool ramping = false;
    bool crossFading = false;
    bool fromActive = false;
    int32_t designCounter = 0;
    int32_t appliedCounter = 0;
    int32_t samplesToRedesign = 0;
    float rampPosition = 0.0f; // 1 at the old design, 0 at the new one
    float rampCoeff = 0.002026667f;
    float rampTarget = -0.2f;
    float sampleRate = 44100.0f;
    float frequency = 0.5f;
    float damping = 1.0f;
    float gainDb = 0.0f;
    int32_t type = none;
};
} // namespace Halden::T4M
