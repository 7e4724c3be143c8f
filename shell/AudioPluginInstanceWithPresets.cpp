#include "shell/AudioPluginInstanceWithPresets.h"

#include "shell/HostHandOver.h"
#include "shell/PluginStateFile.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <thread>
#include <utility>

namespace
{
constexpr char kStateMagic[4] = { 'K', 'W', 'T', 'Z' };
constexpr int kStateHeaderSize = 8;
constexpr int kUserProductTypes = 3;

void updateProgramDisplay (juce::AudioProcessor& processor)
{
    processor.updateHostDisplay (juce::AudioProcessor::ChangeDetails().withProgramChanged (true));
}
} // namespace

// Marks the calling thread as restoring for its lifetime; nested scopes (a program load restores a
// chunk) leave the mark to the outermost one.
class AudioPluginInstanceWithPresets::RestoreScope
{
public:
    explicit RestoreScope (AudioPluginInstanceWithPresets& p) : owner (p), outermost (! p.isRestoringState())
    {
        if (outermost)
            owner.restoringThread.store (std::this_thread::get_id());
    }

    ~RestoreScope()
    {
        if (outermost)
            owner.restoringThread.store (std::thread::id());
    }

    bool isOutermost() const noexcept { return outermost; }

private:
    AudioPluginInstanceWithPresets& owner;
    const bool outermost;
};

const PresetFolderSource& PresetFolderSource::none()
{
    struct None final : PresetFolderSource
    {
        juce::File getFactoryPresetFolder() const override { return {}; }
        juce::Array<juce::File> getUserPresetFolders (int) const override { return {}; }
    };
    static const None instance;
    return instance;
}

AudioPluginInstanceWithPresets::AudioPluginInstanceWithPresets (const BusesProperties& buses,
                                                                const PresetFolderSource& source,
                                                                ConstructorTaskList& tasks)
    : juce::AudioPluginInstance (buses),
      folders (source),
      reloadOnlyFirstReselect (
          []
          {
              const juce::PluginHostType host;
              return host.isAbletonLive() || host.isCubase() || host.isCubaseBridged();
          }())
{
    presets = buildProgramList();
    programCount.store ((int) presets.size());
    // The list is the files' names: no preset is read but the first program's, which is chosen.
    tasks.append ([this] { setCurrentProgram (0); });
}

AudioPluginInstanceWithPresets::~AudioPluginInstanceWithPresets() = default;

std::vector<PresetEntry> AudioPluginInstanceWithPresets::buildProgramList() const
{
    auto list = factoryPresetsOf (folders.getFactoryPresetFolder());

    for (int type = 0; type < kUserProductTypes; ++type)
        for (const auto& folder : folders.getUserPresetFolders (type))
        {
            auto user = scanPresetFolder (folder, PresetSource::user);
            list.insert (list.end(), std::make_move_iterator (user.begin()), std::make_move_iterator (user.end()));
        }
    return list;
}

std::optional<PresetEntry> AudioPluginInstanceWithPresets::entry (int index) const
{
    std::lock_guard lock (presetLock);
    if (index < 0 || index >= (int) presets.size())
        return std::nullopt;
    return presets[(size_t) index];
}

std::vector<PresetEntry> AudioPluginInstanceWithPresets::getPresetEntries() const
{
    std::lock_guard lock (presetLock);
    return presets;
}

juce::String AudioPluginInstanceWithPresets::getPresetGroup (int index) const
{
    const auto e = entry (index);
    return e ? e->group : juce::String();
}

juce::String AudioPluginInstanceWithPresets::getPresetSubgroup (int index) const
{
    const auto e = entry (index);
    return e ? e->subgroup : juce::String();
}

juce::String AudioPluginInstanceWithPresets::getPresetDisplayName (int index) const
{
    const auto e = entry (index);
    return e ? splitPresetName (e->name).last : juce::String();
}

juce::String AudioPluginInstanceWithPresets::getPresetImagePath (int index)
{
    // Without a factory folder there is no image (and no path at the file system's root).
    const auto factoryFolder = folders.getFactoryPresetFolder();
    if (! entry (index) || factoryFolder == juce::File())
        return {};
    return factoryFolder.getChildFile ("[Selectors]").getChildFile (getProgramName (index) + ".png").getFullPathName();
}

const juce::String AudioPluginInstanceWithPresets::getProgramName (int index)
{
    {
        std::lock_guard lock (presetLock);
        if (index == currentProgram.load() && currentPresetName.has_value() && ! chosenInAudio.load())
            return *currentPresetName;
    }

    const auto e = entry (index);
    if (! e)
        return {};

    // A program is known by its preset's own name, in the list and as the current program alike: a
    // VST2 host shows 24 characters of it, which the group words would take up. The group and subgroup
    // are the folders of the preset menus. An entry with a subgroup but no group (a user preset, under
    // "User") keeps that word in front, so that it never passes for a factory preset of the same name.
    const auto name = splitPresetName (e->name).last;
    if (e->group.isEmpty() && e->subgroup.isNotEmpty())
        return e->subgroup + " - " + name;
    return name;
}

void AudioPluginInstanceWithPresets::setCurrentProgram (int index)
{
    if (isAudioThreadCall())
    {
        applyProgramInAudio (index, hostHandsOverProgramOrChunk());
        return;
    }
    if (index != currentProgram.load())
    {
        chooseProgramBesideAudio (index);
        return;
    }

    const auto now = nowMillis();
    const auto last = lastReselectTime.load();
    if (last == 0 || now - last > kReselectIntervalMs)
    {
        if (! (reloadOnlyFirstReselect && last != 0))
            loadPreset (index);
        lastReselectTime.store (now);
    }
}

void AudioPluginInstanceWithPresets::loadPreset (int index)
{
    const auto e = entry (index);
    if (! e)
        return;

    // A file the instance refuses changes nothing: the current program and its shown name stay.
    const int previousProgram = currentProgram.load();
    std::optional<juce::String> previousName;
    {
        std::lock_guard lock (presetLock);
        previousName = std::exchange (currentPresetName, std::nullopt);
    }
    currentProgram.store (index);
    loadingPreset.store (true);

    bool loaded;
    {
        const RestoreScope restoring (*this);
        loaded = loadPresetFile (juce::File (e->path));
    }

    if (loaded)
    {
        currentProgram.store (index);
    }
    else
    {
        currentProgram.store (previousProgram);
        std::lock_guard lock (presetLock);
        currentPresetName = std::move (previousName);
    }

    loadingPreset.store (false);
    updateProgramDisplay (*this);
}

bool AudioPluginInstanceWithPresets::loadPresetFile (const juce::File& presetFile)
{
    const auto read = readPresetFileFor (presetFile, getPluginDescription());
    if (read.status != PresetFileStatus::ready)
    {
        lastLoadStatus.store (kInvalidDataBlock);
        return false;
    }

    lastLoadStatus.store (0);
    setStateInformation (read.state.getData(), (int) read.state.getSize());
    if (getLastLoadStatus() != 0)
        return false;

    if (read.presetName.isNotEmpty())
        setCurrentPresetName (read.presetName);
    return true;
}

void AudioPluginInstanceWithPresets::chooseProgramBesideAudio (int index)
{
    // A host's program choice made on a thread of its own while its audio thread renders: loaded here, its values
    // would reach the engine one by one while a block plays, and the change would land in whichever block (or half
    // of one) the two threads happened to meet, so that a bounce would not repeat. The audio thread applies it at
    // the start of its next block instead. A VST3 host also hands the same choice to the processor with a process
    // call, which lands there too; a VST2 host chooses through the dispatcher. The caller's hand-over mark goes
    // with it. (The editor's choice, a musician's hand on the instrument, loads here; so does a choice made in a host
    // call through which the host holds its audio thread: no block could take it, and none renders beside it.)
    const bool byHost = hostHandsOverProgramOrChunk();
    if ((wrapperType == wrapperType_VST3 || byHost) && ! hostHoldsAudioThroughCall() && audioRunsBesideCaller()
        && entry (index))
    {
        switch (programHandOff.handOver (index, byHost, std::chrono::milliseconds (kHandOffPatienceMs)))
        {
            case ProgramHandOff::Outcome::applied:
                // Told here, on the thread that chose it, as a program loaded here is.
                announceProgramChosenInAudio();
                return;
            case ProgramHandOff::Outcome::refused: // its body could not be applied: the file may tell why
            case ProgramHandOff::Outcome::notTaken: // no block came: nothing renders beside us now
                break;
        }
    }
    loadPreset (index);
}

void AudioPluginInstanceWithPresets::takeProgramChosenBesideAudio() noexcept
{
    programHandOff.take ([this] (int index, bool byHost)
                         { return index == currentProgram.load() || applyProgramInAudio (index, byHost); });
}

bool AudioPluginInstanceWithPresets::applyProgramInAudio (int index, bool byHost)
{
    bodyReaders.fetch_add (1);
    int status = kInvalidDataBlock;
    if (const auto* bodies = publishedBodies.load();
        bodies != nullptr && index >= 0 && index < (int) bodies->size() && ! (*bodies)[(size_t) index].isEmpty())
    {
        const auto& body = (*bodies)[(size_t) index];
        const RestoreScope restoring (*this);
        status = loadPatchFromMemory (body.getData(), body.getSize());
    }
    bodyReaders.fetch_sub (1);

    // A program whose file cannot be applied, or that the instrument could not take now, changes nothing.
    if (status != 0)
        return false;
    lastLoadStatus.store (status);
    // Marked before the index moves: a host thread that finds the index its own choice names has it to announce.
    // A program the host handed over is announced to the editor, never back to the host.
    chosenInAudioByHost.store (byHost);
    chosenInAudio.store (true);
    currentProgram.store (index);
    programChosenInAudio();
    return true;
}

void AudioPluginInstanceWithPresets::publishProgramBodies (std::unique_ptr<ProgramBodies> next)
{
    const std::lock_guard writing (bodiesWriteLock);
    publishedBodies.store (next.get());
    while (bodyReaders.load() != 0)
        std::this_thread::yield();
    ownedBodies = std::move (next);
}

void AudioPluginInstanceWithPresets::announceProgramChosenInAudio()
{
    if (! chosenInAudio.load())
        return;
    bool byHost = false;
    {
        std::lock_guard lock (presetLock);
        currentPresetName.reset();
        byHost = chosenInAudioByHost.load();
        chosenInAudio.store (false);
    }
    announcePresetsChanged();
    const ScopedHostHandOver handOver (byHost);
    updateProgramDisplay (*this);
}

void AudioPluginInstanceWithPresets::announceProgramChosenInAudioOnTick()
{
    // A VST3 host's controller may be touched only from the host's thread, and this tick runs on the plug-in's:
    // the host, which chose the program through its program parameter, tells its controller, and the values go
    // to it there (see the VST3 client). Other formats hear of it from the tick.
    if (wrapperType != wrapperType_VST3)
        announceProgramChosenInAudio();
}

void AudioPluginInstanceWithPresets::readProgramsAhead()
{
    const auto list = getPresetEntries();
    const auto description = getPluginDescription();
    auto bodies = std::make_unique<ProgramBodies> (list.size());
    for (size_t i = 0; i < list.size(); ++i)
    {
        PluginStateFile record;
        if (! readPluginStateFile (record, juce::File (list[i].path), true)
            || ! record.description.isDuplicateOf (description))
            continue;
        // The body without the state's own header, as setStateInformation takes it.
        const auto* bytes = static_cast<const char*> (record.state.getData());
        const auto size = record.state.getSize();
        if (size > kStateHeaderSize && std::memcmp (bytes, kStateMagic, sizeof (kStateMagic)) == 0)
            (*bodies)[i].append (bytes + kStateHeaderSize, size - kStateHeaderSize);
        else
            (*bodies)[i] = record.state;
    }

    // The list may have changed while the files were read: the bodies are taken only for the list they match.
    bool matches;
    {
        std::lock_guard lock (presetLock);
        matches = std::equal (presets.begin(), presets.end(), list.begin(), list.end(),
                              [] (const auto& x, const auto& y) { return x.path == y.path; });
    }
    if (matches)
        publishProgramBodies (std::move (bodies));
}

void AudioPluginInstanceWithPresets::readProgramsAheadForAudio()
{
    if (publishedBodies.load() == nullptr)
        readProgramsAhead();
}

void AudioPluginInstanceWithPresets::setCurrentPresetName (const juce::String& name)
{
    // A program this thread is loading keeps the name it has in the list: the name its file gives is the
    // last part of the file name only.
    if (isRestoringState() || name == getProgramName (currentProgram.load()))
        return;

    {
        std::lock_guard lock (presetLock);
        currentPresetName = name;
    }
    announcePresetsChanged();
    // The host's program list shows the current program by this name.
    programListRevision.fetch_add (1);
    if (! loadingPreset.load())
        updateProgramDisplay (*this);
}

bool AudioPluginInstanceWithPresets::presetFileExists (int index) const
{
    const auto e = entry (index);
    return e && juce::File (e->path).existsAsFile();
}

namespace
{
// Where the current program goes in a rebuilt list: to its own file where the list still has it; otherwise,
// when the count changed, to the first entry of its name, or to the first program; otherwise it stays.
int programIndexInRebuiltList (const std::vector<PresetEntry>& list, const std::optional<PresetEntry>& current,
                               int currentIndex, bool countChanged)
{
    if (current)
    {
        const auto samePath = [&] (const PresetEntry& e) { return e.path == current->path; };
        if (const auto found = std::find_if (list.begin(), list.end(), samePath); found != list.end())
            return (int) std::distance (list.begin(), found);
    }
    if (! countChanged)
        return currentIndex;
    if (current)
    {
        const auto sameName = [&] (const PresetEntry& e) { return e.name == current->name; };
        if (const auto found = std::find_if (list.begin(), list.end(), sameName); found != list.end())
            return (int) std::distance (list.begin(), found);
    }
    return 0;
}
} // namespace

void AudioPluginInstanceWithPresets::rescanPresets()
{
    auto list = buildProgramList();
    // No program chosen in the audio meanwhile may take a body of the old list for an index of the new one; the
    // current program is read once none can be chosen there any more.
    publishProgramBodies (nullptr);
    const auto currentIndex = currentProgram.load();
    const auto current = entry (currentIndex);

    bool listChanged;
    {
        std::lock_guard lock (presetLock);
        listChanged = list != presets;
        const bool countChanged = list.size() != presets.size();
        const auto index = programIndexInRebuiltList (list, current, currentIndex, countChanged);
        presets = std::move (list);
        programCount.store ((int) presets.size());
        currentProgram.store (index);
    }

    // The files are read again even when the list stayed: a preset saved over its file has a new body.
    readProgramsAhead();
    if (listChanged)
    {
        announcePresetsChanged();
        announceProgramListChanged();
    }
}

void AudioPluginInstanceWithPresets::announceProgramListChanged()
{
    // The revision grows before the host hears of it: the format client compares it with the one it last told.
    programListRevision.fetch_add (1);
    updateProgramDisplay (*this);
}

const AudioPluginInstanceWithPresets::PresetsChangedSignal& AudioPluginInstanceWithPresets::presetsChangedSignal()
{
    static PresetsChangedSignal signal;
    return signal;
}

void AudioPluginInstanceWithPresets::announcePresetsChanged()
{
    PluginIdentity identity;
    fillInPluginDescription (identity);
    presetsChangedSignal().emit (identity);
}

juce::String AudioPluginInstanceWithPresets::presetLoadStatusText (int status)
{
    switch (status)
    {
        case 0: return "Valid";
        case 1: return "Invalid data block";
        case 2: return "File was saved with a newer version of the plugin";
        case 3: return "Version Unknown";
        case 4: return "Param Mismatch";
        case 5: return "Not ready";
        default: return {};
    }
}

void AudioPluginInstanceWithPresets::getStateInformation (juce::MemoryBlock& destination)
{
    juce::MemoryBlock body;
    savePatchToMemory (body);

    destination.setSize (0);
    destination.append (kStateMagic, sizeof (kStateMagic));
    const auto program = juce::ByteOrder::swapIfBigEndian ((juce::uint32) currentProgram.load());
    destination.append (&program, sizeof (program));
    destination.append (body.getData(), body.getSize());
}

void AudioPluginInstanceWithPresets::setStateInformation (const void* data, int size)
{
    if (data == nullptr || size <= 0)
    {
        lastLoadStatus.store (kInvalidDataBlock);
        return;
    }

    const RestoreScope restoring (*this);

    const auto* bytes = static_cast<const char*> (data);
    auto bodySize = (std::size_t) size;
    std::optional<int> program;

    if (size > 7 && std::memcmp (bytes, kStateMagic, sizeof (kStateMagic)) == 0)
    {
        if (wrapperType != wrapperType_VST)
        {
            // An index outside the program list is not taken over.
            const auto index = (int) juce::ByteOrder::littleEndianInt (bytes + 4);
            if (index >= 0 && index < getNumPrograms())
                program = index;
        }
        bytes += kStateHeaderSize;
        bodySize -= kStateHeaderSize;
    }

    lastLoadStatus.store (loadPatchFromMemory (bytes, bodySize));

    // A state is taken whole or not at all: its program index only with the body it came with.
    if (program.has_value() && lastStateRestoreSucceeded())
        currentProgram.store (*program);

    // A program load tells the host once it is over.
    if (restoring.isOutermost() && lastStateRestoreSucceeded())
        updateProgramDisplay (*this);
}
