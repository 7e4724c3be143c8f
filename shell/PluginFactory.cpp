#include "shell/PluginFactory.h"

#include "shell/ConstructorTaskList.h"
#include "shell/PluginIdentity.h"
#include "shell/VantorProcessor.h"

juce::AudioProcessor* createSynthWrapper()
{
    auto tasks = ConstructorTaskList::create();
    auto identity = makePluginIdentity ("Vantor", fourCharCode ("Vntr"), "QRX:Vantor");

    auto* instance = new (std::nothrow) VantorProcessor (identity, nullptr, PresetFolderSource::none(), *tasks);

    tasks.reset(); // the last reference: the tasks that need the whole instance run now
    return instance;
}

// The single factory JUCE's client wrappers call.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return createSynthWrapper();
}
