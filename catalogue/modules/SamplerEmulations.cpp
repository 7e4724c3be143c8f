// "Velmont" and "Darrowby": vintage sampler converters without a change of sample rate. Each truncates every
// sample to the sampler's resolution, then filters it in double precision: "Velmont" with a +3 dB peak at
// 98 Hz, a resonant low-pass at 17 kHz and a sixth-order inverse-Chebyshev low-pass (20 dB stop band) at
// 20 kHz; "Darrowby" with an eighth-order one (60 dB stop band) at 20.7 kHz.
//
// The filters live in a heap object whose pointer is the module's whole state. Live objects are listed per
// module, so that init over a live object re-initialises it in place instead of leaking it, destroy frees an
// object once, and garbage in fresh memory is never taken for an object. When the allocation fails the
// pointer stays null and the module passes audio through unchanged.
#include "catalogue/modules/SamplerEmulations.h"

#include "catalogue/filters/ChebyshevII.h"
#include "catalogue/modules/ModuleDescriptors.h"
#include "catalogue/modules/ParameterlessModule.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>
#include <new>

float velmontQuantise (float x)
{
    float d = x > 1.0f ? 1.0f : x;
    d = d < -1.0f ? -1.0f : d;
    const std::int32_t v = truncateToInt32 (d * 32767.0f);
    const float magnitude = std::fabs (d);
    std::int32_t mask = ~std::int32_t { 15 };
    if (magnitude < 0.25000763f) // 8192 / 32767
        mask = ~std::int32_t { 3 };
    else if (magnitude < 0.50001526f) // 16384 / 32767
        mask = ~std::int32_t { 7 };
    return static_cast<float> (v & mask) / 32767.0f;
}

float darrowbyQuantise (float x)
{
    float d = x > 1.0f ? 1.0f : x;
    d = d < -1.0f ? -1.0f : d;
    return static_cast<float> (truncateToInt32 (d * 32767.0f)) / 32767.0f;
}

namespace
{
std::atomic<std::int32_t> failingAllocations { 0 };

constexpr double initialDenormalGuard = 1.0e-8;

// One channel of one section: the two delayed values of the direct form II and its own guard.
struct BiquadChannelState
{
    double w1 = 0.0;
    double w2 = 0.0;
    double denormalGuard = initialDenormalGuard;
};

template <int Sections>
struct CascadeChannelState
{
    double denormalGuard = initialDenormalGuard;
    double w[Sections][2] = {};
};

// A tiny value of alternating sign keeps denormals out of the recursion.
double flipGuard (double& guard)
{
    guard = -guard;
    return guard;
}

double runSection (const BiquadSection& s, double x, double& w1, double& w2, double guard)
{
    const double w = ((x - s.a1 * w1) - s.a2 * w2) + guard;
    const double y = (s.b1 * w1 + s.b0 * w) + s.b2 * w2;
    w2 = w1;
    w1 = w;
    return y;
}

void processBiquadBlock (const BiquadSection& section, float* buffer, BiquadChannelState& state)
{
    for (int n = 0; n < moduleBlockFrames; ++n)
        buffer[n] = static_cast<float> (
            runSection (section, buffer[n], state.w1, state.w2, flipGuard (state.denormalGuard)));
}

template <int Sections>
void processCascadeChannel (const BiquadCascade& cascade, float* buffer, CascadeChannelState<Sections>& state)
{
    for (int n = 0; n < moduleBlockFrames; ++n)
    {
        double value = buffer[n];
        double guard = flipGuard (state.denormalGuard);
        for (int k = 0; k < cascade.count && k < Sections; ++k)
        {
            value = runSection (cascade.storage[k], value, state.w[k][0], state.w[k][1], guard);
            guard = 0.0;
        }
        buffer[n] = static_cast<float> (value);
    }
}

// An inverse-Chebyshev low-pass of a fixed order: prototype, digital layout and sections, all inside.
template <int Order>
struct ChebyshevLowpass
{
    static constexpr int sections = (Order + 1) / 2;

    BiquadCascade cascade;
    RootLayout digital;
    ChebyshevIIPrototype prototype;
    BiquadSection sectionStorage[sections];
    RootPair prototypePairs[sections];
    RootPair digitalPairs[sections];

    void clear()
    {
        *this = ChebyshevLowpass {};
        cascade.capacity = sections;
        cascade.storage = sectionStorage;
        digital.capacity = Order;
        digital.storage = digitalPairs;
        prototype.capacity = Order;
        prototype.storage = prototypePairs;
    }

    // Stop band from `corner` (cycles per sample) upward, unity gain at DC. A repeated design with the same
    // order and attenuation keeps the prototype and rebuilds the same sections.
    void design (double stopBandDb, double corner)
    {
        prototype.design (Order, stopBandDb);
        lowPassTransform (corner, digital, prototype);
        cascade.setLayout (digital);
    }
};

// Splits the block into two channel buffers and joins them again.
void deinterleaveBlock (const float* block, float (&channels)[2][moduleBlockFrames])
{
    for (int n = 0; n < moduleBlockFrames; ++n)
    {
        channels[0][n] = block[2 * n];
        channels[1][n] = block[2 * n + 1];
    }
}

void interleaveBlock (float* block, const float (&channels)[2][moduleBlockFrames])
{
    for (int n = 0; n < moduleBlockFrames; ++n)
    {
        block[2 * n] = channels[0][n];
        block[2 * n + 1] = channels[1][n];
    }
}

// The list of live banks of one module; only init and destroy take its lock.
template <class Bank>
struct BankRegistry
{
    std::mutex lock;
    Bank* first = nullptr;

    // The live bank at this address, or null; the address is compared, never followed.
    Bank* find (const void* address)
    {
        for (Bank* b = first; b != nullptr; b = b->next)
            if (b == address)
                return b;
        return nullptr;
    }

    void add (Bank* bank)
    {
        bank->next = first;
        first = bank;
    }

    void remove (Bank* bank)
    {
        for (Bank** link = &first; *link != nullptr; link = &(*link)->next)
            if (*link == bank)
            {
                *link = bank->next;
                return;
            }
    }
};

// Entry points shared by the two modules over their bank type. A bank provides `next`, `start()` (every
// record to its start value, then the design), `design()` and `process (float*)`.
template <class Bank>
struct SamplerModule
{
    static constexpr std::uint64_t stateSize = sizeof (Bank*);

    static BankRegistry<Bank>& registry()
    {
        static BankRegistry<Bank> banks;
        return banks;
    }

    static Bank*& bankOf (void* memory) { return *static_cast<Bank**> (memory); }

    static Bank* allocate()
    {
        std::int32_t failing = failingAllocations.load (std::memory_order_relaxed);
        while (failing > 0)
            if (failingAllocations.compare_exchange_weak (failing, failing - 1, std::memory_order_relaxed))
                return nullptr;
        return new (std::nothrow) Bank;
    }

    static void init (void* memory)
    {
        BankRegistry<Bank>& banks = registry();
        std::lock_guard<std::mutex> hold (banks.lock);
        Bank* bank = banks.find (bankOf (memory));
        if (bank == nullptr)
        {
            bank = allocate();
            if (bank != nullptr)
                banks.add (bank);
        }
        if (bank != nullptr)
            bank->start();
        bankOf (memory) = bank;
    }

    static void reset (void* memory)
    {
        if (Bank* bank = bankOf (memory))
            bank->design();
    }

    static void process (void* memory, float* block)
    {
        if (Bank* bank = bankOf (memory))
            bank->process (block);
    }

    static void destroy (void* memory)
    {
        BankRegistry<Bank>& banks = registry();
        std::lock_guard<std::mutex> hold (banks.lock);
        if (Bank* bank = banks.find (bankOf (memory)))
        {
            banks.remove (bank);
            delete bank;
        }
        bankOf (memory) = nullptr;
    }
};

// ---- Velmont -------------------------------------------------------------------------------------------

struct VelmontFilterBank
{
    VelmontFilterBank* next = nullptr;
    BiquadSection peakingSection;
    BiquadChannelState peakingState[2];
    BiquadSection lowpassSection;
    BiquadChannelState lowpassState[2];
    ChebyshevLowpass<6> cascade;
    CascadeChannelState<3> cascadeState[2];
    float channelBuffer[2][moduleBlockFrames] = {};

    void start()
    {
        VelmontFilterBank* const link = next;
        *this = VelmontFilterBank {};
        next = link;
        cascade.clear();
        design();
    }

    void design()
    {
        constexpr double fs = 44100.0;
        constexpr double pi = 3.14159265358979323846;

        // +3 dB peak at 98 Hz, 1.4142 octaves wide. Each section keeps its a0 unnormalised; the processors
        // never read it.
        const double A = std::pow (10.0, 0.075);
        double w0 = 615.7521601035994 / fs;
        double s = std::sin (w0);
        double alpha = s * std::sinh (0.4901243713739373 * w0 / s);
        double a0 = 1.0 + alpha / A;
        peakingSection.a0 = a0;
        peakingSection.a1 = -2.0 * std::cos (w0) / a0;
        peakingSection.b1 = peakingSection.a1;
        peakingSection.a2 = (1.0 - alpha / A) / a0;
        peakingSection.b0 = (1.0 + alpha * A) / a0;
        peakingSection.b2 = (1.0 - alpha * A) / a0;

        // Resonant low-pass (Q = sqrt 2) at 17 kHz.
        const double f1 = std::min (0.47 * fs, 17000.0);
        w0 = 2.0 * pi * f1 / fs;
        const double c = std::cos (w0);
        alpha = std::sin (w0) / (2.0 * std::sqrt (2.0));
        a0 = 1.0 + alpha;
        lowpassSection.a0 = a0;
        lowpassSection.a1 = -2.0 * c / a0;
        lowpassSection.a2 = (1.0 - alpha) / a0;
        lowpassSection.b0 = 0.5 * (1.0 - c) / a0;
        lowpassSection.b2 = lowpassSection.b0;
        lowpassSection.b1 = (1.0 - c) / a0;

        const double f2 = std::min (0.47 * fs, 20000.0);
        cascade.design (20.0, f2 / fs);
    }

    void process (float* block)
    {
        for (int i = 0; i < moduleBlockFloats; ++i)
            block[i] = velmontQuantise (block[i]);
        deinterleaveBlock (block, channelBuffer);
        for (int ch = 0; ch < 2; ++ch)
            processBiquadBlock (peakingSection, channelBuffer[ch], peakingState[ch]);
        for (int ch = 0; ch < 2; ++ch)
            processBiquadBlock (lowpassSection, channelBuffer[ch], lowpassState[ch]);
        for (int ch = 0; ch < 2; ++ch)
            processCascadeChannel (cascade.cascade, channelBuffer[ch], cascadeState[ch]);
        interleaveBlock (block, channelBuffer);
    }
};

struct Velmont : SamplerModule<VelmontFilterBank>
{
    static constexpr const char* name = "Velmont";
};

// ---- Darrowby ------------------------------------------------------------------------------------------

struct DarrowbyFilterBank
{
    DarrowbyFilterBank* next = nullptr;
    ChebyshevLowpass<8> cascade;
    CascadeChannelState<4> cascadeState[2];
    float channelBuffer[2][moduleBlockFrames] = {};

    void start()
    {
        DarrowbyFilterBank* const link = next;
        *this = DarrowbyFilterBank {};
        next = link;
        cascade.clear();
        design();
    }

    void design() { cascade.design (60.0, 0.46938775510204084); } // 20700 / 44100

    void process (float* block)
    {
        for (int i = 0; i < moduleBlockFloats; ++i)
            block[i] = darrowbyQuantise (block[i]);
        deinterleaveBlock (block, channelBuffer);
        for (int ch = 0; ch < 2; ++ch)
            processCascadeChannel (cascade.cascade, channelBuffer[ch], cascadeState[ch]);
        interleaveBlock (block, channelBuffer);
    }
};

struct Darrowby : SamplerModule<DarrowbyFilterBank>
{
    static constexpr const char* name = "Darrowby";
};
} // namespace

void failSamplerBankAllocationsForTesting (std::int32_t count)
{
    failingAllocations.store (count > 0 ? count : 0, std::memory_order_relaxed);
}

const EffectModuleDescriptor velmontModule = ParameterlessEntryPoints<Velmont>::descriptor();
const EffectModuleDescriptor darrowbyModule = ParameterlessEntryPoints<Darrowby>::descriptor();
