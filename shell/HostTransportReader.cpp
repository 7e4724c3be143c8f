#include "shell/HostTransportReader.h"

#include <algorithm>

namespace
{
constexpr double kSecondsPerMinute = 60.0;
// Flags of the engine's tempo call: the host's transport plays; its song position did not follow on from the
// last block (it started, or jumped while playing), so scheduled beat times move with it; the bar length
// changed.
constexpr int kTransportPlayingFlag = 0x01;
constexpr int kTransportMovedFlag = 0x08;
constexpr int kBarLengthChangedFlag = 0x40;
// A song position this close to the expected one (a 128th of a beat) still runs on.
constexpr double kTransportDriftBeats = 1.0 / 128.0;
} // namespace

bool HostTransportReader::readPlayHead (juce::AudioPlayHead& head, HostTransport& host)
{
    // A client's own play head answers straight from the host's record; the cast is made once per play head.
    if (&head != song.lastPlayHead)
    {
        song.lastPlayHead = &head;
        song.directSource = dynamic_cast<const HostTransportSource*> (&head);
    }
    if (song.directSource != nullptr)
        return song.directSource->readHostTransport (host);

    const auto position = head.getPosition();
    if (! position)
        return false;
    if (const auto hostBpm = position->getBpm())
    {
        host.hasBpm = true;
        host.bpm = *hostBpm;
    }
    if (const auto signature = position->getTimeSignature())
    {
        host.hasSignature = true;
        host.numerator = signature->numerator;
        host.denominator = signature->denominator;
    }
    host.playing = position->getIsPlaying();
    if (const auto ppq = position->getPpqPosition())
    {
        host.hasPpq = true;
        host.ppqPosition = *ppq;
    }
    return true;
}

HostTransportReader::Transport HostTransportReader::readChangedTransport (const HostTransport* host, double sampleRate,
                                                                          int blockLength, Receiver& receiver)
{
    auto bpm = song.lastBpm;
    auto barLength = song.lastBarLength;
    Transport transport;
    bool moved = false;

    // Without a play head (or without a tempo) the last tempo holds and the transport counts as stopped.
    if (host != nullptr)
    {
        if (host->hasBpm && std::isfinite (host->bpm) && host->bpm > 0.0)
            bpm = host->bpm;
        if (host->hasSignature && host->numerator > 0 && host->denominator > 0)
            barLength = 4.0 / host->denominator * host->numerator;
        transport.playing = host->playing;
        if (transport.playing && host->hasPpq && std::isfinite (host->ppqPosition))
        {
            // Near where the last block left off (a tempo ramp within the block drifts a little),
            // the song runs on; otherwise (transport start, loop, relocation) it moved.
            const double sample = song.lastBpm / (sampleRate * kSecondsPerMinute);
            const double tolerance = std::max (sample, kTransportDriftBeats);
            moved = ! song.lastPlaying || ! (std::abs (host->ppqPosition - song.nextBlockPosition) <= tolerance);
            song.position = host->ppqPosition;
        }
    }

    transport.beatsPerSample = bpm / (sampleRate * kSecondsPerMinute);
    const int flags = (barLength != song.lastBarLength ? kBarLengthChangedFlag : 0)
                      | (transport.playing ? kTransportPlayingFlag : 0) | (moved ? kTransportMovedFlag : 0);

    // A change of bar length alone is not sent; the transport starting, stopping or jumping is, so that
    // beat-synced patterns follow the song.
    const bool unsent = song.tempoUnsent.load (std::memory_order_relaxed)
                        && song.tempoUnsent.exchange (false, std::memory_order_relaxed);
    if (bpm != song.lastBpm || unsent || transport.playing != song.lastPlaying || moved)
        receiver.tempoChanged (bpm, transport.beatsPerSample, barLength, song.position, flags);

    if (bpm != song.lastBpm)
    {
        song.hostBpm.store (bpm, std::memory_order_relaxed);
        receiver.hostBpmChanged();
    }
    song.lastBpm = bpm;
    song.lastBarLength = barLength;
    song.lastPlaying = transport.playing;
    song.nextBlockPosition = song.position + blockLength * transport.beatsPerSample;
    if (host != nullptr)
    {
        // The next block's run-on tolerance, as this reading works it out from the last tempo.
        song.steady = { host->hasSignature,       host->numerator,
                        host->denominator,        sampleRate,
                        transport.beatsPerSample, std::max (transport.beatsPerSample, kTransportDriftBeats) };
    }
    return transport;
}
