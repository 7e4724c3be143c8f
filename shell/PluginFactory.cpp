#include "shell/PluginFactory.h"

#include "shell/ConstructorTaskList.h"
#include "shell/PluginIdentity.h"
#include "shell/ProductPresetFolders.h"
#include "shell/VantorProcessor.h"
#include "locations/ContentLocations.h"

PluginIdentity makeVantorIdentity()
{
    return makePluginIdentity ("Vantor", fourCharCode ("Vntr"), "QRX:Vantor");
}

juce::AudioProcessor* createSynthWrapper()
{
    auto& monitor = sharedMemoryUsageMonitor(); // built by the first instance, shared by all
    auto tasks = ConstructorTaskList::create();
    auto identity = makeVantorIdentity();

    // One product per module: its preset folders are shared by every instance.
    static ProductPresetFolders presetFolders (sharedContentLocations(), identity);

    auto* instance = new (std::nothrow) VantorProcessor (
        true, identity, MorrowDSP::Services { &sharedContentLocations(), &presetFolders, &monitor }, *tasks);

    tasks.reset(); // the last reference: the tasks that need the whole instance run now
    return instance;
}

// The single factory JUCE's client wrappers call.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return createSynthWrapper();
}
