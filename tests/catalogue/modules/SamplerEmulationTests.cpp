// "Velmont" and "Darrowby": the converters' truncation, the responses against their inverse-Chebyshev
// designs, and the life cycle of their heap object (repeated init and destroy, a failed allocation).
#include "ModuleTestSupport.h"

#include "catalogue/filters/ChebyshevII.h"
#include "catalogue/modules/SamplerEmulations.h"

#include <complex>

using namespace vantor::test;

namespace
{
struct QuantiserCase
{
    float input;
    float expected;
};

TEST (SamplerEmulations, VelmontKeepsFewerBitsAsTheLevelRises)
{
    const QuantiserCase cases[] = {
        { 0.1f, 3276.0f / 32767.0f }, // 14 bits: 3276 stays
        { 0.3f, 9824.0f / 32767.0f }, // 13 bits: 9830 becomes 9824
        { 0.6f, 19648.0f / 32767.0f }, // 12 bits: 19660 becomes 19648
        { -0.30001f, -9832.0f / 32767.0f }, // rounds away from zero below it
        { 1.0f, 32752.0f / 32767.0f },      { 7.5f, 32752.0f / 32767.0f },
        { -1.0f, -32768.0f / 32767.0f },    { 0.0f, 0.0f },
    };
    for (const QuantiserCase& c : cases)
        EXPECT_EQ (velmontQuantise (c.input), c.expected) << c.input;
}

TEST (SamplerEmulations, DarrowbyTruncatesToSixteenBits)
{
    const QuantiserCase cases[] = {
        { 1.0f, 1.0f },    { 3.0f, 1.0f }, { 0.5f, 16383.0f / 32767.0f }, { -0.5f, -16383.0f / 32767.0f },
        { 2.0e-5f, 0.0f },
    };
    for (const QuantiserCase& c : cases)
        EXPECT_EQ (darrowbyQuantise (c.input), c.expected) << c.input;

    ModuleInstance instance (moduleNamed ("Darrowby"));
    const std::vector<float> out = renderModule (instance, std::vector<float> (2 * 4096, 0.5f));
    EXPECT_NEAR (out.back(), 16383.0f / 32767.0f, 1.0e-6f) << "unity gain at DC";
}

// Gain in dB of the module at a frequency: a bin-exact DFT (4410 frames, 10 Hz bins) of output over input,
// after the filters have settled.
double measuredGainDb (const char* name, double hertz)
{
    constexpr std::size_t frames = 64 * 210;
    constexpr std::size_t window = 4410;
    ModuleInstance instance (moduleNamed (name));
    const std::vector<float> in = sineInput (frames, hertz, 0.5f);
    const std::vector<float> out = renderModule (instance, in);
    std::complex<double> a;
    std::complex<double> b;
    for (std::size_t n = frames - window; n < frames; ++n)
    {
        const std::complex<double> e = std::polar (1.0, -2.0 * M_PI * hertz * static_cast<double> (n) / 44100.0);
        a += static_cast<double> (in[2 * n]) * e;
        b += static_cast<double> (out[2 * n]) * e;
    }
    return 20.0 * std::log10 (std::abs (b) / std::abs (a));
}

// The design each module is built from, evaluated on its own: the inverse-Chebyshev cascade (order, stop
// band, corner in Hz), preceded for "Velmont" by its peak and low-pass sections.
class ReferenceDesign
{
public:
    ReferenceDesign (int order, double stopBandDb, double cornerHertz)
    {
        prototype.capacity = digital.capacity = order;
        prototype.storage = prototypePairs;
        digital.storage = digitalPairs;
        prototype.design (order, stopBandDb);
        lowPassTransform (cornerHertz / 44100.0, digital, prototype);
        cascade.capacity = 4;
        cascade.storage = sections;
        cascade.setLayout (digital);
    }

    // A section ahead of the cascade, (b0, b1, b2, a1, a2) normalised by a0.
    void addSection (double b0, double b1, double b2, double a1, double a2)
    {
        extra.push_back ({ 1.0, a1, a2, b1, b2, b0 });
    }

    double gainDb (double hertz) const
    {
        std::complex<double> h = cascade.response (hertz / 44100.0);
        const double w = 2.0 * M_PI * hertz / 44100.0;
        const std::complex<double> z1 = std::polar (1.0, -w);
        const std::complex<double> z2 = std::polar (1.0, -2.0 * w);
        for (const BiquadSection& s : extra)
            h *= (s.b0 + s.b1 * z1 + s.b2 * z2) / (1.0 + s.a1 * z1 + s.a2 * z2);
        return 20.0 * std::log10 (std::abs (h));
    }

private:
    ChebyshevIIPrototype prototype;
    RootLayout digital;
    BiquadCascade cascade;
    RootPair prototypePairs[4] {};
    RootPair digitalPairs[4] {};
    BiquadSection sections[4] {};
    std::vector<BiquadSection> extra;
};

ReferenceDesign velmontDesign()
{
    ReferenceDesign design (6, 20.0, 20000.0);
    // +3 dB peak at 98 Hz over 1.4142 octaves (the audio-cookbook peaking section).
    const double A = std::pow (10.0, 3.0 / 40.0);
    double w0 = 2.0 * M_PI * 98.0 / 44100.0;
    double alpha = std::sin (w0) * std::sinh (std::log (2.0) / 2.0 * 1.4142 * w0 / std::sin (w0));
    double a0 = 1.0 + alpha / A;
    design.addSection ((1.0 + alpha * A) / a0, -2.0 * std::cos (w0) / a0, (1.0 - alpha * A) / a0,
                       -2.0 * std::cos (w0) / a0, (1.0 - alpha / A) / a0);
    // Low-pass at 17 kHz, Q = sqrt 2.
    w0 = 2.0 * M_PI * 17000.0 / 44100.0;
    const double c = std::cos (w0);
    alpha = std::sin (w0) / (2.0 * std::sqrt (2.0));
    a0 = 1.0 + alpha;
    design.addSection (0.5 * (1.0 - c) / a0, (1.0 - c) / a0, 0.5 * (1.0 - c) / a0, -2.0 * c / a0, (1.0 - alpha) / a0);
    return design;
}

struct ResponsePoint
{
    double hertz;
    double toleranceDb;
};

TEST (SamplerEmulations, DarrowbyFollowsItsEighthOrderDesign)
{
    const ReferenceDesign design (8, 60.0, 20700.0);
    EXPECT_LE (design.gainDb (21000.0), -60.0);
    for (const ResponsePoint p : { ResponsePoint { 1000.0, 0.05 }, { 15000.0, 0.1 }, { 21000.0, 1.5 } })
        EXPECT_NEAR (measuredGainDb ("Darrowby", p.hertz), design.gainDb (p.hertz), p.toleranceDb) << p.hertz;
    EXPECT_NEAR (measuredGainDb ("Darrowby", 1000.0), 0.0, 0.05);
}

TEST (SamplerEmulations, VelmontFollowsItsPeakLowPassAndSixthOrderDesign)
{
    const ReferenceDesign design = velmontDesign();
    EXPECT_NEAR (design.gainDb (98.0), 3.0, 0.1);
    for (const ResponsePoint p : { ResponsePoint { 98.0, 0.1 }, { 10000.0, 0.1 }, { 21000.0, 1.0 } })
        EXPECT_NEAR (measuredGainDb ("Velmont", p.hertz), design.gainDb (p.hertz), p.toleranceDb) << p.hertz;
    EXPECT_LE (measuredGainDb ("Velmont", 21000.0), -20.0);
}

std::vector<float> renderFresh (const char* name, const std::vector<float>& in)
{
    ModuleInstance instance (moduleNamed (name));
    return renderModule (instance, in);
}

TEST (SamplerEmulations, InitOverALiveInstanceStartsItAgainWithoutLeaking)
{
    // LeakSanitizer reports the first object if the second init allocated another.
    const std::vector<float> in = sineInput (1024, 440.0, 0.7f);
    for (const char* name : { "Velmont", "Darrowby" })
    {
        ModuleInstance instance (moduleNamed (name));
        renderModule (instance, in);
        const void* bank = *static_cast<void**> (instance.state());
        instance.descriptor().init (instance.state());
        EXPECT_EQ (*static_cast<void**> (instance.state()), bank) << name;
        EXPECT_EQ (renderModule (instance, in), renderFresh (name, in)) << name << ": as fresh as a new instance";
    }
}

TEST (SamplerEmulations, DestroyTwiceFreesOnceAndInitAfterDestroyStartsAgain)
{
    const std::vector<float> in = sineInput (512, 440.0, 0.7f);
    for (const char* name : { "Velmont", "Darrowby" })
    {
        const EffectModuleDescriptor& d = moduleNamed (name);
        alignas (void*) unsigned char memory[8];
        d.init (memory);
        d.destroy (memory);
        d.destroy (memory); // AddressSanitizer reports a second free
        d.init (memory);
        std::vector<float> out = in;
        for (std::size_t b = 0; b < out.size() / moduleBlockFloats; ++b)
            d.process (memory, 0, out.data() + b * moduleBlockFloats, 0);
        EXPECT_EQ (out, renderFresh (name, in)) << name;
        d.destroy (memory);
    }
}

TEST (SamplerEmulations, AFailedAllocationLeavesAModuleThatPassesAudioThrough)
{
    const std::vector<float> in = sineInput (512, 440.0, 0.7f);
    for (const char* name : { "Velmont", "Darrowby" })
    {
        failSamplerBankAllocationsForTesting (1);
        ModuleInstance instance (moduleNamed (name));
        failSamplerBankAllocationsForTesting (0);
        EXPECT_EQ (*static_cast<void**> (instance.state()), nullptr) << name;
        instance.reset();
        EXPECT_EQ (renderModule (instance, in), in) << name;
        // A later init gets its object and the module sounds again.
        instance.descriptor().init (instance.state());
        EXPECT_EQ (renderModule (instance, in), renderFresh (name, in)) << name;
    }
}
} // namespace
