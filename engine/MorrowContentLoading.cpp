// The background loading passes of the content manager.
#include "engine/MorrowContent.h"

#include "engine/ZoneRecord.h"

namespace
{
constexpr int loadedKinds[] = { contentKindSample, contentKindWavetable, contentKindTuning, contentKindDrawbar };

// A bank is done in a few steps (main parts, then second parts and samples, then the unloading sweep,
// then nothing left); the bound keeps a pass short when other threads keep re-requesting items. A bank
// that is not done goes on in the next pass.
constexpr int bankStepsPerPass = 8;

// Memory counted for a part: sizes 1-4 are external files and count nothing.
std::int64_t countedSize (const MorrowBank::Part& part)
{
    return part.size > 4 ? part.size : 0;
}

// A failed read gives up on the part until it is requested anew; a concurrent new request wins.
void giveUp (MorrowBank::Part& part, std::int32_t seen)
{
    part.useCount.compare_exchange_strong (seen, 0, std::memory_order_acq_rel);
}

void publish (MorrowBank::Part& part, std::shared_ptr<ContentBlock> block)
{
    part.held = std::move (block);
    part.data.store (part.held.get(), std::memory_order_release);
}

std::shared_ptr<ContentBlock> withdraw (MorrowBank::Part& part)
{
    part.data.store (nullptr, std::memory_order_release);
    return std::move (part.held);
}

bool isWanted (const MorrowBank::Part& part, std::int32_t& seen)
{
    seen = part.useCount.load (std::memory_order_acquire);
    return seen > 0 && part.data.load (std::memory_order_relaxed) == nullptr;
}

bool isUnused (const MorrowBank::Part& part)
{
    return part.useCount.load (std::memory_order_acquire) == 0 && part.data.load (std::memory_order_relaxed) != nullptr;
}
} // namespace

void MorrowContent::changeSampleUses (MorrowBank& bank, const ContentBlock* zoneList, int delta)
{
    if (zoneList == nullptr || bank.kind() != contentKindSample)
        return;

    const std::size_t count = zoneList->size() / sizeof (ZoneRecord);
    const auto* records = reinterpret_cast<const ZoneRecord*> (zoneList->data());
    for (std::size_t i = 0; i < count; ++i)
    {
        if (auto* sample = bank.sample (records[i].sampleIndex))
        {
            if (delta > 0)
            {
                sample->useCount.fetch_add (1, std::memory_order_acq_rel);
            }
            else
            {
                auto value = sample->useCount.load (std::memory_order_relaxed);
                while (value > 0 && ! sample->useCount.compare_exchange_weak (value, value - 1, std::memory_order_acq_rel))
                {
                }
            }
        }
        if (records[i].key > zoneListEndKey)
            break;
    }
}

int MorrowContent::bankStep (MorrowBank& bank, int& loadedOut, int& pendingOut)
{
    loaderSteps.fetch_add (1, std::memory_order_relaxed);

    // a. Sample entries in use: loaded or still missing.
    for (int s = 1; s < bank.sampleCount(); ++s)
    {
        const auto* sample = bank.sample (s);
        if (sample->useCount.load (std::memory_order_relaxed) > 0)
            ++(sample->data.load (std::memory_order_relaxed) != nullptr ? loadedOut : pendingOut);
    }

    auto loadParts = [this, &bank] (bool partB)
    {
        bool any = false;
        for (int i = 0; i < bank.itemCount(); ++i)
        {
            auto& part = partB ? bank.item (i)->b : bank.item (i)->a;
            std::int32_t seen = 0;
            if (partB && part.size == 0)
                continue;
            if (! isWanted (part, seen))
                continue;

            auto block = loadPart (bank, i, part, bank.kind());
            if (block == nullptr)
            {
                giveUp (part, seen);
                continue;
            }
            changeSampleUses (bank, block.get(), +1);
            memory.fetch_add (countedSize (part), std::memory_order_relaxed);
            publish (part, std::move (block));
            any = true;
        }
        return any;
    };

    // b. Items' main parts.
    if (loadParts (false))
        return bank.kind();

    // c. Second parts, then the sample entries the loaded zone lists use.
    if (bank.sampleCount() > 1)
    {
        bool any = loadParts (true);
        for (int s = 1; s < bank.sampleCount(); ++s)
        {
            auto& sample = *bank.sample (s);
            std::int32_t seen = 0;
            if (! isWanted (sample, seen))
                continue;
            auto block = loadPart (bank, -1, sample, 0);
            if (block == nullptr)
            {
                giveUp (sample, seen);
                continue;
            }
            memory.fetch_add (countedSize (sample), std::memory_order_relaxed);
            publish (sample, std::move (block));
            any = true;
        }
        if (any)
            return bank.kind();
    }

    // d. Unload everything that nobody uses any more, in one sweep: item parts first (a zone list gives
    // back the uses of its samples), then the sample entries left unused. A voice may have read a data
    // pointer just before it was withdrawn: the data goes on the message thread's deferred-delete list.
    bool unloaded = false;
    for (const bool partB : { true, false })
    {
        for (int i = 0; i < bank.itemCount(); ++i)
        {
            auto& part = partB ? bank.item (i)->b : bank.item (i)->a;
            if (! isUnused (part))
                continue;
            auto block = withdraw (part);
            changeSampleUses (bank, block.get(), -1);
            deferDelete (std::move (block));
            memory.fetch_sub (countedSize (part), std::memory_order_relaxed);
            unloaded = true;
        }
    }
    for (int s = 1; s < bank.sampleCount(); ++s)
    {
        auto& sample = *bank.sample (s);
        if (! isUnused (sample))
            continue;
        deferDelete (withdraw (sample));
        memory.fetch_sub (countedSize (sample), std::memory_order_relaxed);
        unloaded = true;
    }
    if (unloaded)
        return bank.kind();

    // e. Nothing left to do.
    return 0;
}

std::int64_t MorrowContent::loadStep (bool& moreOut, int& loadedOut, int& pendingOut)
{
    moreOut = false;
    loadedOut = 0;
    pendingOut = 0;

    const auto requests = requestCounter.load (std::memory_order_acquire);
    if (requests == handledCounter.load (std::memory_order_relaxed))
    {
        loading.store (0, std::memory_order_relaxed);
        return memory.load (std::memory_order_relaxed);
    }

    bool anyBankWorked = false;
    for (int number = 0; number < contentBankCount; ++number)
    {
        for (const int kind : loadedKinds)
        {
            MorrowBank* bank = bankAt (number, kind);
            if (bank == nullptr)
                continue;
            const auto stamp = bank->requestStamp.load (std::memory_order_acquire);
            if (stamp == bank->processedStamp)
                continue;

            // The counts reported are those found before this pass changed anything.
            int loaded = 0, pending = 0;
            bool first = true, done = false;
            for (int step = 0; step < bankStepsPerPass && ! done; ++step)
            {
                int stepLoaded = 0, stepPending = 0;
                const int worked = bankStep (*bank, stepLoaded, stepPending);
                if (first)
                {
                    loaded = stepLoaded;
                    pending = stepPending;
                    first = false;
                }
                done = worked == 0;
                anyBankWorked = anyBankWorked || ! done;
            }
            if (done)
                bank->processedStamp = stamp;
            loadedOut += loaded;
            pendingOut += pending;
        }
    }

    moreOut = pendingOut > 0;
    loading.store (pendingOut, std::memory_order_relaxed);
    if (! anyBankWorked)
        handledCounter.store (requests, std::memory_order_release);
    return memory.load (std::memory_order_relaxed);
}
