#pragma once

#include <cstdint>

namespace Halden::T4M
{
// A stereo second-order section with click-free design changes: a new design is reached through a short
// exponential ramp (about 20 ms) of all five coefficients. Processes two channels in place with double
// states. An inactive design is the identity with the same poles, so switching a section on or off ramps too.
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
    struct Coefficients
    {
        float b0 = 0.0f, b1 = 0.0f, b2 = 0.0f, a1 = 0.0f, a2 = 0.0f;
    };

    static Coefficients interpolate (const Coefficients& start, const Coefficients& delta, float position);
    void runSample (double* state, const Coefficients& c, float& sample);
    void flushStates();

    double states[4] {}; // left s1, s2, right s1, s2
    Coefficients current, rampStart, rampDelta, pending;
    bool active = false;
    bool activeAfterRamp = false;
    bool pendingActive = false;
    bool ramping = false;
    int32_t designCounter = 0;
    int32_t appliedCounter = 0;
    float rampPosition = 0.0f;
    float rampCoeff = 0.002026667f;
    float rampTarget = -0.2f;
    float sampleRate = 44100.0f;
    float frequency = 0.5f;
    float damping = 1.0f;
    float gainDb = 0.0f;
    int32_t type = none;
};
} // namespace Halden::T4M
