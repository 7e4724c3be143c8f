#include "shell/MorrowVantor.h"

#include "engine/EffectSections.h"
#include "engine/GlobalParameterId.h"
#include "shell/ChainedTail.h"
#include "shell/EffectTailLength.h"
#include "shell/ParameterTextParser.h"

#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <thread>

namespace
{
namespace Group = InstrumentParameterGroup;

namespace Row = InstrumentRow;

constexpr int kEffectPartKind = 0;
constexpr int kSamplePartKind = 2;

const InstrumentParameterRow& row (int index)
{
    return kVantorParameters[(size_t) index];
}

bool isSectionGroup (RowGroup group)
{
    return group.routing == RowRouting::section;
}
bool isEffectGroup (RowGroup group)
{
    return group.routing == RowRouting::effectSection;
}

// Index into a name table of n entries for value x, as int (k * x) clamped to the table.
int pickIndex (int n, float k, float x)
{
    return juce::jlimit (0, n - 1, (int) (k * x));
}

template <typename Table>
const char* pickName (const Table& table, float k, float x)
{
    return table[(size_t) pickIndex ((int) table.size(), k, x)];
}

// Formant and Del Time hold one of their steps whichever path sets them (host, editor, preset, state), so
// that a value reads back and saves as it was restored: with n = steps - 1 the value becomes
// k / n, k = min (n, int ((n + 0.9) x)), the step its text names.
float onItsStep (int index, float value)
{
    int steps = 0;
    if (index == Row::formant)
        steps = 25;
    else if (index == Row::delayTime)
        steps = stepCount (SteppedEffectRow::delayDivision);
    if (steps == 0)
        return value;

    const int n = steps - 1;
    const int k = std::min (n, (int) (((float) n + 0.9f) * value));
    return (float) k / (float) n;
}

// The patch of a model state: "EN00" plays the ensemble (state 1), "EN01" the single voice (state 0).
juce::String modelPatchNameOf (int state)
{
    return state == 1 ? "EN00" : "EN01";
}

// "Vibrato Speed" spans the upper half of the engine's LFO rate: its sound and its text both read it here.
float vibratoSpeedEngineValue (float x)
{
    return x * 0.5f + 0.5f;
}

// Every row of an effect section may change how long it rings, the release how long the voices do, and the Level
// how loud it all leaves.
bool isTailRow (int index)
{
    return isEffectGroup (row (index).group) || index == InstrumentRow::sustainLength || index == InstrumentRow::level;
}

// The row that switches an effect section on.
int switchRowOf (RowGroup group)
{
    for (int i = 0; i < kNumInstrumentParameters; ++i)
        if (row (i).group == group && row (i).engineId == kSwitchRowEngineId)
            return i;
    return -1;
}

int octaveRowSlot (int index)
{
    for (size_t i = 0; i < kOctaveRows.size(); ++i)
        if (kOctaveRows[i] == index)
            return (int) i;
    return -1;
}

void writeInt32LE (char* p, int32_t v)
{
    const auto u = (uint32_t) v;
    p[0] = (char) (u & 0xff);
    p[1] = (char) ((u >> 8) & 0xff);
    p[2] = (char) ((u >> 16) & 0xff);
    p[3] = (char) ((u >> 24) & 0xff);
}

int32_t readInt32LE (const unsigned char* p)
{
    return (int32_t) ((uint32_t) p[0] | ((uint32_t) p[1] << 8) | ((uint32_t) p[2] << 16) | ((uint32_t) p[3] << 24));
}
} // namespace

MorrowVantor::MorrowVantor (MorrowEngineAccess& e, HostNotifier* notifier) : engine (e), hostNotifier (notifier)
{
    for (auto& p : sectionParts)
        p.store (-1);
    for (auto& p : effectParts)
        p.store (-1);
    for (auto& slot : modelSlots)
        slot.store (-1);

    std::memcpy (patchName.data(), "Vantor", 6);

    for (int i = 0; i < kNumInstrumentParameters; ++i)
    {
        parameterValues[(size_t) i].store (row (i).defaultValue);
        setParameterValue (i, row (i).defaultValue);
    }

    engine.setOverrideProgramType (102);
    engine.setReleaseHeadroom (40);

    // Both models are made resident now: the patches, their parts and every row's value text are there from
    // the start, and a switch between them is a choice, made wherever the switch arrives.
    loadModels();
}

juce::String MorrowVantor::getParameterName (int index) const
{
    return isValidIndex (index) ? juce::String (row (index).name) : juce::String();
}

float MorrowVantor::getParameterDefaultValue (int index) const
{
    return isValidIndex (index) ? row (index).defaultValue : 0.0f;
}

juce::String MorrowVantor::getParameterText (int index) const
{
    return isValidIndex (index) ? getParameterTextForValue (index, getParameterValue (index)) : juce::String();
}

int MorrowVantor::getParameterNumSteps (int index) const
{
    if (! isValidIndex (index))
        return kContinuousSteps;

    if (octaveRowSlot (index) >= 0)
        return 3;

    switch (index)
    {
        case Row::formant: return 25;
        case Row::tinctorTimbre: return stepCount (SteppedEffectRow::tinctorProfile);
        case Row::delayTime: return stepCount (SteppedEffectRow::delayDivision);
        case Row::samplePoly: return (int) (96.0f * kPolyphonyScale + 0.1f);
        case Row::ensemble:
        case Row::splitDual: return 2;
        default: break;
    }

    return row (index).engineId != kSwitchRowEngineId ? kContinuousSteps : 2;
}

int MorrowVantor::getParameterGroup (int index) const
{
    if (index >= 0 && index <= 36)
        return 0;
    if (index >= 37 && index <= 41)
        return 1;
    if (index >= 42 && index <= 48)
        return 2;
    if (index >= 49 && index <= 53)
        return 3;
    if (index >= 54 && index <= 61)
        return 4;
    if (index >= 62 && index <= 68)
        return 5;
    if (index >= 69 && index <= 70)
        return 6;
    return -1;
}

juce::String MorrowVantor::getParameterGroupName (int group) const
{
    return group >= 0 && group < kNumDisplayGroups ? juce::String (kVantorDisplayGroupNames[(size_t) group])
                                                   : juce::String();
}

float MorrowVantor::getParameterValue (int index) const
{
    return isValidIndex (index) ? parameterValues[(size_t) index].load (std::memory_order_relaxed) : 0.0f;
}

// Every value from outside (host, editor, preset, state, text query) passes here and nowhere else: the one rule
// (see unitValueFromOutside) with the row's default, the neutral setting the instance starts with, for a NaN.
// The engine takes the values as they leave here.
float MorrowVantor::sanitise (int index, float value) const noexcept
{
    return unitValueFromOutside (value, row (index).defaultValue);
}

void MorrowVantor::setParameterValue (int index, float value)
{
    if (! isValidIndex (index))
        return;

    value = onItsStep (index, sanitise (index, value));
    parameterValues[(size_t) index].store (value, std::memory_order_relaxed);

    if (hostNotifier != nullptr && isTailRow (index))
        hostNotifier->tailSettingsChanged();

    if (engine.getPatchCount() == 0)
        return;

    routeToEngine (index, value);
}

double MorrowVantor::getTailSeconds (double bpm) const noexcept
{
    if (! (bpm > 0.0) || ! std::isfinite (bpm))
        bpm = kTailFallbackBpm;
    // The voices' release, then the sections that are on, one after another: the tail of each, and a sound of its
    // own that it plays on while the voices are loud (the Tinctor's crackle), plays through the ones after it.
    std::array<int, Group::numEffectSections> parts {};
    int stages = 0;
    for (int effect = 0; effect < Group::numEffectSections; ++effect)
        if (getParameterValue (switchRowOf (Group::effectSection (effect))) > 0.5f)
            parts[(std::size_t) stages++] = getEffectPart (effect);
    // The Level scales what leaves the sections by the square of its value (the engine's master law): the chain
    // has that much less, or more, to fall.
    const double level = getParameterValue (Row::level);
    if (! (level > 0.0))
        return 0.0;
    const double chainFloorDb = std::min (0.0, kTailFloorDb - 40.0 * std::log10 (level));
    // The release falls by as many decibels every second at any level, from the loudest a voice plays.
    const double perDecibel = engine.getReleaseTailSeconds (kTailFloorDb, kTailLowestKey) / -kTailFloorDb;
    return chained_tail::tailSeconds (
        stages, chainFloorDb,
        [perDecibel] (double levelDb)
        {
            return levelDb > kLoudestVoiceDb ? -std::numeric_limits<double>::infinity()
                                             : perDecibel * (kLoudestVoiceDb - levelDb);
        },
        [this, &parts, bpm] (int stage, double floorDb)
        { return engine.getEffectTailSeconds (parts[(std::size_t) stage], bpm, floorDb); },
        [this, &parts] (int stage, double floorDb)
        { return engine.getEffectOwnSoundTail (parts[(std::size_t) stage], floorDb); });
}

void MorrowVantor::routeToEngine (int index, float value)
{
    const auto& r = row (index);

    if (r.group == Group::engineParameter)
    {
        auto engineValue = value;
        if (index == Row::level)
            engineValue = value * levelScale.load (std::memory_order_relaxed);
        else if (index == Row::samplePoly)
            engineValue = value * kPolyphonyScale;
        else if (index == Row::vibratoSpeed)
            engineValue = vibratoSpeedEngineValue (value);
        engine.setParameter (0, r.engineId, engineValue);
    }
    else if (r.group == Group::globalControl)
    {
        engine.setControl (r.engineId, value);
    }
    else if (isSectionGroup (r.group) || isEffectGroup (r.group))
    {
        const int part = isSectionGroup (r.group) ? getSectionPart (r.group.index) : getEffectPart (r.group.index);
        if (part < 0)
            return;

        if (r.engineId == kSwitchRowEngineId)
            engine.setParameter (part, r.engineId, 1.0f - value);
        else
            engine.setParameter (part, r.engineId, value);
    }
    else if (r.group == Group::modelSwitch)
    {
        setModelSwitch (value);
    }
}

void MorrowVantor::setModelSwitch (float value)
{
    const int newState = value > 0.5f ? 1 : 0;
    modelState.store (newState, std::memory_order_relaxed);
    if (const int slot = modelSlots[(size_t) newState].load (std::memory_order_relaxed); slot >= 0)
        engine.chooseSoundingSlot (slot);
}

juce::String MorrowVantor::getModelPatchName() const
{
    const int state = modelState.load (std::memory_order_relaxed);
    if (state < 0 || modelSlots[(size_t) state].load (std::memory_order_relaxed) < 0)
        return {};
    return modelPatchNameOf (state);
}

void MorrowVantor::loadModels()
{
    if (engine.getPatchCount() == 0 || ! engine.mayRebuildEngineHere())
        return;

    for (int state = 0; state < (int) modelSlots.size(); ++state)
        modelSlots[(size_t) state].store (engine.makePatchResident (modelPatchNameOf (state)), std::memory_order_relaxed);
    if (modelSlots[0].load() < 0 && modelSlots[1].load() < 0)
        return;

    // Each resident model is given every row's value in turn (writes reach the engine chosen to sound); then
    // the model the row names sounds, or the other one when its patch is missing. The model patches share one
    // layout of parts, so one search serves both.
    bool findParts = true;
    for (const auto& slot : modelSlots)
        if (slot.load() >= 0)
        {
            engine.chooseSoundingSlot (slot.load());
            if (findParts)
            {
                findModelParts();
                levelScale.store (engine.getParameter (0, toInt (GlobalParameterId::masterLevel)),
                                  std::memory_order_relaxed);
                findParts = false;
            }
            sendRowsToSoundingEngine();
            for (int part = 1; part <= 10; ++part)
                engine.setParameter (part, toInt (PartParameterId::voiceMuteFadeout), 0.07f);
        }
    const int state = modelState.load (std::memory_order_relaxed) == 1 ? 1 : 0;
    const int wanted = modelSlots[(size_t) state].load(), other = modelSlots[(size_t) (1 - state)].load();
    engine.chooseSoundingSlot (wanted >= 0 ? wanted : other);
    engine.setReleaseHeadroom (20);
}

void MorrowVantor::sendRowsToSoundingEngine()
{
    for (int i = 0; i < kNumInstrumentParameters; ++i)
        if (i != Row::ensemble)
            routeToEngine (i, getParameterValue (i));
}

void MorrowVantor::findModelParts()
{
    // The effect sections, in the order of effectParts.
    for (size_t i = 0; i < effectParts.size(); ++i)
    {
        const auto search = effectPartSearch (static_cast<EffectSection> (i));
        effectParts[i].store (search.fromTheEnd ? engine.findLastPart (kEffectPartKind, search.effectId, true)
                                                : engine.findFirstPart (kEffectPartKind, search.effectId, true));
    }

    // Cello is the last sample part; Contra Bass, Horn, Trumpet, Violin and Viola count back from it.
    sectionParts[5].store (engine.findLastPart (kSamplePartKind, 0, false));
    for (int n = 1; n <= 5; ++n)
        sectionParts[(size_t) (5 - n)].store (engine.findPartFromEnd (kSamplePartKind, n, false));
}

int MorrowVantor::getSectionPart (int section) const noexcept
{
    return section >= 0 && section < (int) sectionParts.size() ? sectionParts[(size_t) section].load() : -1;
}

int MorrowVantor::getEffectPart (int effect) const noexcept
{
    return effect >= 0 && effect < (int) effectParts.size() ? effectParts[(size_t) effect].load() : -1;
}

juce::String MorrowVantor::getParameterTextForValue (int index, float x) const
{
    if (! isValidIndex (index) || engine.getPatchCount() == 0)
        return {};

    x = sanitise (index, x);
    const auto& r = row (index);

    if (index == Row::ensemble || r.engineId == kSwitchRowEngineId)
        return x > 0.5f ? "On" : "Off";

    if (const int slot = octaveRowSlot (index); slot >= 0)
    {
        const int n = juce::jlimit (0, 2, (int) (2.9f * x));
        return kOctaveNames[(size_t) (kOctaveNameBase[(size_t) slot] + n)];
    }

    switch (index)
    {
        case Row::splitDual: return x <= 0.5f ? "Split" : "Dual";
        case Row::formant: return pickName (kFormantNames, 24.9f, x);
        case Row::tinctorTimbre: return stepText (SteppedEffectRow::tinctorProfile, x);
        case Row::delayTime: return stepText (SteppedEffectRow::delayDivision, x);
        case Row::samplePoly: return juce::String (1 + (int) ((96.0f * kPolyphonyScale - 0.1f) * x));
        case Row::level: return juce::String::formatted ("%.0f %%", (double) (x * 100.0f));
        default: break;
    }

    if (r.group == Group::engineParameter)
        return engine.getParameterText (0, r.engineId, index == Row::vibratoSpeed ? vibratoSpeedEngineValue (x) : x);

    if (isSectionGroup (r.group) || isEffectGroup (r.group))
    {
        const int part = isSectionGroup (r.group) ? getSectionPart (r.group.index) : getEffectPart (r.group.index);
        return part < 0 ? juce::String() : engine.getParameterText (part, r.engineId, x);
    }

    if (r.group == Group::globalControl)
        return engine.getControlText (r.engineId, x);

    return {};
}

std::optional<float> MorrowVantor::getParameterValueForText (int index, const juce::String& text) const
{
    if (! isValidIndex (index) || engine.getPatchCount() == 0)
        return std::nullopt;
    return ParameterTextParser::parse (
        text, [this, index] (float x) { return getParameterTextForValue (index, x); }, getParameterNumSteps (index));
}

void MorrowVantor::savePatchToMemory (juce::MemoryBlock& destination) const
{
    destination.setSize (0);
    destination.setSize ((size_t) kPatchBodySize, true);
    auto* p = static_cast<char*> (destination.getData());

    std::memcpy (p, patchName.data(), (size_t) kPatchNameSize);
    writeInt32LE (p + 64, kPatchVersion);
    writeInt32LE (p + 68, kNumInstrumentParameters);

    for (int i = 0; i < kNumInstrumentParameters; ++i)
    {
        const float v = getParameterValue (i);
        int32_t bits;
        std::memcpy (&bits, &v, 4);
        writeInt32LE (p + kPatchHeaderSize + 4 * i, bits);
    }
}

PatchLoadStatus MorrowVantor::loadPatchFromMemory (const void* data, std::size_t size)
{
    // Loaders off the audio thread take turns through the lock and wait out a load on the audio thread (a few
    // microseconds); a load on the audio thread never waits: it finds the body being loaded and gives up.
    std::unique_lock guard (bodyLoadLock, std::defer_lock);
    if (engine.mayRebuildEngineHere())
    {
        guard.lock();
        while (bodyLoading.exchange (true, std::memory_order_acquire))
            std::this_thread::yield();
    }
    else if (bodyLoading.exchange (true, std::memory_order_acquire))
        return PatchLoadStatus::notReady;
    const struct LoadDone
    {
        std::atomic<bool>& flag;
        ~LoadDone() { flag.store (false, std::memory_order_release); }
    } done { bodyLoading };

    auto status = PatchLoadStatus::invalidDataBlock;
    const auto* bytes = static_cast<const unsigned char*> (data);

    if (bytes != nullptr && size > (std::size_t) kPatchHeaderSize)
    {
        const int version = readInt32LE (bytes + 64);
        const int count = readInt32LE (bytes + 68);

        if (count != kNumInstrumentParameters)
            status = PatchLoadStatus::parameterMismatch;
        else if (version != kPatchVersion)
            status = version > kPatchVersion ? PatchLoadStatus::newerVersion : PatchLoadStatus::unknownVersion;
        else if (size < (std::size_t) kPatchBodySize)
            status = PatchLoadStatus::invalidDataBlock; // the values the header promises are not all there
        else
        {
            for (int i = 0; i < kNumInstrumentParameters; ++i)
            {
                const auto bits = readInt32LE (bytes + kPatchHeaderSize + 4 * i);
                float v;
                std::memcpy (&v, &bits, 4);
                setParameterValue (i, v);
            }
            status = PatchLoadStatus::valid;
        }
    }
    return status;
}

juce::String patchLoadStatusText (PatchLoadStatus status)
{
    switch (status)
    {
        case PatchLoadStatus::valid: return "Valid";
        case PatchLoadStatus::invalidDataBlock: return "Invalid data block";
        case PatchLoadStatus::newerVersion: return "File was saved with a newer version of the plugin";
        case PatchLoadStatus::unknownVersion: return "Version Unknown";
        case PatchLoadStatus::parameterMismatch: return "Param Mismatch";
        case PatchLoadStatus::notReady: break;
    }
    return "Not ready";
}
