/*
 * Builds each preset's state on a processor instance made for it alone, so values set for one
 * preset cannot reach the next. The path runs from writeAll through write to stateOf, which
 * validates the settings and returns the chunk; write then adds the description and passes both to
 * the plug-in's own file writer. A rejected setting travels back as a message in a StatusResult
 * and ends the run.
 */
#include "tools/factory-presets/FactoryPresetWriter.h"

#include "shell/ConstructorTaskList.h"
#include "shell/PluginFactory.h"
#include "shell/PluginStateFile.h"

#include <set>

namespace FactoryPresetWriter
{
namespace
{
juce::String textOf (std::string_view text)
{
    return juce::String::fromUTF8 (text.data(), (int) text.size());
}

// Returns the first parameter whose display name matches exactly. The large length given to
// getName keeps long names from being cut before the comparison.
juce::AudioProcessorParameter* findParameter (VantorProcessor& instance, const juce::String& name)
{
    for (auto* parameter : instance.getParameters())
        if (parameter->getName (1024) == name)
            return parameter;
    return nullptr;
}
} // namespace

std::unique_ptr<VantorProcessor> freshInstance()
{
    auto tasks = ConstructorTaskList::create();
    auto instance = std::make_unique<VantorProcessor> (
        true, makeVantorIdentity(), MorrowDSP::Services { nullptr, &PresetFolderSource::none(), nullptr }, *tasks);
    // The constructor only borrowed the list by reference; it is destroyed before a caller gets
    // the instance.
    tasks.reset();
    return instance;
}

std::optional<juce::MemoryBlock> stateOf (const FactoryPreset& preset, juce::String& error)
{
    // Being new, the instance still has its default for each parameter the preset leaves out.
    auto instance = freshInstance();
    std::set<juce::String> named;

    for (const auto& setting : preset.settings)
    {
        const auto name = textOf (setting.parameter);
        auto* parameter = findParameter (*instance, name);
        // The name is recorded only once the parameter is known to exist. The range test is
        // written as a negation so that NaN, which fails both comparisons, is rejected too.
        if (parameter == nullptr)
            error = "no parameter \"" + name + "\"";
        else if (! named.insert (name).second)
            error = "\"" + name + "\" is set twice";
        else if (! (setting.value >= 0.0f && setting.value <= 1.0f))
            error = "\"" + name + "\" is given " + juce::String (setting.value) + ", outside 0 to 1";
        // `error` has to be empty on entry: leftover text would make the first setting fail.
        if (error.isNotEmpty())
        {
            error = textOf (preset.fileName) + ": " + error;
            return std::nullopt;
        }
        parameter->setValue (setting.value);
    }

    // Stored as the instrument keeps them once loaded (a load puts the stepped formant and delay time
    // rows on their steps), so that loading the file changes no value.
    juce::MemoryBlock state;
    instance->getStateInformation (state);
    instance->setStateInformation (state.getData(), (int) state.getSize());
    instance->getStateInformation (state);
    return state;
}

juce::PluginDescription description()
{
    juce::PluginDescription d;
    freshInstance()->fillInPluginDescription (d);
    return d;
}

StatusResult write (const FactoryPreset& preset, const juce::File& folder)
{
    juce::String error;
    const auto state = stateOf (preset, error);
    if (! state)
        return StatusResult::failure (error.toStdString());

    // The preset name a save from the editor gives: the file name without its extension.
    const auto name = textOf (preset.fileName);
    return savePluginStateFile (folder.getChildFile (name + textOf (kFactoryPresetExtension)), *state, description(),
                                name);
}

StatusResult writeAll (const juce::File& folder)
{
    // For a folder "Presets" this is "Presets.partial" beside it. Leftovers of an earlier run are
    // removed first, so they cannot end up in the new set.
    const auto partial = folder.getSiblingFile (folder.getFileName() + ".partial");
    if (! partial.deleteRecursively() || ! partial.createDirectory())
        return StatusResult::failure ("cannot create " + partial.getFullPathName().toStdString());

    for (const auto& preset : factoryPresets())
        if (auto result = write (preset, partial); ! result.ok())
        {
            partial.deleteRecursively();
            return result;
        }

    // Reached only when each preset has been written, so a bad table entry leaves the existing
    // folder untouched.
    if (! folder.deleteRecursively() || ! partial.moveFileTo (folder))
        return StatusResult::failure ("cannot replace " + folder.getFullPathName().toStdString());
    return StatusResult::success();
}
} // namespace FactoryPresetWriter
