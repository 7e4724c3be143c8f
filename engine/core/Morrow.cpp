#include "engine/core/Morrow.h"

#include "dsp/common/TempoRule.h"
#include "dsp/effects/MorFX.h"
#include "engine/ContentItemKey.h"
#include "engine/MorrowContent.h"
#include "engine/controls/PatchTexts.h"
#include "engine/core/GlobalLfoMode.h"
#include "engine/core/GlobalParameterTables.h"
#include "engine/core/MorrowOwner.h"
#include "engine/parts/MorrowElement.h"
#include "engine/voices/MorrowVoice.h"

#include <cmath>

namespace
{
MorrowOwner& ownerOrDefault (MorrowOwner* owner)
{
    static MorrowOwner none;
    return owner != nullptr ? *owner : none;
}

static_assert (Morrow::voiceCount == VoiceAllocator::voiceCount && Morrow::partCount == VoiceAllocator::partCount);
static_assert (Morrow::partCount == PartWalk::partCount && Morrow::partCount == PatchTextStore::partCount);
} // namespace

Morrow::Morrow (MorrowContent* contentManager, int busLimit, std::int64_t opaque, const MorrowPatchImage* initialPatch,
                MorrowOwner* processor)
    : content (contentManager),
      owner (&ownerOrDefault (processor)),
      opaqueValue (opaque),
      outputBusLimit (busLimit),
      voices (static_cast<std::size_t> (voiceCount)),
      allocator (voices.data(), parts, program.type, noteCounter, *owner),
      notes ({ parts, voices.data(), allocator, globalParams, shared, controllers, timing, arpeggiator,
               globalLfos.lfos(), tunings.handles(), program.type, program.partsInUse, contentHandOff.gateWord(),
               keyCoverage, *owner, noteCounter },
             modulationCells, globalLfos.voiceView())
{
    // 1. State: as the members start (the global parameters hold their defaults, not yet applied).
    // 2. Parts, with the current sample rate, each keeping its bit of the Effect mask.
    static_assert (EffectPartMask::partLimit >= partCount);
    for (int i = 0; i < partCount; ++i)
    {
        parts[static_cast<std::size_t> (i)] = std::make_unique<MorrowElement> (content, this, &shared, outputBusLimit);
        parts[static_cast<std::size_t> (i)]->setSampleRate (timing.sampleRate());
        parts[static_cast<std::size_t> (i)]->attachEffectMask (&effectParts, i);
        parts[static_cast<std::size_t> (i)]->attachCoverageVersion (&keyCoverage);
    }

    // 3. The voices' first part; the companion parts of the three part groups.
    for (int i = 0; i < voiceCount; ++i)
        voices[static_cast<std::size_t> (i)].bookkeeping.firstPart = &element (0);
    for (const auto [group, first, second] : { std::array<int, 3> { 0, 39, 40 }, { 10, 41, 42 }, { 20, 43, 44 } })
    {
        element (group).setLinks (nullptr, &element (first), &element (second));
        element (first).setLinks (&element (group), nullptr, nullptr);
        element (second).setLinks (&element (group), nullptr, nullptr);
    }

    // 4. The initial patch.
    if (initialPatch != nullptr)
        loadPatch (initialPatch, false);

    // 5. The rest.
    controls.clear();
    applyParameter (0, toInt (GlobalParameterId::fineTune), globalParams.get (GlobalParameterId::fineTune));
    idle.store (false, std::memory_order_relaxed);
    controllerMessages.forgetModWheelEffectPart();
    program.overrideType.store (-1, std::memory_order_relaxed);
    program.layout.store (0, std::memory_order_relaxed);
    audioRequests.cancelReleaseAll();
}

Morrow::~Morrow()
{
    std::lock_guard<std::recursive_mutex> lock (writer.lock());
    writer.gate().close();

    // 1. The parts hand their content and effects back as they go.
    for (auto& part : parts)
        part.reset();
    allocator.forgetAll();

    // 2. Every release is served now: no voice sounds any more.
    contentHandOff.drain (true, allocator);
    tunings.unloadAll();

    // 3. The global-LFO table (the phrase records go with their slots).
    globalLfos.release();
}

void Morrow::setSampleRate (float sampleRate, int maxBlockSize)
{
    if (! (sampleRate > 0.0f) || ! std::isfinite (sampleRate) || maxBlockSize <= 0)
        return;

    std::lock_guard<std::recursive_mutex> lock (writer.lock());
    ScopedGateClose closed (writer.gate());

    // 1. Rate words.
    timing.rate.store (sampleRate, std::memory_order_relaxed);
    timing.period.store (1.0f / sampleRate, std::memory_order_relaxed);
    timing.tickPeriod.store (32.0f / sampleRate, std::memory_order_relaxed);
    timing.smoothingPerSample.store (10.0f / sampleRate, std::memory_order_relaxed);
    notes.router().forgetFinePitches();

    // 2.-4. Every global parameter again, the parts at the new rate (and with it any insert effect still
    // waiting to be sized), then the assignables once more.
    rateSet = true;
    for (int id = 0; id < global_parameters::usedCount; ++id)
        applyParameter (0, id, globalParams.get (id));
    for (auto& part : parts)
        part->setSampleRate (sampleRate);
    for (const int id : assignable::globalIds)
        applyParameter (0, id, globalParams.get (id));

    // 5. Send-feed smoothing and the global-LFO table for the largest block.
    timing.sendSmoothing.store (100.0f / sampleRate, std::memory_order_relaxed);
    globalLfos.prepare (maxBlockSize);

    // 6. The content's mix buses.
    preparedBlockSize = content != nullptr ? mixer.takeBuses (content->buses(), maxBlockSize) : 0;
    mixer.prepareSwitchFades (sampleRate, preparedBlockSize);
    framesSinceVoiceUpkeep = 0;

    // 7. The arpeggiator.
    arpeggiator.setSampleRate (sampleRate);

    // 8. No voice survives a new rate, and no key or pedal stays held: the processor's record of what the player
    // holds starts afresh with a preparation, and an engine that went on holding a key or the pedal would keep a
    // voice it never hears lifted once a model switch has made it ring out (it would start the key again when what
    // the parts cover changes, or hold its release on the pedal), for ever. The pedal rises as by its own controller.
    allocator.endAll();
    notes.clearQueue();
    notes.router().clear();
    notes.sustain (1e-8f, false);

    // 9. The master level stands at its target; expression back to 1, in the parts' levels too (as the reset of
    // the controllers does): a restart after the player faded out would otherwise go on at the faded level.
    mixer.setSampleRate (sampleRate);
    controllerMessages.resetExpression();
}

void Morrow::prepareToPlay (float sampleRate, int maxBlockSize)
{
    if (! (sampleRate > 0.0f) || ! std::isfinite (sampleRate) || maxBlockSize <= 0)
        return;

    std::lock_guard<std::recursive_mutex> lock (writer.lock());
    ScopedGateClose closed (writer.gate());
    if (content != nullptr)
        content->prepareBuses (sampleRate, maxBlockSize);
    setSampleRate (sampleRate, maxBlockSize);
}

void Morrow::seedRandom (std::uint32_t seed) noexcept
{
    audioRequests.requestSeed (seed);
}

void Morrow::processPendingNotes()
{
    AudioScope scope (*this);
    if (scope.entered())
        startQueuedNotes();
}

bool Morrow::startNotesAndRender (float* const* channels, int numSamples, double position)
{
    // One audio section for the note starts and the render: the other threads' requests are taken once.
    AudioScope scope (*this);
    if (scope.entered())
        startQueuedNotes();
    if (numSamples <= 0)
        return true;
    writer.fade().noteBlock (numSamples, timing.samplePeriod());
    return renderInSection (scope.entered(), channels, numSamples, position);
}

void Morrow::startQueuedNotes()
{
    if (audioRequests.takeReleaseAll())
        notes.allNotesOff();
    notes.startQueued();
}

void Morrow::setTempo (double bpm, double samplesBeat, double, double songPosition, double reference, int flags)
{
    if (! isUsableTempo (bpm))
        return;
    AudioScope scope (*this);
    if (! scope.entered())
    {
        audioRequests.parkTempo ({ bpm, samplesBeat, songPosition, reference, flags });
        return;
    }
    applyTempo (bpm, samplesBeat, songPosition, reference, flags);
}

void Morrow::applyTempo (double bpm, double samplesBeat, double songPosition, double reference, int flags)
{
    if (! std::isfinite (samplesBeat) || samplesBeat <= 0.0)
        samplesBeat = bpm / (static_cast<double> (timing.sampleRate()) * 60.0);

    // 1. Tempo words.
    timing.tempo.store (bpm, std::memory_order_relaxed);
    timing.beatsPerSample.store (samplesBeat, std::memory_order_relaxed);
    shared.beatRatio = static_cast<float> (120.0 / bpm);
    shared.bpm = static_cast<float> (bpm);
    shared.beatsPerSample = static_cast<float> (samplesBeat);

    // 2. Insert effects of the effect parts.
    for (auto& part : parts)
        if (part->kind() == MorrowElement::effectKind)
            if (MorFX* fx = part->insertEffect())
                fx->setTempo (static_cast<float> (bpm), static_cast<float> (samplesBeat));

    // 3. The arpeggiator.
    arpeggiator.setTempo (flags, bpm, songPosition);

    // 4. Tempo-synced global LFOs follow the tempo on their own (their rate is tempo x phase rate);
    // those of mode 4 restart on a new bar length, and where the song stands when the transport starts or
    // jumps while playing (flags bit 0 with bit 3).
    if ((flags & 0x40) != 0 || (flags & 0x09) == 0x09)
        for (int l = 0; l < 2; ++l)
            if (globalParams.lfoMode (l) >= toInt (GlobalLfoMode::tempoAndBeat))
            {
                const double startPhase = globalParams.get (l == 0 ? GlobalParameterId::lfo1Phase
                                                                   : GlobalParameterId::lfo2Phase);
                double x = (songPosition - reference) * globalParams.lfoSyncFactor (l) + startPhase * 1.1111;
                x -= std::floor (x);
                globalLfos.lfos()[l].start (static_cast<float> (x), globalParams.lfoWaveform (l));
            }

    // 5. Voices whose part's LFO is tempo-synced.
    allocator.retimeLfos (bpm);
}

void Morrow::queueContentRelease (std::uint32_t itemKey)
{
    contentHandOff.queueRelease (itemKey);
    owner->housekeepingDue();
}

void Morrow::retireEffect (std::unique_ptr<MorFX> effect)
{
    retiredEffects.retire (std::move (effect));
    housekeepingWaits.store (true, std::memory_order_relaxed);
    owner->housekeepingDue();
}

void Morrow::recordPendingWrite (int part, int id, float value) noexcept
{
    writer.pendingWrites().record (part, id, value);
    owner->housekeepingDue();
}

bool Morrow::hasPendingHousekeeping() const noexcept
{
    return housekeepingWaits.load (std::memory_order_relaxed) || writer.pendingWrites().hasAny()
           || contentHandOff.hasQueuedRelease();
}

void Morrow::processPendingUnloads()
{
    std::lock_guard<std::recursive_mutex> lock (writer.lock());

    // Structural writes that arrived on the audio thread.
    writer.pendingWrites().drain (
        [this] (int part, int id, float value)
        {
            if (part == PendingParameterWrites::controlSlot)
                setControl (ControlTable::firstId + id, value);
            else
                setParameter (part, id, value); // as any writer: a kind change closes the render gate
        });

    // Objects the audio side has moved past.
    const bool effectsWait = retiredEffects.dispose() > 0;
    const bool phrasesWait = phrases.disposeRetired();

    // Released content that no voice sounds.
    contentHandOff.drain (false, allocator);

    // The content gate opens once loading has settled.
    contentHandOff.countDownGate();
    housekeepingWaits.store (effectsWait || phrasesWait || contentHandOff.hasStaged() || ! contentHandOff.isGateOpen(),
                             std::memory_order_relaxed);
}
