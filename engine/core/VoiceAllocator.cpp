/*
 * Hands out the engine's voices and takes them back. activeList holds every slot once: the first
 * `count` entries are active and sorted by part, the rest are free, so taking and freeing only
 * reorder pointers and move the count. allocate() finds a slot for a note and may end another
 * voice through release(), which leaves it on the list until retireSilent() finds it silent and
 * free() takes it off. Other threads post requests in atomic cells that the audio side empties.
 * Positions shift when a slot is taken or freed, so none may be kept across such a call.
 */
#include "engine/core/VoiceAllocator.h"

#include "dsp/common/VoiceLoudness.h"
#include "engine/ProgramType.h"
#include "engine/core/MorrowOwner.h"
#include "engine/parts/MorrowElement.h"
#include "engine/voices/MorrowVoice.h"

#include <algorithm>
#include <limits>

namespace
{
// Released voices at or above this envelope level are not picked as the quietest, but they can
// still lose by score.
constexpr float quietLevel = 0.03f;
} // namespace

VoiceAllocator::VoiceAllocator (MorrowVoice* voiceRecords, const Parts& engineParts, const std::atomic<int>& type,
                                const int& notes, MorrowOwner& listener)
    : voices (voiceRecords), parts (engineParts), programType (type), noteCounter (notes), owner (listener)
{
    // Slot i drives voice i; every slot starts free.
    for (int i = 0; i < voiceCount; ++i)
    {
        slots[static_cast<std::size_t> (i)].voice = static_cast<std::int8_t> (i);
        activeList[static_cast<std::size_t> (i)] = &slots[static_cast<std::size_t> (i)];
    }
}

MorrowVoice& VoiceAllocator::voiceAt (int position) const noexcept
{
    return voices[static_cast<std::size_t> (activeList[static_cast<std::size_t> (position)]->voice)];
}

int VoiceAllocator::voiceIndexAt (int position) const noexcept
{
    return position >= 0 && position < activeCount() ? activeList[static_cast<std::size_t> (position)]->voice : -1;
}

int VoiceAllocator::keyStateAt (int position) const noexcept
{
    return position >= 0 && position < activeCount() ? activeList[static_cast<std::size_t> (position)]->keyState : -1;
}

int VoiceAllocator::indexOf (const VoiceSlot* slot) const noexcept
{
    const int n = activeCount();
    for (int a = 0; a < n; ++a)
        if (activeList[static_cast<std::size_t> (a)] == slot)
            return a;
    return -1;
}

// Moves the entry at `from` to just after the last active entry (excluding itself) whose part is at or
// below `part`.
void VoiceAllocator::insertSorted (int from, int part)
{
    VoiceSlot* moving = activeList[static_cast<std::size_t> (from)];
    const int n = activeCount();
    // Take it out.
    for (int i = from; i + 1 < n; ++i)
        activeList[static_cast<std::size_t> (i)] = activeList[static_cast<std::size_t> (i + 1)];
    // Find its place among the others.
    int place = 0;
    // Entries of an equal part stay ahead, so a newcomer goes behind its part's others: part 1
    // joining parts 0, 1, 2 lands at position 2.
    for (int i = 0; i < n - 1; ++i)
        if (activeList[static_cast<std::size_t> (i)]->part <= part)
            place = i + 1;
    for (int i = n - 1; i > place; --i)
        activeList[static_cast<std::size_t> (i)] = activeList[static_cast<std::size_t> (i - 1)];
    activeList[static_cast<std::size_t> (place)] = moving;
}

VoiceSlot* VoiceAllocator::takeFreeSlot (int p)
{
    const int n = activeCount();
    // The first free entry sits right behind the active ones. With all 96 in use there is none, so
    // allocate() makes sure of room before it calls this.
    VoiceSlot* slot = activeList[static_cast<std::size_t> (n)];
    slot->part = static_cast<std::int8_t> (p);
    // Counted before the sort, because insertSorted() reads the count and has to see the new entry
    // as the last active one.
    count.store (n + 1, std::memory_order_relaxed);
    insertSorted (n, p);
    return slot;
}

// Tries in turn a released voice that is nearly silent, a free slot while the polyphony allows
// one, and the lowest score among voices of earlier notes. Of the slot it returns only the part is
// set here; key, key state and cost are still those of its last use.
VoiceSlot* VoiceAllocator::allocate (int p, int key)
{
    const int n = activeCount();
    if (n == 0)
        return takeFreeSlot (p);

    // 2. Scores; the quietest released voices overall (a) and of this part (q).
    const int type = programType.load (std::memory_order_relaxed);
    int samePlaying = 0;
    for (int i = 0; i < n; ++i)
        samePlaying += (activeList[static_cast<std::size_t> (i)]->part == p
                        && activeList[static_cast<std::size_t> (i)]->key == key)
                           ? 1
                           : 0;

    std::array<int, voiceCount> score {};
    int a = -1, q = -1, m = 0, b = -1;
    float aLevel = quietLevel, qLevel = quietLevel, loudest = 0.0f;
    for (int i = 0; i < n; ++i)
    {
        const VoiceSlot& slot = *activeList[static_cast<std::size_t> (i)];
        const MorrowVoice& v = voices[static_cast<std::size_t> (slot.voice)];
        const int o = slot.part;
        // A lower score is stolen sooner, so a high priority setting protects a part's voices,
        // while a negative start delay makes a voice easier to take.
        int s = element (o).settings().get (PartInt::priority) - (v.startDelay < 0 ? 2 : 0);
        if (v.state == voice_state::finished || v.state == voice_state::killed)
        {
            // Voices already ending get 10 or 20 on top and skip the rest, so they count neither
            // toward the part's voice limit nor as quiet candidates.
            score[static_cast<std::size_t> (i)] = s + (v.state == voice_state::finished ? 20 : 10);
            continue;
        }
        if ((type == program_type::reversedTen && o < 6) || (type == program_type::reversedSix && o < 2))
            s += 2;
        // From three voices on the same part and key, each of them becomes easier to take, so a
        // repeated note tends to replace itself.
        if (samePlaying > 2 && o == p && slot.key == key)
            s -= 2;
        const float level = v.envelopes.ampEnv.level;
        if (slot.keyState != 0 && v.state != voice_state::releasing)
        {
            // With all else equal a released voice goes first, then a sustained one (1), then one
            // whose key is held (2).
            s += slot.keyState == 255 ? 1 : 2;
            if (o == p)
                loudest = std::max (loudest, level);
        }
        else
        {
            if (level < aLevel)
            {
                a = i;
                aLevel = level;
            }
            if (o == p && level < qLevel)
            {
                q = i;
                qLevel = level;
            }
        }
        if (o == p)
        {
            ++m;
            if (b < 0)
                b = i;
        }
        score[static_cast<std::size_t> (i)] = s;
    }

    // 3.-4. The victim, or a free slot.
    int victim = -1;
    int from = 0, to = n;
    // The part gives up one of its own at its voice limit, or when its quietest released voice is
    // below a hundredth of its loudest held one: with 0.8 held, a voice at 0.005 goes although the
    // limit is not reached.
    if (m >= element (p).settings().get (PartInt::voiceLimit) || qLevel < loudest * 0.01f)
    {
        victim = q >= 0 ? q : a;
        from = b < 0 ? 0 : b;
        to = b < 0 ? 0 : b + m;
    }
    else
    {
        // A quiet released voice is ended even with room under the polyphony; only when there is
        // none does the note take a free slot without ending anything.
        victim = a;
        if (victim < 0 && n < polyphony() && n < voiceCount)
            return takeFreeSlot (p);
    }

    // 5. The lowest score among the candidates from earlier notes.
    bool reuseAtOnce = false;
    if (victim < 0)
    {
        int best = std::numeric_limits<int>::max();
        int bestStamp = std::numeric_limits<int>::max();
        for (int i = from; i < to; ++i)
        {
            const int stamp =
                voices[static_cast<std::size_t> (activeList[static_cast<std::size_t> (i)]->voice)].bookkeeping.noteStamp;
            // Voices stamped with the current note are passed over. release() gives its victims
            // this stamp too, so a voice ended for this note is not chosen again by score for the
            // same note.
            if (stamp >= noteCounter)
                continue;
            const int s = score[static_cast<std::size_t> (i)];
            // On equal scores the lower stamp loses: of two voices with score 3 and stamps 7 and
            // 9, the one stamped 7 is taken.
            if (s < best || (s == best && stamp < bestStamp))
            {
                best = s;
                bestStamp = stamp;
                victim = i;
            }
        }
        if (victim < 0)
        {
            // No candidate is left, so the first active entry's slot is reused directly, without a
            // quick release.
            victim = 0;
            reuseAtOnce = true;
        }
    }

    // 6. End the victim and take a free slot while there is headroom, else reuse the victim's slot.
    const int limit = std::min (releaseHeadroom.load (std::memory_order_relaxed) + polyphony(), voiceCount);
    // With the default settings the limit is 6 + 49 = 55 active voices, so a few ended voices can
    // fade out beyond the polyphony while new ones start.
    if (! reuseAtOnce && n < limit)
    {
        // The release comes first: takeFreeSlot() sorts the list again, after which `victim` could
        // point at another voice.
        release (victim);
        return takeFreeSlot (p);
    }
    VoiceSlot* slot = activeList[static_cast<std::size_t> (victim)];
    // The slot changes hands without passing through free(), so the old voice's cost is reported
    // here, before the caller can overwrite it. The active count stays the same.
    if (owner.hasVoiceListener())
        owner.voiceEnded (slot->cost);
    slot->part = static_cast<std::int8_t> (p);
    insertSorted (victim, p);
    return slot;
}

void VoiceAllocator::release (int activeIndex)
{
    if (activeIndex < 0 || activeIndex >= activeCount())
        return;
    VoiceSlot& slot = *activeList[static_cast<std::size_t> (activeIndex)];
    slot.keyState = 0;
    MorrowVoice& v = voices[static_cast<std::size_t> (slot.voice)];
    if (v.state == voice_state::finished)
        return;
    v.bookkeeping.serial = -1;
    // A voice still waiting to start has nothing to fade, so it skips kill(). The flag has to
    // drop, because retireWhereSilent() passes over pending voices and would leave this one on the
    // list.
    if (v.startPending)
    {
        // The queued start is skipped (its serial no longer matches); the slot is retired after the block.
        v.startPending = false;
        v.state = voice_state::finished;
        return;
    }
    v.kill();
    v.releaseCountdown = 0;
    v.bookkeeping.noteStamp = noteCounter;
}

void VoiceAllocator::free (int activeIndex)
{
    const int n = activeCount();
    if (activeIndex < 0 || activeIndex >= n)
        return;
    VoiceSlot* slot = activeList[static_cast<std::size_t> (activeIndex)];
    // Later entries move down one and keep their order, while the freed slot goes just past the
    // new end, where takeFreeSlot() finds it next.
    for (int i = activeIndex; i + 1 < n; ++i)
        activeList[static_cast<std::size_t> (i)] = activeList[static_cast<std::size_t> (i + 1)];
    activeList[static_cast<std::size_t> (n - 1)] = slot;
    count.store (n - 1, std::memory_order_relaxed);
    // This release store pairs with the acquire in usesItem(): a thread that sees the item gone
    // also sees what the audio side wrote before.
    setItemInUse (slot->voice, 0);
    voices[static_cast<std::size_t> (slot->voice)].startPending = false;
    slot->releaseAfterStart = 0;
    if (owner.hasVoiceListener())
        owner.voiceEnded (slot->cost);
}

void VoiceAllocator::endAll()
{
    const int n = activeCount();
    for (int a = 0; a < n; ++a)
    {
        VoiceSlot& slot = *activeList[static_cast<std::size_t> (a)];
        voices[static_cast<std::size_t> (slot.voice)].startPending = false;
        slot.releaseAfterStart = 0;
    }
    // The list needs no reordering, since with a count of 0 every entry is free and free entries
    // have no order to keep.
    count.store (0, std::memory_order_relaxed);
    for (auto& key : itemKeys)
        key.store (0, std::memory_order_release);
    // One call stands for all voices; their costs are not reported one by one as free() does.
    if (owner.hasVoiceListener())
        owner.allVoicesEnded();
}

int VoiceAllocator::cost (int p, bool wavetableStack) const noexcept
{
    const int type = programType.load (std::memory_order_relaxed);
    const PartSettings& s = element (p).settings();
    // This compares by the order of the program types, so a type inserted between these two would
    // also cost a flat 10, whatever its parts play.
    if (type >= program_type::reversedTen && type <= program_type::legato)
        return 10;
    if (type == program_type::layered)
    {
        const int filter = s.get (PartInt::filterType);
        return (filter == 1 || filter == 3) ? 10 : 9;
    }
    switch (element (p).kind())
    {
        case MorrowElement::drawbarKind:
        case MorrowElement::fmKind: return 25;
        case MorrowElement::sampleKind:
        case MorrowElement::analogKind: return 33;
        case MorrowElement::wavetableKind:
        {
            if (wavetableStack)
                return 60;
            const int stack = s.get (PartInt::unisonCount);
            // Each stacked voice adds 5: a stack of 2 costs 25 and one of 4 costs 35, against 20
            // for a single one.
            return stack < 2 ? 20 : 5 * stack + 15;
        }
        default: return 1;
    }
}

void VoiceAllocator::updateLoudness()
{
    const int n = activeCount();
    for (int a = 0; a < n; ++a)
    {
        VoiceSlot& slot = *activeList[static_cast<std::size_t> (a)];
        const MorrowVoice& v = voices[static_cast<std::size_t> (slot.voice)];
        // The weight is scaled on every call, so its decay depends on how often this runs, not on
        // elapsed time; an extra call speeds it up.
        slot.weight *= voiceLoudnessDecay;
        const float c = voiceLoudnessContribution (v.state, v.envelopes.ampEnv.level, slot.weight, slot.keyState);
        // Estimates are filed under the slot's serial, not its voice or position. The index is not
        // checked here, so the serial must stay within 0-95.
        voiceLoudness[static_cast<std::size_t> (slot.serial)] = voiceLoudnessEstimate (c);
    }
}

float VoiceAllocator::loudness (int serial) const noexcept
{
    return serial >= 0 && serial < voiceCount ? voiceLoudness[static_cast<std::size_t> (serial)] : 0.0f;
}

void VoiceAllocator::requestFreeQuietest (int urgency, bool freeNow, int serialLimit)
{
    // Packed: urgency (bits 0-7), serial limit + 1 (bits 8-15, 0 for none), free-now (bit 16), bit 31 set.
    const auto packedUrgency = static_cast<std::uint32_t> (std::clamp (urgency, 0, 255));
    const auto packedLimit = static_cast<std::uint32_t> (serialLimit >= 0 && serialLimit < voiceCount ? serialLimit + 1
                                                                                                      : 0);
    // Bit 31 keeps every request different from an empty cell, even with urgency 0 and no limit.
    // Urgency 1 with limit 10 and free-now packs to 0x80010B01, the limit being held as 11.
    const std::uint32_t request = 0x80000000u | packedUrgency | (packedLimit << 8) | (freeNow ? 0x10000u : 0u);
    const unsigned index = freeRequestWrite.fetch_add (1, std::memory_order_relaxed) % freeRequestCapacity;
    std::uint32_t empty = 0;
    // Only an empty cell is written. When the cell still holds a request, as with 16 waiting, the
    // new one is dropped and the older one stays.
    freeRequests[index].compare_exchange_strong (empty, request, std::memory_order_release, std::memory_order_relaxed);
    // Counted after the cell: the audio side that reads the new count finds the cell written.
    freeRequestsPosted.fetch_add (1, std::memory_order_release);
}

void VoiceAllocator::applyPostedFreeRequests()
{
    for (auto& cell : freeRequests)
    {
        // Read before it is taken: an empty cell (nearly always) is not written.
        if (cell.load (std::memory_order_relaxed) == 0)
            continue;
        // The exchange empties the cell for the next poster, and its acquire matches the release
        // of the post. Requests run in cell order, which need not be the order they were posted
        // in.
        const std::uint32_t request = cell.exchange (0, std::memory_order_acquire);
        if (request == 0)
            continue;
        const int limit = static_cast<int> ((request >> 8) & 0xFF) - 1;
        freeQuietestNow (static_cast<int> (request & 0xFF), (request & 0x10000u) != 0, limit);
    }
}

// With a serial limit the first active entry below it is chosen, and its loudness stays 0, which
// passes every threshold. Without one the lowest estimate is chosen, and the voice only goes if
// that estimate is within what the urgency permits.
void VoiceAllocator::freeQuietestNow (int urgency, bool freeNow, int serialLimit)
{
    const int n = activeCount();
    int chosen = -1;
    float loudness = 0.0f;
    if (serialLimit < 0 || serialLimit >= voiceCount)
    {
        loudness = std::numeric_limits<float>::max();
        for (int a = 0; a < n; ++a)
        {
            const float l = voiceLoudness[static_cast<std::size_t> (activeList[static_cast<std::size_t> (a)]->serial)];
            if (l < loudness)
            {
                loudness = l;
                chosen = a;
            }
        }
    }
    else
    {
        for (int a = 0; a < n && chosen < 0; ++a)
            if (activeList[static_cast<std::size_t> (a)]->serial < serialLimit)
                chosen = a;
    }
    if (chosen < 0)
        return;
    // With the quietest estimate at 0.2, urgency 1 (0.1) leaves the voice alone and urgency 2
    // (0.5) ends it. From 3 on it goes however loud it is.
    const float threshold = urgency <= 0   ? 0.01f
                            : urgency == 1 ? 0.1f
                            : urgency == 2 ? 0.5f
                                           : std::numeric_limits<float>::max();
    if (loudness > threshold)
        return;
    if (freeNow)
        free (chosen);
    else
        release (chosen);
}

// Looks at the keys of all voices rather than the active list, whose plain pointers other threads
// must not read while the audio side moves them. Key 0 marks a voice without an item, so it is no
// useful question.
bool VoiceAllocator::usesItem (std::uint32_t key) const noexcept
{
    for (const auto& inUse : itemKeys)
        if (inUse.load (std::memory_order_acquire) == key)
            return true;
    return false;
}

void VoiceAllocator::followModulationSlots (VoiceEngineLink& link)
{
    for (int a = 0; a < activeCount(); ++a)
    {
        // The part's slot version is compared here: it rarely moves, and the voice's own look only runs then.
        MorrowVoice& v = voiceAt (a);
        if (v.part != nullptr && v.part->modSlotVersion() != v.modSlotVersion) [[unlikely]]
            v.refreshModulationSlot (link);
    }
}

void VoiceAllocator::retireSilent()
{
    // Nearly always no voice is to go: one look at each voice tells (freeing one changes no other's answer).
    const int n = activeCount();
    bool anyToGo = false;
    for (int a = 0; a < n; ++a)
    {
        const MorrowVoice& v = voiceAt (a);
        anyToGo = anyToGo || (! v.startPending && (v.isSilentEnough() || v.isStoppedAndQuiet()));
    }
    if (anyToGo)
        retireWhereSilent();
    // Runs after the freeing, so that only the voices that stay are estimated.
    updateLoudness();
}

void VoiceAllocator::retireWhereSilent()
{
    // Two passes: the silent voices first, then the stopped ones that went quiet.
    const auto freeStartedWhere = [this] (auto&& retire)
    {
        // free() moves the next entry into position a, so a only advances when nothing was freed;
        // otherwise that entry would be skipped.
        for (int a = 0; a < activeCount();)
        {
            const MorrowVoice& v = voiceAt (a);
            if (! v.startPending && retire (v))
                free (a);
            else
                ++a;
        }
    };
    freeStartedWhere ([] (const MorrowVoice& v) { return v.isSilentEnough(); });
    freeStartedWhere ([] (const MorrowVoice& v) { return v.isStoppedAndQuiet(); });
}

void VoiceAllocator::retimeLfos (double bpm) noexcept
{
    for (int a = 0; a < activeCount(); ++a)
    {
        MorrowVoice& v = voiceAt (a);
        // Modes above 2 follow the tempo and the others keep their rate. At 120 bpm a factor of
        // 0.05 gives a rate of 6.
        if (v.part != nullptr && v.part->settings().get (PartInt::lfo3Mode) > 2)
            v.lfos.lfoRate = static_cast<float> (bpm) * v.part->settings().get (PartFloat::lfo3TempoFactor);
    }
}
