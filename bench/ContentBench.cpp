// Cost of reading a large content archive: listing it (the directory, every bank's tables and the
// "content.txt" listing), and one background loading pass that loads, then one that unloads, every
// sample item.
//   build/bench/vantor_content_bench

#include "content/writer/ArchiveWriter.h"
#include "content/writer/BankWriter.h"
#include "content/writer/ItemPayloads.h"
#include "engine/ContentItemKey.h"
#include "engine/MorrowContent.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace
{
// Builds one synthetic archive on disk and times three operations on it through MorrowContent:
// opening it, a loading pass that has every sample item to load, and one that has every sample
// item to unload. The archive is made on first use and shared by the three benchmarks, which only
// read it. In the two loading benchmarks items are first requested, then handled by a loading
// pass, and each iteration ends by undoing its work with the timer paused, so the next starts from
// the same state.
constexpr int sampleBanks = 16;
constexpr int itemsPerSampleBank = 8;
constexpr int samplesPerItem = 250;
constexpr int patchBanks = 64;

// A content folder of its own holding one archive as a writer makes it: 16 sample banks of 8 zone lists
// over 250 samples each (32,000 samples), and 64 patch banks of 128 patches.
class LargeArchive
{
public:
    LargeArchive()
    {
        // The process id separates concurrent runs and the counter separates instances within one
        // process, so no two live archives write to or delete the same folder.
        static std::atomic<int> serial { 0 };
        folder = std::filesystem::temp_directory_path()
                 / ("vantor-content-bench-" + std::to_string (::getpid()) + "-" + std::to_string (serial++));
        std::filesystem::create_directories (folder);

        ArchiveWriter archive;
        for (int b = 0; b < sampleBanks; ++b)
        {
            BankWriter bank (contentKindSample);
            for (int i = 0; i < itemsPerSampleBank; ++i)
            {
                std::vector<ZoneListEntry> zones;
                for (int s = 0; s < samplesPerItem; ++s)
                {
                    // The sample goes in first because the zone entry below stores the index that
                    // addSample returns.
                    const int index = bank.addSample (
                        makeSampleInt16 (1, 44100, std::vector<std::int16_t> (256, static_cast<std::int16_t> (s))));
                    // The first value wraps at 128: samples 0 to 127 take 0 to 127, and samples
                    // 128 to 249 take 0 to 121 again.
                    zones.push_back ({ s % 128, 127, 60, 0, index, 256, 0 });
                }
                bank.addItem ("Zones " + std::to_string (i), "", makeZoneList (zones));
            }
            archive.addEntry (BankWriter::entryName ("Samples", b, "Strings"), bank.build());
        }
        for (int b = 0; b < patchBanks; ++b)
        {
            BankWriter bank (contentKindPatch);
            for (int i = 0; i < 128; ++i)
                bank.addItem ("Patch " + std::to_string (i), "factory", Bytes (600, static_cast<std::uint8_t> (i)));
            archive.addEntry (BankWriter::entryName ("Patches", b, "Factory"), bank.build());
        }
        path = (folder / "Vantor.big").string();
        archive.writeTo (path);
    }

    ~LargeArchive()
    {
        // Passing an error code keeps a failed removal from throwing, which inside a destructor
        // would end the program.
        std::error_code error;
        std::filesystem::remove_all (folder, error);
    }

    std::filesystem::path folder;
    std::string path;
};

const LargeArchive& largeArchive()
{
    // Built on the first call and removed at program exit. The benchmarks call this ahead of their
    // timed loops, so writing the archive is not measured.
    static const LargeArchive archive;
    return archive;
}

void requestEverySampleItem (MorrowContent& content, bool needed)
{
    // The loop bounds are the constants the archive was built with, so the bank and item numbers
    // match its contents. The cast to void gives both arms of the conditional the same type.
    for (int b = 0; b < sampleBanks; ++b)
        for (int i = 0; i < itemsPerSampleBank; ++i)
            needed ? (void) content.loadItem (contentKindSample, b, i, false)
                   : content.unloadItem (contentKindSample, b, i, false);
}

std::int64_t loadingPass (MorrowContent& content)
{
    bool more = false;
    int loaded = 0, pending = 0;
    return content.loadStep (more, loaded, pending);
}

void contentListLargeArchive (benchmark::State& state)
{
    const auto& archive = largeArchive();
    for (auto _ : state)
    {
        // A fresh object for each iteration makes every listing start from nothing; its
        // construction and destruction are therefore part of the measured time.
        MorrowContent content;
        benchmark::DoNotOptimize (content.loadArchive (archive.path, true));
    }
}
BENCHMARK (contentListLargeArchive)->Unit (benchmark::kMillisecond);

void contentLoadingPassThatLoadsEverySample (benchmark::State& state)
{
    const auto& archive = largeArchive();
    MorrowContent content;
    content.loadArchive (archive.path, false);
    for (auto _ : state)
    {
        state.PauseTiming();
        requestEverySampleItem (content, true);
        state.ResumeTiming();

        benchmark::DoNotOptimize (loadingPass (content));

        state.PauseTiming();
        // Puts everything back to unloaded, untimed; without this the next iteration's requests
        // would find the items already loaded.
        requestEverySampleItem (content, false);
        loadingPass (content);
        for (int tick = 0; tick < 5; ++tick)
            content.disposePending();
        state.ResumeTiming();
    }
}
BENCHMARK (contentLoadingPassThatLoadsEverySample)->Unit (benchmark::kMillisecond);

void contentLoadingPassThatUnloadsEverySample (benchmark::State& state)
{
    const auto& archive = largeArchive();
    MorrowContent content;
    content.loadArchive (archive.path, false);
    for (auto _ : state)
    {
        state.PauseTiming();
        requestEverySampleItem (content, true);
        // This pass carries out the loads before the unload requests are made, so that the timed
        // pass below has loaded items to release.
        loadingPass (content);
        requestEverySampleItem (content, false);
        state.ResumeTiming();

        benchmark::DoNotOptimize (loadingPass (content));

        state.PauseTiming();
        for (int tick = 0; tick < 5; ++tick)
            content.disposePending();
        state.ResumeTiming();
    }
}
BENCHMARK (contentLoadingPassThatUnloadsEverySample)->Unit (benchmark::kMillisecond);
} // namespace
