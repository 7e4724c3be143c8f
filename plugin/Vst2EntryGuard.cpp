#include "plugin/Vst2EntryGuard.h"

#include "plugin/Vst2Interface.h"
#include "plugin/Vst2ParameterProperties.h"
#include "plugin/Vst2ProcessGate.h"
#include "plugin/Vst2TypedValue.h"
#include "shell/HostHandOver.h"

// The VST2 binary interface of the free header the client is built against (see
// third_party_shims); this file is compiled with -Wno-cpp for the header's #warning lines.
#include <pluginterfaces/fst/aeffectx.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <mutex>
#include <utility>
#include <vector>

namespace vantor
{
namespace
{
// The processor of each guarded effect, for the calls the guard answers itself (never on the audio thread).
std::mutex processorsLock;
std::vector<std::pair<const AEffect*, juce::AudioProcessor*>> processors;

juce::AudioProcessor* processorOf (const AEffect* effect)
{
    const std::scoped_lock lock (processorsLock);
    const auto found = std::find_if (processors.begin(), processors.end(),
                                     [effect] (const auto& entry) { return entry.first == effect; });
    return found != processors.end() ? found->second : nullptr;
}

void forgetProcessorOf (const AEffect* effect)
{
    const std::scoped_lock lock (processorsLock);
    std::erase_if (processors, [effect] (const auto& entry) { return entry.first == effect; });
}

// Each guarded effect's process gate. The process callbacks find it without a lock: the list only grows (a node whose
// effect closed is taken by the next effect made), and its nodes live as long as the module.
struct GateNode
{
    std::atomic<const AEffect*> effect { nullptr };
    Vst2ProcessGate gate;
    GateNode* next = nullptr;
};

struct GateList
{
    std::atomic<GateNode*> head { nullptr };

    ~GateList()
    {
        for (auto* node = head.load(); node != nullptr;)
            delete std::exchange (node, node->next);
    }
};

GateList gates;

void giveGate (const AEffect* effect)
{
    for (auto* node = gates.head.load (std::memory_order_acquire); node != nullptr; node = node->next)
    {
        const AEffect* none = nullptr;
        if (node->effect.compare_exchange_strong (none, effect, std::memory_order_acq_rel))
            return;
    }
    auto* node = new GateNode;
    node->effect.store (effect, std::memory_order_relaxed);
    node->next = gates.head.load (std::memory_order_relaxed);
    while (! gates.head.compare_exchange_weak (node->next, node, std::memory_order_acq_rel))
    {
    }
}

Vst2ProcessGate* gateOf (const AEffect* effect) noexcept
{
    for (auto* node = gates.head.load (std::memory_order_acquire); node != nullptr; node = node->next)
        if (node->effect.load (std::memory_order_acquire) == effect)
            return &node->gate;
    return nullptr;
}

void takeGateBack (const AEffect* effect) noexcept
{
    for (auto* node = gates.head.load (std::memory_order_acquire); node != nullptr; node = node->next)
    {
        const AEffect* expected = effect;
        if (node->effect.compare_exchange_strong (expected, nullptr, std::memory_order_acq_rel))
            return;
    }
}

// A process call, or an event delivery for the next one, that meets a suspend or resume under way is turned away
// (the client frees and reallocates the buffers they write there).
template <typename Call>
bool passGate (const AEffect* effect, Call&& call)
{
    auto* gate = gateOf (effect);
    if (gate == nullptr)
    {
        call();
        return true;
    }
    const Vst2ProcessGate::ProcessPass pass (*gate);
    if (pass)
        call();
    return (bool) pass;
}

// The opcode under which the client knows a VST 2.4 opcode: the header's placeholder where it has one. (The header
// marks the names it has not verified as deprecated; these are those names.)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
int clientOpcode (int opcode)
{
    switch (opcode)
    {
        case vst2::effSetBypass: return effSetBypass;
        case vst2::effGetTailSize: return effGetTailSize;
        case vst2::effKeysRequired: return effKeysRequired;
        case vst2::effGetNumMidiInputChannels: return effGetNumMidiInputChannels;
        case vst2::effGetNumMidiOutputChannels: return effGetNumMidiOutputChannels;
        default: return opcode;
    }
}
#pragma GCC diagnostic pop

// JUCE's callbacks are the same for every instance of the module.
std::atomic<AEffectDispatcherProc> clientDispatcher { nullptr };
std::atomic<AEffectProcessProc> clientProcess { nullptr };
std::atomic<AEffectProcessDoubleProc> clientProcessDouble { nullptr };

// Larger system-exclusive messages than this are not passed on.
constexpr VstIntPtr kMaxSysexBytes = 1 << 20;
// Events are passed on in batches of this many when some had to be left out.
constexpr int kEventBatch = 64;

// The interface's event list with room for one batch.
struct EventBatch
{
    int numEvents = 0;
    VstIntPtr reserved = 0;
    VstEvent* events[kEventBatch] {};
};
static_assert (offsetof (EventBatch, numEvents) == offsetof (VstEvents, numEvents)
                   && offsetof (EventBatch, events) == offsetof (VstEvents, events),
               "a batch is laid out as the interface's event list");

bool isUsable (const VstEvent* event)
{
    if (event == nullptr)
        return false;

    if (event->type != kVstSysExType)
        return true;

    const auto* sysex = reinterpret_cast<const VstMidiSysexEvent*> (event);
    return sysex->sysexDump != nullptr && sysex->dumpBytes > 0 && sysex->dumpBytes <= kMaxSysexBytes;
}

VstIntPtr passEvents (AEffectDispatcherProc dispatch, AEffect* effect, VstEvents* events)
{
    bool allUsable = true;
    for (int i = 0; i < events->numEvents && allUsable; ++i)
        allUsable = isUsable (events->events[i]);

    if (allUsable)
        return dispatch (effect, effProcessEvents, 0, 0, events, 0.0f);

    // The client adds each list it is handed to the block's events, so batches add up to the whole.
    EventBatch batch;
    const auto flush = [&]
    {
        if (batch.numEvents > 0)
            dispatch (effect, effProcessEvents, 0, 0, &batch, 0.0f);
        batch.numEvents = 0;
    };

    for (int i = 0; i < events->numEvents; ++i)
    {
        if (! isUsable (events->events[i]))
            continue;

        batch.events[batch.numEvents++] = events->events[i];
        if (batch.numEvents == kEventBatch)
            flush();
    }
    flush();
    return 1;
}

VstIntPtr guardedDispatcher (AEffect* effect, int opcode, int index, VstIntPtr value, void* ptr, float opt)
{
    const auto dispatch = clientDispatcher.load (std::memory_order_acquire);

    if (opcode == effProcessEvents)
    {
        auto* events = static_cast<VstEvents*> (ptr);
        VstIntPtr answer = 0;
        if (events != nullptr && events->numEvents > 0)
            passGate (effect, [&] { answer = passEvents (dispatch, effect, events); });
        return answer;
    }

    if (opcode == effMainsChanged)
    {
        auto* gate = gateOf (effect);
        if (gate == nullptr)
            return dispatch (effect, opcode, index, value, ptr, opt);
        const Vst2ProcessGate::Closed closed (*gate);
        return dispatch (effect, opcode, index, value, ptr, opt);
    }

    if (opcode == vst2::effGetParameterProperties)
    {
        auto* processor = processorOf (effect);
        return processor != nullptr && vst2::answerParameterProperties (*processor, index, ptr) ? 1 : 0;
    }

    // A typed value goes in as a value the host set (through the client's own setParameter).
    if (opcode == effString2Parameter)
        if (auto* processor = processorOf (effect))
            if (const auto reading = vst2::readTypedValue (*processor, index, static_cast<const char*> (ptr));
                reading.readsTypedText)
            {
                if (! reading.value)
                    return 0;
                effect->setParameter (effect, index, *reading.value);
                return 1;
            }

    if (opcode == effClose)
    {
        forgetProcessorOf (effect);
        takeGateBack (effect);
    }

    const ScopedHostHandOver handOver (opcode == effSetProgram || opcode == effSetChunk);
    return dispatch (effect, clientOpcode (opcode), index, value, ptr, opt);
}

template <typename Sample>
bool canProcess (const AEffect* effect, Sample** inputs, Sample** outputs, int frames)
{
    return effect != nullptr && frames >= 0 && (outputs != nullptr || effect->numOutputs == 0)
           && (inputs != nullptr || effect->numInputs == 0);
}

void guardedProcess (AEffect* effect, float** inputs, float** outputs, int frames)
{
    if (canProcess (effect, inputs, outputs, frames)
        && ! passGate (effect, [&] { clientProcess.load (std::memory_order_acquire) (effect, inputs, outputs, frames); }))
        writeVst2Silence (outputs, effect->numOutputs, frames);
}

void guardedProcessDouble (AEffect* effect, double** inputs, double** outputs, int frames)
{
    if (canProcess (effect, inputs, outputs, frames)
        && ! passGate (effect,
                       [&] { clientProcessDouble.load (std::memory_order_acquire) (effect, inputs, outputs, frames); }))
        writeVst2Silence (outputs, effect->numOutputs, frames);
}
} // namespace

void* guardVst2Effect (void* opaque, juce::AudioProcessor& processor)
{
    auto* effect = static_cast<AEffect*> (opaque);
    if (effect == nullptr)
        return nullptr;

    {
        const std::scoped_lock lock (processorsLock);
        processors.emplace_back (effect, &processor);
    }
    giveGate (effect);

    if (effect->dispatcher != nullptr && effect->dispatcher != &guardedDispatcher)
    {
        clientDispatcher.store (effect->dispatcher, std::memory_order_release);
        effect->dispatcher = &guardedDispatcher;
    }
    if (effect->processReplacing != nullptr && effect->processReplacing != &guardedProcess)
    {
        clientProcess.store (effect->processReplacing, std::memory_order_release);
        effect->processReplacing = &guardedProcess;
    }
    if (effect->processDoubleReplacing != nullptr && effect->processDoubleReplacing != &guardedProcessDouble)
    {
        clientProcessDouble.store (effect->processDoubleReplacing, std::memory_order_release);
        effect->processDoubleReplacing = &guardedProcessDouble;
    }
    return effect;
}
} // namespace vantor
