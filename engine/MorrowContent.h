#pragma once

#include "engine/ContentBlock.h"
#include "engine/ContentItemKey.h"
#include "engine/DeferredDeleteList.h"
#include "engine/MixBuses.h"
#include "engine/MorrowBank.h"
#include "engine/MorrowFile.h"
#include "engine/ZoneRecord.h"
#include "engine/HousekeepingListener.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The engine's content manager: reads the content archive (a ZIP of banks of six kinds), loads bank
// items on demand in the background, counts their memory, hands out item copies, deletes replaced
// data blocks late and owns the engine's mix buses.
//
// Threads: archive loading, listing, disposePending and prepareBuses on the message thread; loadStep on
// the background loading thread; loadItem, unloadItem and extractItem on any thread that sets part
// parameters; findZone and getSampleData on the audio thread (they never wait).
class MorrowContent
{
public:
    MorrowContent();
    virtual ~MorrowContent();

    MorrowContent (const MorrowContent&) = delete;
    MorrowContent& operator= (const MorrowContent&) = delete;

    // Told whenever a request or a deferred deletion is queued (any thread; null: nobody). It must outlive
    // its setting.
    void setHousekeepingListener (HousekeepingListener* listener) noexcept
    {
        housekeepingListener.store (listener, std::memory_order_release);
    }

    // Replaces the factory that opens external item files.
    void setFileFactory (std::unique_ptr<MorrowFileFactory> factory);

    // Reads the archive's directory and banks; with writeListing also writes "content.txt" next to it
    // (the archive path with "content.txt" appended). False when the archive cannot be read.
    bool loadArchive (const std::string& path, bool writeListing);

    // The bank of a number (0-127) and kind (1-6), or null.
    const MorrowBank* getBank (int bank, int kind) const;

    // The item's name (item -1: the bank's name) cut to the buffer; empty when absent.
    void getItemName (int kind, int bank, int item, char* out, std::size_t capacity) const;
    template <std::size_t N>
    void getItemName (int kind, int bank, int item, char (&out)[N]) const
    {
        getItemName (kind, bank, item, out, N);
    }

    // A new copy of an item's data, or null. `itemReference` is the item index, plus partBReference for
    // the second part, or a sample index plus sampleEntryReference.
    std::unique_ptr<ContentBlock> extractItem (int kind, int bank, int itemReference);

    // Marks an item as needed and returns its data handle (filled later by loading), or null.
    ContentHandle* loadItem (int kind, int bank, int item, bool partB);
    // The data handle loadItem gives for the same item, without marking it as needed (any thread).
    ContentHandle* itemHandle (int kind, int bank, int item, bool partB) const noexcept;
    // Marks an item as no longer needed by one user. Tuning and drawbar items stay loaded.
    void unloadItem (int kind, int bank, int item, bool partB);

    // One loading pass (every 50 ms on the loading thread, or in a row when its caller needs the content at
    // once); one caller at a time. Returns the loaded memory in bytes.
    std::int64_t loadStep (bool& moreOut, int& loadedOut, int& pendingOut);

    // Any thread: true while items were asked for (or given back) that no loading pass has settled yet.
    bool hasPendingRequests() const noexcept
    {
        return requestCounter.load (std::memory_order_acquire) != handledCounter.load (std::memory_order_acquire);
    }

    // Sample entries still missing after the last loading pass (0 = idle).
    int loadingCount() const noexcept { return loading.load (std::memory_order_relaxed); }
    std::int64_t loadedMemory() const noexcept { return memory.load (std::memory_order_relaxed); }

    // Any thread: lets go of the data on the message thread at the fifth tick from now.
    void deferDelete (std::shared_ptr<ContentBlock> data);
    // Message thread: blocks still waiting for deletion (for tests and diagnostics).
    int pendingDeletes() { return deferred.pendingCount(); }
    // Message thread, 20 Hz.
    void disposePending();

    // Message thread: sizes and clears the ten mix buses.
    void prepareBuses (double sampleRate, int maxBlockSize);
    MixBuses& buses() noexcept { return mixBuses; }

    // Audio thread. Bank and item are not read; the zone list is a loaded sample item.
    virtual const ZoneRecord* findZone (int bank, int item, int key, int velocity, const ContentBlock* zoneList) const;
    // Audio thread: the sample entry's data, or null when absent, not loaded, or the index is not 1 to
    // count - 1.
    virtual ContentBlock* getSampleData (int kind, int bank, int sampleIndex) const;

    // The engine's log hook: takes a text and discards it.
    static void log (const char* text);

    // The archive path given to the last successful loadArchive.
    const std::string& archivePath() const noexcept { return path; }
    // Why the last loadArchive refused the archive or some of its entries and banks (message thread).
    const std::vector<std::string>& archiveNotes() const noexcept { return notes; }
    // Banks whose tables the last loadArchive read (entries passed over on their header not counted).
    int parsedBankCount() const noexcept { return parsedBanks; }
    // Bank steps run by loading passes so far (each step is one sweep over a bank's items and samples).
    std::int64_t loaderStepCount() const noexcept { return loaderSteps.load (std::memory_order_relaxed); }

private:
    MorrowBank* bankAt (int bank, int kind) const noexcept;
    void noteRequest (MorrowBank& bank) noexcept;
    void tellHousekeeping() const noexcept;
    std::unique_ptr<ContentBlock> readPart (const MorrowBank& bank, int itemIndex, const MorrowBank::Part& part,
                                            int checkKind);
    // Whether the data of a part is valid for the bank (checkKind 0: sample data).
    static bool fitsBank (const MorrowBank& bank, const ContentBlock& block, int checkKind);
    std::unique_ptr<ContentBlock> readItemPart (const MorrowBank& bank, int itemIndex, bool partB);
    std::unique_ptr<ContentBlock> readSample (const MorrowBank& bank, int sampleIndex);
    // A part for loading: shared with the other instances that use the same archive when it is stored in it.
    std::shared_ptr<ContentBlock> loadPart (const MorrowBank& bank, int itemIndex, const MorrowBank::Part& part,
                                            int checkKind);
    int bankStep (MorrowBank& bank, int& loadedOut, int& pendingOut);
    void changeSampleUses (MorrowBank& bank, const ContentBlock* zoneList, int delta);
    void writeListing() const;

    std::string path;
    std::vector<std::string> notes;
    int parsedBanks = 0;
    std::atomic<std::int64_t> loaderSteps { 0 };
    std::atomic<MorrowBank*> banks[contentKindCount][contentBankCount] = {};
    std::unique_ptr<MorrowFileFactory> fileFactory;
    std::atomic<std::uint32_t> requestCounter { 0 };
    std::atomic<std::uint32_t> handledCounter { 0 }; // written by loadStep only
    std::atomic<std::int64_t> memory { 0 };
    std::atomic<int> loading { 0 };
    DeferredDeleteList deferred;
    std::atomic<HousekeepingListener*> housekeepingListener { nullptr };
    MixBuses mixBuses;
};
