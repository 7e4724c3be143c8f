#pragma once

#include "shell/HostTransport.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <cmath>

// Reads the host's transport at the start of each block and works out what the engine must hear of it: the
// tempo, the bar length, and whether the transport plays or moved. Most blocks carry on from the last one and
// only the song's position moves on; the rest is worked out again and told to the receiver. Audio thread,
// but for the tempo other threads may read.
class HostTransportReader
{
public:
    static constexpr double kInitialBpm = 100.0;
    static constexpr double kInitialBarLength = 4.0;

    // What hears of a change of the host's transport (audio thread).
    class Receiver
    {
    public:
        virtual ~Receiver() = default;
        // A tempo for the engine; sent when the host's bpm changes, when the transport starts, stops or
        // jumps, and with the first block after restart().
        virtual void tempoChanged (double bpm, double beatsPerSample, double barLength, double position, int flags) = 0;
        // The host's bpm is another one than in the last block (getHostBpm has it).
        virtual void hostBpmChanged() noexcept = 0;
    };

    // What a block needs of the transport.
    struct Transport
    {
        double beatsPerSample = 0.0;
        bool playing = false;
    };

    // Preparing: the song starts at 0, stopped, and the engine hears the host's tempo with the first block,
    // whatever it is.
    void restart() noexcept
    {
        song.position = 0.0;
        song.lastPlaying = false;
        song.tempoUnsent.store (true, std::memory_order_relaxed);
    }

    // Reads `head` (or null) at the start of a block of `blockLength` samples at `sampleRate` and tells the
    // receiver what changed.
    Transport read (juce::AudioPlayHead* head, double sampleRate, int blockLength, Receiver& receiver);
    // The block has rendered `blockLength` samples at this pace: the song's position moves on.
    void moveOn (int blockLength, double beatsPerSample) noexcept { song.position += blockLength * beatsPerSample; }

    // Where the song stands (in beats), as the audio thread last read it.
    double getSongPosition() const noexcept { return song.position; }
    // The tempo of the host's last block (any thread).
    double getHostBpm() const noexcept { return song.hostBpm.load (std::memory_order_relaxed); }

private:
    // Whether the host's transport carries on from the last block: tempo, metre and sample rate as then, the
    // transport stopped as then or running on from where that block left off, and no tempo waiting to be sent.
    bool continuesLastBlock (const HostTransport& host, double sampleRate) const noexcept;
    // The whole reading: what changed goes to the receiver, and the results are kept for the next block.
    // A block's rare paths are cold: a change of transport, a new play head.
    [[gnu::cold]] Transport readChangedTransport (const HostTransport* host, double sampleRate, int blockLength,
                                                  Receiver& receiver);
    // What the play head tells of the host's transport; false without a play head or a position.
    bool readHostTransport (juce::AudioPlayHead* head, HostTransport& host);
    [[gnu::cold]] bool readPlayHead (juce::AudioPlayHead& head, HostTransport& host);

    // The host's transport as the audio thread last read it.
    struct SongTransport
    {
        double position = 0.0;
        double lastBpm = kInitialBpm;
        double lastBarLength = kInitialBarLength;
        bool lastPlaying = false;
        double nextBlockPosition = 0.0; // where the song stands after this block if it runs on
        // What the last block that read the whole transport saw and worked out: a block that finds the same
        // takes the same results.
        struct Steady
        {
            bool hasSignature = false;
            int numerator = 0;
            int denominator = 0;
            double sampleRate = 0.0; // 0: nothing read yet
            double beatsPerSample = 0.0;
            double runOnTolerance = 0.0; // how far the next block may start from nextBlockPosition and run on
        } steady;
        // The play head last read, and the same as a source of the transport's fields alone (or null).
        const juce::AudioPlayHead* lastPlayHead = nullptr;
        const HostTransportSource* directSource = nullptr;
        std::atomic<bool> tempoUnsent { true };
        std::atomic<double> hostBpm { kInitialBpm }; // for other threads
    };

    SongTransport song;
};

// Inline in the block: a block whose play head is the last one and a client's own asks it straight; the rest is
// readPlayHead's.
[[gnu::always_inline]] inline bool HostTransportReader::readHostTransport (juce::AudioPlayHead* head, HostTransport& host)
{
    if (head == nullptr)
        return false;
    if (head == song.lastPlayHead && song.directSource != nullptr)
        return song.directSource->readHostTransport (host);
    return readPlayHead (*head, host);
}

[[gnu::always_inline]] inline bool HostTransportReader::continuesLastBlock (const HostTransport& host,
                                                                            double sampleRate) const noexcept
{
    // The same raw metre gives the bar length the last reading settled on, valid or not; a tempo that is not a
    // finite positive number never equals the last one.
    const auto& steady = song.steady;
    if (! host.hasBpm || host.bpm != song.lastBpm || host.playing != song.lastPlaying
        || host.hasSignature != steady.hasSignature || host.numerator != steady.numerator
        || host.denominator != steady.denominator || sampleRate != steady.sampleRate
        || song.tempoUnsent.load (std::memory_order_relaxed))
        return false;
    return ! host.playing
           || (host.hasPpq && std::abs (host.ppqPosition - song.nextBlockPosition) <= steady.runOnTolerance);
}

// Inline in the block, its only caller.
[[gnu::always_inline]] inline HostTransportReader::Transport HostTransportReader::read (juce::AudioPlayHead* head,
                                                                                        double sampleRate,
                                                                                        int blockLength,
                                                                                        Receiver& receiver)
{
    HostTransport host;
    if (! readHostTransport (head, host))
        return readChangedTransport (nullptr, sampleRate, blockLength, receiver);
    if (! continuesLastBlock (host, sampleRate))
        return readChangedTransport (&host, sampleRate, blockLength, receiver);

    // Nothing to tell the engine: only the song's position moves on.
    Transport transport;
    transport.beatsPerSample = song.steady.beatsPerSample;
    transport.playing = host.playing;
    if (host.playing)
        song.position = host.ppqPosition;
    song.nextBlockPosition = song.position + blockLength * transport.beatsPerSample;
    return transport;
}
