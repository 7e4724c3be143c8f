#pragma once

#include "content/writer/ArchiveWriter.h"
#include "engine/MorrowContent.h"
#include "engine/core/Morrow.h"
#include "engine/core/MorrowProbe.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

class MorrowOwner;

namespace vantor::harness
{
// A headless engine for tests and benchmarks: a content archive written to a temporary file and loaded,
// an engine over it, prepared at a sample rate and block size; MIDI goes in as bytes, blocks come out as
// two channels. The calling thread plays the host's audio thread and message thread alike unless a test
// drives the audio side from a thread of its own.
class EngineHarness
{
public:
    struct Settings
    {
        float sampleRate = 48000.0f;
        int blockSize = 256;
        MorrowOwner* owner = nullptr;
    };

    struct Block
    {
        std::vector<float> left;
        std::vector<float> right;
    };

    // Without an archive the content is empty: parts find no items.
    explicit EngineHarness (Settings settings);
    EngineHarness (const ArchiveWriter& archive, Settings settings);
    ~EngineHarness();

    EngineHarness (const EngineHarness&) = delete;
    EngineHarness& operator= (const EngineHarness&) = delete;

    MorrowContent& content() noexcept { return *contentManager; }
    Morrow& engine() noexcept { return *morrow; }
    // The engine's inner state, read-only.
    MorrowProbe probe() const noexcept { return MorrowProbe (*morrow); }

    // Prepares again (buses, then the engine), as a host's prepare does.
    void prepare (float sampleRate, int blockSize);

    // One MIDI message; with an offset it carries the 0x70 prefix, as the processor packs it.
    void midi (std::initializer_list<std::uint8_t> bytes);
    void midiAt (int offset, std::initializer_list<std::uint8_t> bytes);

    // Starts pending notes and renders n frames (any n; blocks above the prepared size are cut by the
    // engine). The channels are filled with `fill` first, as a host's reused buffer may be.
    Block render (int n, float fill = 0.0f);
    void renderInto (float* left, float* right, int n);
    // The same in one audio section, as the processor renders (Morrow::startNotesAndRender).
    Block renderAsProcessor (int n);

    // The message thread's 20 Hz tick: deferred deletions and the engine's pending unloads.
    void tick();
    // Runs content loading passes until nothing is pending (bounded).
    void loadContent();

    // Loads a patch image the way the processor does.
    bool loadPatch (const std::vector<std::uint8_t>& image, bool closeGate = false);

    const std::string& archivePath() const noexcept { return path; }

    // Destroys the engine and keeps the content, so that a test can look at what teardown released.
    void destroyEngine() { morrow.reset(); }

private:
    void build (const Settings& settings);

    std::string folder;
    std::string path;
    std::unique_ptr<MorrowContent> contentManager;
    std::unique_ptr<Morrow> morrow;
    double position = 0.0;
};

// A patch whose first `parts` records are sample parts playing the sine of makeEngineArchive (bank 10,
// item 0) at level 0.7, with the volume (global 67) at 0.5; no effects.
class PatchImageBuilder;
PatchImageBuilder sinePatch (int parts = 1);

// A small archive for engine tests: patch bank 0 with the given images (named "P0", "P1", ...), a sample
// bank 10 with one looped zone list over a sine, a tuning bank 0 and a phrase bank 0 with one record.
ArchiveWriter makeEngineArchive (const std::vector<std::vector<std::uint8_t>>& patches);
} // namespace vantor::harness
