#pragma once

#include "shell/ConstructorTaskList.h"
#include "shell/PluginIdentity.h"
#include "shell/PresetEntry.h"
#include "shell/ProgramChosenInAudio.h"
#include "shell/ProgramHandOff.h"
#include "shell/ProgramListRevision.h"
#include "shell/StateRestoreStatus.h"

#include "runtime/LockingPolicies.h"
#include "runtime/Signal.h"
#include "ui/model/GroupedPresetList.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <mutex>
#include <optional>
#include <thread>

// Where an instance finds its preset files.
class PresetFolderSource
{
public:
    // An instance without preset folders.
    static const PresetFolderSource& none();

    virtual ~PresetFolderSource() = default;

    // The factory preset folder (it need not exist).
    virtual juce::File getFactoryPresetFolder() const = 0;

    // The user preset folders of a product type (0, 1 or 2); none are created.
    virtual juce::Array<juce::File> getUserPresetFolders (int productType) const = 0;
};

// A processor whose programs are the product's preset files, and which writes and reads the host
// state chunk ("KWTZ", the current program, then the patch body its subclass supplies).
//
// A state restore or program change replaces every value at once: the subclass sets them without
// one automation message per parameter (see isRestoringState) and this class then asks the host to
// re-read the values (updateHostDisplay), so a host writing automation records nothing.
//
// Programs chosen in the audio (a host's program parameter in a process call, a program change on the host's
// audio thread, a MIDI program change) apply there, in the block where they arrive: the states of the listed
// preset files are read ahead before the audio starts (readProgramsAheadForAudio, from the subclass's
// prepareToPlay) and again when the list is rebuilt, and applying one sets the values, without a file, a lock
// that waits or an allocation. The host hears of it at the next tick (announceProgramChosenInAudio).
//
// Making an instance reads no preset but the first program's: the list comes from the files' names, and a
// program chosen on a host's or the editor's thread reads its file when it is chosen.
class AudioPluginInstanceWithPresets : public juce::AudioPluginInstance,
                                       public StateRestoreStatus,
                                       public ProgramChosenInAudio,
                                       public ProgramListRevision,
                                       public GroupedPresetList
{
public:
    static constexpr int kReselectIntervalMs = 50;
    // How long a program chosen beside the audio waits for a block to take it before it is loaded where it was
    // chosen: longer than the longest block a host plays at real time.
    static constexpr int kHandOffPatienceMs = 250;

    // Appends the selection of program 0 to the task list, to run once the whole instance exists.
    AudioPluginInstanceWithPresets (const BusesProperties& buses, const PresetFolderSource& folders,
                                    ConstructorTaskList& tasks);
    ~AudioPluginInstanceWithPresets() override;

    // The patch body of the subclass.
    virtual void savePatchToMemory (juce::MemoryBlock& destination) = 0;
    virtual int loadPatchFromMemory (const void* data, std::size_t size) = 0;

    // juce::AudioProcessor programs and state. Any thread; never waits on the audio thread.
    int getNumPrograms() override { return programCount.load(); }
    int getCurrentProgram() override { return currentProgram.load(); }
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock& destination) override;
    void setStateInformation (const void* data, int size) override;

    // Shown parts of program n (empty out of range).
    juce::String getPresetGroup (int index) const;
    juce::String getPresetSubgroup (int index) const;
    juce::String getPresetDisplayName (int index) const override;
    juce::String getPresetGroupName (int index) const override { return getPresetGroup (index); }
    juce::String getPresetSubgroupName (int index) const override { return getPresetSubgroup (index); }
    juce::String getPresetImagePath (int index);

    void loadPreset (int index);
    // Applies a preset file's state when the file belongs to this plug-in, and names the current preset after
    // the file. A file that cannot be read, or that belongs to another plug-in, is an invalid data block
    // (getLastLoadStatus) and changes nothing. Message thread.
    bool loadPresetFile (const juce::File& file);
    void setCurrentPresetName (const juce::String& name);
    bool presetFileExists (int index) const;
    // Builds the program list again from the preset folders (message thread). The current program stays with its
    // preset file where the new list still has it; the host hears of any change in the list.
    void rescanPresets();
    unsigned getProgramListRevision() const noexcept override { return programListRevision.load(); }
    // Reads the state of every listed preset file ahead (message thread; a rebuilt list does it too).
    void readProgramsAhead();
    // Reads them ahead unless the list's states are read already: what a program chosen in the audio needs
    // before the first block (message thread, never while the audio runs).
    void readProgramsAheadForAudio();
    // Whether the calling thread is the host's audio thread (the subclass knows it).
    virtual bool isAudioThreadCall() const noexcept { return false; }
    // Whether the host's audio thread may be rendering a block beside the calling thread now (the subclass knows).
    virtual bool audioRunsBesideCaller() const noexcept { return false; }
    // Audio thread, at the start of every block: applies a program chosen on another thread while blocks ran.
    void takeProgramChosenBesideAudio() noexcept;
    bool programChosenBesideAudioWaits() const noexcept { return programHandOff.isWaiting(); }
    // Message thread: tells the host of a program chosen in the audio since the last call (a VST3 host's
    // controller, only where the host's program choice reaches it).
    void announceProgramChosenInAudio() override;
    // The tick's part of it: everything but a VST3 host's controller.
    void announceProgramChosenInAudioOnTick();

    static juce::String presetLoadStatusText (int status);
    int getLastLoadStatus() const noexcept { return lastLoadStatus.load(); }

    static constexpr int kInvalidDataBlock = 1;

    // StateRestoreStatus: the last restore's body was valid.
    bool lastStateRestoreSucceeded() const noexcept override { return lastLoadStatus.load() == 0; }

    // True on the thread that is restoring a state chunk or loading a program, and only there: the
    // values it sets are a restore, not edits for the host to record.
    bool isRestoringState() const noexcept { return restoringThread.load() == std::this_thread::get_id(); }

    std::vector<PresetEntry> getPresetEntries() const;

    // Emitted with an instance's identity whenever its program list or current preset name changes.
    using PresetsChangedSignal =
        ConstSignal<PluginIdentity, AudioPluginInstanceWithPresets, LockingPolicies::RecursiveMutexLocking>;
    static const PresetsChangedSignal& presetsChangedSignal();

protected:
    // Millisecond clock of the re-select rule.
    virtual juce::int64 nowMillis() const { return juce::Time::currentTimeMillis(); }
    // A program was chosen in the audio: the subclass arranges for announceProgramChosenInAudio (never blocks).
    virtual void programChosenInAudio() noexcept {}

private:
    class RestoreScope;

    void chooseProgramBesideAudio (int index);
    // Applies a program's body read ahead; false when it cannot (nothing changes then).
    bool applyProgramInAudio (int index, bool byHost);
    std::vector<PresetEntry> buildProgramList() const;
    void announcePresetsChanged();
    void announceProgramListChanged();
    std::optional<PresetEntry> entry (int index) const;

    const PresetFolderSource& folders;
    // Under some hosts the current program is reloaded only the first time it is selected again.
    const bool reloadOnlyFirstReselect;

    // Each listed file's patch body (empty: it cannot be applied), for the program list as it was read. The
    // audio thread reads the published bodies without a lock: it counts itself a reader first, and a writer that
    // replaces them waits for the count to fall to nothing before the old ones go.
    using ProgramBodies = std::vector<juce::MemoryBlock>;
    void publishProgramBodies (std::unique_ptr<ProgramBodies> next);

    mutable std::mutex presetLock; // guards presets and currentPresetName
    std::vector<PresetEntry> presets;
    std::optional<juce::String> currentPresetName;
    std::mutex bodiesWriteLock; // writers of the published bodies take turns
    std::unique_ptr<ProgramBodies> ownedBodies;
    std::atomic<const ProgramBodies*> publishedBodies { nullptr };
    std::atomic<int> bodyReaders { 0 };
    std::atomic<int> programCount { 0 };
    std::atomic<unsigned> programListRevision { 0 };
    std::atomic<bool> chosenInAudio { false }; // the host has not heard of a program chosen in the audio yet
    std::atomic<bool> chosenInAudioByHost { false }; // the last program chosen in the audio was the host's hand-over
    ProgramHandOff programHandOff;

    std::atomic<int> currentProgram { 0 };
    std::atomic<juce::int64> lastReselectTime { 0 };
    std::atomic<bool> loadingPreset { false };
    std::atomic<int> lastLoadStatus { 0 };
    std::atomic<std::thread::id> restoringThread {}; // none while nothing is restored
};
