#pragma once

#include "catalogue/modules/EffectModule.h"
#include "catalogue/modules/ModuleCatalogue.h"
#include "catalogue/modules/ModuleInstance.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace vantor::test
{
using ModuleBlock = std::array<float, moduleBlockFloats>;

// Every descriptor this build offers, in catalogue order.
inline std::vector<const EffectModuleDescriptor*> builtModules()
{
    std::vector<const EffectModuleDescriptor*> modules;
    for (int i = 0; i < moduleCatalogueSize; ++i)
        if (const EffectModuleDescriptor* d = moduleAt (i))
            modules.push_back (d);
    return modules;
}

inline const EffectModuleDescriptor& moduleNamed (const char* name)
{
    const EffectModuleDescriptor* d = findModule (name);
    if (d == nullptr)
        throw std::runtime_error (std::string ("no module ") + name);
    return *d;
}

// Deterministic white noise in -amplitude..amplitude.
class NoiseSource
{
public:
    explicit NoiseSource (float amplitudeToUse = 0.5f, std::uint32_t seed = 1234567u)
        : amplitude (amplitudeToUse), state (seed)
    {
    }

    float next()
    {
        state = state * 1664525u + 1013904223u;
        return amplitude * (static_cast<float> (state >> 8) / 8388608.0f - 1.0f);
    }

    void fill (ModuleBlock& block)
    {
        for (float& x : block)
            x = next();
    }

private:
    float amplitude;
    std::uint32_t state;
};

inline float blockPeak (const ModuleBlock& block)
{
    float peak = 0.0f;
    for (float x : block)
        peak = std::max (peak, std::abs (x));
    return peak;
}

inline bool blockFinite (const ModuleBlock& block)
{
    for (float x : block)
        if (! std::isfinite (x))
            return false;
    return true;
}

// Runs `frames` frames (a multiple of 64) of a stereo input through an instance and returns the output,
// interleaved; the tempo of a synced module is driven from the running position.
inline std::vector<float> renderModule (ModuleInstance& instance, const std::vector<float>& input,
                                        double samplesPerUnit = 11025.0, std::int64_t startFrame = 0)
{
    std::vector<float> output (input);
    const std::size_t blocks = input.size() / moduleBlockFloats;
    for (std::size_t b = 0; b < blocks; ++b)
    {
        instance.driveTempo (static_cast<double> (startFrame) + static_cast<double> (b * moduleBlockFrames),
                             samplesPerUnit);
        instance.process (output.data() + b * moduleBlockFloats);
    }
    return output;
}

// One channel (0 left, 1 right) of an interleaved buffer.
inline std::vector<float> channelOf (const std::vector<float>& interleaved, int channel)
{
    std::vector<float> out (interleaved.size() / 2);
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = interleaved[2 * i + static_cast<std::size_t> (channel)];
    return out;
}

inline std::vector<float> impulse (std::size_t frames, float left, float right, std::size_t at = 0)
{
    std::vector<float> v (2 * frames, 0.0f);
    v[2 * at] = left;
    v[2 * at + 1] = right;
    return v;
}

inline std::vector<float> sineInput (std::size_t frames, double hertz, float amplitude)
{
    std::vector<float> v (2 * frames);
    for (std::size_t i = 0; i < frames; ++i)
        v[2 * i] = v[2 * i + 1] = amplitude * static_cast<float> (std::sin (2.0 * M_PI * hertz * i / 44100.0));
    return v;
}

// Level in dB of a steady sine after filtering: RMS of the output over RMS of the input, from `skip` on.
inline double gainDb (const std::vector<float>& in, const std::vector<float>& out, std::size_t skip)
{
    double a = 0.0;
    double b = 0.0;
    for (std::size_t i = 2 * skip; i < in.size(); ++i)
    {
        a += static_cast<double> (in[i]) * in[i];
        b += static_cast<double> (out[i]) * out[i];
    }
    return 10.0 * std::log10 (b / a);
}
} // namespace vantor::test
