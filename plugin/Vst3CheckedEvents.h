#pragma once

// The host's input events as the VST3 client reads them, with every malformed one left out: JUCE's client
// copies a data event's bytes by the size the event states, and a host that states a size the data cannot
// have (JUCE's own hosting states 0xFFFFFFFF for a system-exclusive message that is a lone 0xF0) made it read
// and write far outside any buffer. Include after JUCE's VST3 headers (the client's unit does).

#include <juce_audio_processors/format_types/juce_VST3Headers.h>

#include <cstdint>

namespace vantor
{
// The largest system-exclusive payload a MIDI buffer holds: its events are at most 65,535 bytes, the
// payload's framing bytes (0xF0 before it, 0xF7 after it) included.
inline constexpr std::uint32_t largestSysExPayload = 65535 - 2;

// Whether the client can read `e` safely: every event but a data event is read field by field, within the
// event; a data event must be system-exclusive data of a size a MIDI buffer holds, with its bytes present.
inline bool isWellFormedVst3Event (const Steinberg::Vst::Event& e) noexcept
{
    if (e.type != Steinberg::Vst::Event::kDataEvent)
        return true;
    return e.data.type == Steinberg::Vst::DataEvent::kMidiSysEx && e.data.size <= largestSysExPayload
           && (e.data.bytes != nullptr || e.data.size == 0);
}

// A read-only view of a host's event list that holds only its well-formed events, in their order. Made on
// the stack for one block; reading the events in order costs one pass over the host's list (and one more to
// count them). Allocates nothing.
class WellFormedVst3Events final : public Steinberg::Vst::IEventList
{
public:
    explicit WellFormedVst3Events (Steinberg::Vst::IEventList& hostEvents) noexcept : source (hostEvents) {}

    WellFormedVst3Events (const WellFormedVst3Events&) = delete;
    WellFormedVst3Events& operator= (const WellFormedVst3Events&) = delete;

    Steinberg::int32 PLUGIN_API getEventCount() override
    {
        Steinberg::int32 count = 0;
        const auto total = source.getEventCount();
        for (Steinberg::int32 i = 0; i < total; ++i)
        {
            Steinberg::Vst::Event e {};
            if (source.getEvent (i, e) == Steinberg::kResultOk && isWellFormedVst3Event (e))
                ++count;
        }
        return count;
    }

    Steinberg::tresult PLUGIN_API getEvent (Steinberg::int32 index, Steinberg::Vst::Event& e) override
    {
        if (index < 0)
            return Steinberg::kInvalidArgument;
        // In-order reading resumes where the last one ended; any other index starts from the beginning.
        if (index != nextIndex)
        {
            nextIndex = 0;
            nextSource = 0;
        }
        const auto total = source.getEventCount();
        for (; nextSource < total; ++nextSource)
        {
            if (source.getEvent (nextSource, e) != Steinberg::kResultOk || ! isWellFormedVst3Event (e))
                continue;
            if (nextIndex++ == index)
            {
                ++nextSource;
                return Steinberg::kResultOk;
            }
        }
        return Steinberg::kInvalidArgument;
    }

    Steinberg::tresult PLUGIN_API addEvent (Steinberg::Vst::Event&) override { return Steinberg::kResultFalse; }

    // Lives on the stack for one block: no interfaces to hand out, no count to keep.
    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID, void** obj) override
    {
        if (obj != nullptr)
            *obj = nullptr;
        return Steinberg::kNoInterface;
    }
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

private:
    Steinberg::Vst::IEventList& source;
    Steinberg::int32 nextIndex = 0; // the index the next in-order read asks for
    Steinberg::int32 nextSource = 0; // where in the host's list that read starts looking
};
} // namespace vantor
