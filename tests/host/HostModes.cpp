/*
 * Maps each host mode to concrete settings, prepares a plug-in with them, and renders its blocks
 * on a separate thread while the caller pumps messages. Both prepareAsHost and renderOnAudioThread
 * look the settings up through settingsOf, so a caller must pass the two the same mode and format.
 * The render does no preparing of its own.
 */
#include "tests/host/HostModes.h"

#include "tests/support/MessagePump.h"
#include "tools/vantor-host/BlockPace.h"

#include <atomic>
#include <thread>

namespace vantor::test
{
HostModeSettings settingsOf (HostMode mode, BuiltFormat format)
{
    switch (mode)
    {
        case HostMode::paced: return { false, 1.0, false };
        case HostMode::offline: return { true, 0.0, false };
        case HostMode::unpaced: return { false, 0.0, false };
        // The one mode where the format counts: VST2 gets { false, 14.0, true }, VST3 { false,
        // 14.0, false }.
        case HostMode::fast14x: return { false, 14.0, format == BuiltFormat::vst2 };
    }
    return {};
}

std::string hostModeName (HostMode mode)
{
    switch (mode)
    {
        case HostMode::paced: return "Paced";
        case HostMode::offline: return "Offline";
        case HostMode::unpaced: return "Unpaced";
        case HostMode::fast14x: return "Fast14xUnsaid";
    }
    return "Unknown";
}

void prepareAsHost (host::HostedPlugin& plugin, HostMode mode, BuiltFormat format, double sampleRate, int maxBlock)
{
    const auto settings = settingsOf (mode, format);
    // Set before prepare, so the answer already holds for a query made during preparation.
    plugin.answerProcessLevelUnsupported (settings.processLevelUnsupported);
    plugin.prepare (sampleRate, maxBlock, settings.offlineFlag);
}

StereoRender renderOnAudioThread (host::HostedPlugin& plugin, HostMode mode, BuiltFormat format, double sampleRate,
                                  int total, const BlockPlan& plan, const std::vector<TimedEvent>& events,
                                  const BeforeBlock& beforeBlock)
{
    const host::BlockPace pace (sampleRate, settingsOf (mode, format).paceFactor);
    StereoRender out;
    std::atomic<bool> done { false };
    std::thread audio (
        [&]
        {
            out = renderBlocks (plugin, total, plan, events,
                                [&] (int start, int length)
                                {
                                    // Waiting first makes the callback's changes happen when the
                                    // block is due, not ahead of it.
                                    pace.waitForBlock (start);
                                    if (beforeBlock)
                                        beforeBlock (start, length);
                                });
            done.store (true);
        });
    // The host's message thread runs its loop while the audio thread plays (a sanitizer build may take far
    // longer than the audio lasts); the join below waits for the render whatever happens.
    pumpMessagesUntil ([&] { return done.load(); }, 600000);
    // Joining also makes the write to `out` visible here and keeps the captured locals alive until
    // the thread ends.
    audio.join();
    return out;
}
} // namespace vantor::test
