#pragma once

// What the instrument reads of the host's transport at the start of a block: the tempo, the time signature,
// whether it plays and where. A field the host did not give is marked absent.
struct HostTransport
{
    bool hasBpm = false;
    double bpm = 0.0;
    bool hasSignature = false;
    int numerator = 0;
    int denominator = 0;
    bool playing = false;
    bool hasPpq = false;
    double ppqPosition = 0.0;
};

// A play head that can answer those few fields straight from what the host handed over, without building
// JUCE's whole position record first (a plug-in client's own play head does). The answer is false when the host
// gave no position for this block, as JUCE's play head answers with none.
class HostTransportSource
{
public:
    virtual ~HostTransportSource() = default;

    virtual bool readHostTransport (HostTransport& transport) const noexcept = 0;
};
