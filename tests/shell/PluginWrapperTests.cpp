// The plug-in wrapper around the instrument: its settings file, the page-data lookup, editor requests
// and update checks, the legacy host parameters, and the background timer of the synth processor.
#include "shell/BackgroundTimer.h"
#include "shell/SettingsFile.h"
#include "shell/VantorParameterTable.h"
#include "tests/shell/harness/InstrumentHarness.h"
#include "tests/support/ScopedEnvironmentVariable.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <limits>
#include <latch>
#include <map>
#include <thread>

using vantor::harness::InstrumentHarness;
using vantor::test::ScopedEnvironmentVariable;
using vantor::test::TempFolder;

TEST (SettingsFile, VantorSettingsUnderTheConfigurationFolder)
{
    const auto options = makeSettingsFileOptions ("Vantor");
    EXPECT_EQ (options.applicationName, "Vantor");
    EXPECT_EQ (options.filenameSuffix, "settings");
    EXPECT_EQ (options.millisecondsBeforeSaving, 1000);
    EXPECT_EQ (options.storageFormat, juce::PropertiesFile::storeAsXML);
    EXPECT_FALSE (options.commonToAllUsers);
    EXPECT_FALSE (options.ignoreCaseOfKeyNames);
    EXPECT_FALSE (options.doNotSave);

    // ~/.config/Corvane/Vantor.settings, never a new folder in the home folder itself.
    const auto file = options.getDefaultFile();
    EXPECT_EQ (file.getFileName(), "Vantor.settings");
    EXPECT_EQ (file.getParentDirectory().getFileName(), "Corvane");
    EXPECT_EQ (file.getParentDirectory().getParentDirectory(), juce::File ("~/.config"));

    EXPECT_EQ (makeSettingsFileOptions ("A/B:C").applicationName, juce::File::createLegalFileName ("A/B:C"));
}

// A settings file JUCE's XML parser could not finish (a processing instruction inside an element, then text) is
// set aside whole before JUCE reads it: the settings start empty and the file's bytes are kept next to it.
TEST (SettingsFile, AFileTheParserCouldNotFinishIsSetAsideBeforeItIsRead)
{
    TempFolder home;
    const ScopedEnvironmentVariable homeVariable ("HOME", home.path().getFullPathName().toStdString());
    const auto file = makeSettingsFileOptions ("Vantor").getDefaultFile();
    ASSERT_TRUE (file.getParentDirectory().createDirectory().wasOk());

    const juce::String endless ("<PROPERTIES><VALUE name=\"GUI Scale\" val=\"2\"><?x?>b</VALUE></PROPERTIES>");
    ASSERT_TRUE (file.replaceWithText (endless));
    auto settings = makeSettingsFile ("Vantor");
    ASSERT_NE (settings->getUserSettings(), nullptr);
    EXPECT_FALSE (settings->getUserSettings()->containsKey ("GUI Scale"));
    EXPECT_EQ (file.getSiblingFile ("Vantor.settings.unreadable").loadFileAsString(), endless);

    // A file the parser reads is read as it is.
    settings.reset();
    ASSERT_TRUE (file.replaceWithText ("<PROPERTIES><VALUE name=\"GUI Scale\" val=\"2\"/></PROPERTIES>"));
    settings = makeSettingsFile ("Vantor");
    EXPECT_EQ (settings->getUserSettings()->getValue ("GUI Scale"), "2");
}

namespace
{
// What a settings-file case leaves at the settings path, and what is seen of it afterwards.
struct SettingsPathCase
{
    const char* name;
    void (*make) (const juce::File& settings);
    bool valueRead; // the "GUI Scale" of 2 the case wrote is read
    // After a value was set and saved: what must hold of the path and what was there.
    void (*check) (const juce::File& settings);
};

const juce::String readableSettings ("<PROPERTIES><VALUE name=\"GUI Scale\" val=\"2\"/></PROPERTIES>");

juce::MemoryBlock invalidUtf8Settings()
{
    juce::MemoryBlock bytes (readableSettings.toRawUTF8(), readableSettings.getNumBytesAsUTF8());
    static_cast<char*> (
        bytes.getData())[readableSettings.indexOf ("\"2\"") + 1] = (char) 0xff; // the value "2" becomes a lone 0xff
    return bytes;
}

juce::MemoryBlock tenMegabytes()
{
    juce::MemoryOutputStream out;
    out << "<PROPERTIES><VALUE name=\"GUI Scale\" val=\"2\"/><!-- ";
    out.writeRepeatedByte ('x', 10 * 1024 * 1024);
    out << " --></PROPERTIES>";
    return out.getMemoryBlock();
}

juce::MemoryBlock bytesOf (const juce::File& file)
{
    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    return bytes;
}

bool holdsSavedScale (const juce::File& file)
{
    return file.existsAsFile() && file.loadFileAsString().contains ("val=\"3\"");
}

struct stat statOf (const juce::File& file)
{
    struct stat info
    {
    };
    ::lstat (file.getFullPathName().toRawUTF8(), &info);
    return info;
}

juce::File linkTarget (const juce::File& settings)
{
    return settings.getParentDirectory().getParentDirectory().getChildFile ("elsewhere/real.settings");
}

const SettingsPathCase settingsPathCases[] {
    { "invalid UTF-8",
      [] (const juce::File& f)
      { ASSERT_TRUE (f.replaceWithData (invalidUtf8Settings().getData(), invalidUtf8Settings().getSize())); },
      false,
      [] (const juce::File& f)
      {
          EXPECT_EQ (bytesOf (f.getSiblingFile ("Vantor.settings.unreadable")), invalidUtf8Settings());
          EXPECT_TRUE (holdsSavedScale (f));
      } },
    { "unreadable while one was set aside before",
      [] (const juce::File& f)
      {
          ASSERT_TRUE (f.getSiblingFile ("Vantor.settings.unreadable").replaceWithText ("earlier"));
          ASSERT_TRUE (f.replaceWithData (invalidUtf8Settings().getData(), invalidUtf8Settings().getSize()));
      },
      false,
      [] (const juce::File& f)
      {
          EXPECT_EQ (f.getSiblingFile ("Vantor.settings.unreadable").loadFileAsString(), "earlier");
          EXPECT_EQ (bytesOf (f.getSiblingFile ("Vantor.settings.unreadable-2")), invalidUtf8Settings());
          EXPECT_TRUE (holdsSavedScale (f));
      } },
    { "FIFO", [] (const juce::File& f) { ASSERT_EQ (::mkfifo (f.getFullPathName().toRawUTF8(), 0600), 0); }, false,
      [] (const juce::File& f)
      {
          EXPECT_TRUE (S_ISFIFO (statOf (f).st_mode));
          EXPECT_EQ (f.getParentDirectory().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
      } },
    { "directory",
      [] (const juce::File& f)
      {
          ASSERT_TRUE (f.createDirectory().wasOk());
          ASSERT_TRUE (f.getChildFile ("kept").replaceWithText ("kept"));
      },
      false,
      [] (const juce::File& f)
      {
          EXPECT_TRUE (f.isDirectory());
          EXPECT_EQ (f.getChildFile ("kept").loadFileAsString(), "kept");
          EXPECT_EQ (f.getParentDirectory().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
      } },
    { "symbolic link",
      [] (const juce::File& f)
      {
          const auto target = linkTarget (f);
          ASSERT_TRUE (target.getParentDirectory().createDirectory().wasOk());
          ASSERT_TRUE (target.replaceWithText (readableSettings));
          ASSERT_TRUE (target.createSymbolicLink (f, false));
      },
      true,
      [] (const juce::File& f)
      {
          EXPECT_TRUE (f.isSymbolicLink()) << "the link stays";
          EXPECT_EQ (f.getLinkedTarget(), linkTarget (f));
          EXPECT_TRUE (holdsSavedScale (linkTarget (f))) << "the file it leads to is written";
      } },
    { "no permission",
      [] (const juce::File& f)
      {
          ASSERT_TRUE (f.replaceWithText (readableSettings));
          ASSERT_EQ (::chmod (f.getFullPathName().toRawUTF8(), 0), 0);
      },
      ::geteuid() == 0, // the superuser reads any file
      [] (const juce::File& f)
      {
          const auto aside = f.getSiblingFile ("Vantor.settings.unreadable");
          if (::geteuid() != 0)
          {
              EXPECT_EQ (aside.loadFileAsString(), readableSettings);
          }
          EXPECT_TRUE (holdsSavedScale (f));
      } },
    { "10 MB",
      [] (const juce::File& f) { ASSERT_TRUE (f.replaceWithData (tenMegabytes().getData(), tenMegabytes().getSize())); },
      false,
      [] (const juce::File& f)
      {
          EXPECT_EQ (f.getSiblingFile ("Vantor.settings.unreadable").getSize(), (juce::int64) tenMegabytes().getSize());
          EXPECT_TRUE (holdsSavedScale (f));
      } },
};
} // namespace

// Whatever is at the settings path, an instance starts at once, reads only settings JUCE can read, and saving
// loses nothing: a file it cannot read is set aside (never over an earlier one), anything but a regular file is
// neither opened nor replaced, and a symbolic link is written through.
TEST (SettingsFile, WhateverIsAtTheSettingsPathNothingIsLostAndNothingWaits)
{
    for (const auto& c : settingsPathCases)
    {
        SCOPED_TRACE (c.name);
        TempFolder home;
        const ScopedEnvironmentVariable homeVariable ("HOME", home.path().getFullPathName().toStdString());
        const auto file = makeSettingsFileOptions ("Vantor").getDefaultFile();
        ASSERT_TRUE (file.getParentDirectory().createDirectory().wasOk());
        c.make (file);

        // A reader that opens a FIFO waits there for a writer. The watchdog looks for one (a writer's open that
        // does not block succeeds only while the FIFO has a reader), lets it go and records it: the instance
        // must have started without it, however long that took.
        std::atomic<bool> done { false }, fifoOpened { false };
        std::thread watchdog (
            [&]
            {
                while (! done)
                {
                    if (S_ISFIFO (statOf (file).st_mode))
                        if (const int writer = ::open (file.getFullPathName().toRawUTF8(), O_WRONLY | O_NONBLOCK);
                            writer >= 0)
                        {
                            fifoOpened = true;
                            ::close (writer);
                        }
                    std::this_thread::sleep_for (std::chrono::milliseconds (10));
                }
            });

        auto settings = makeSettingsFile ("Vantor");
        auto* values = settings->getUserSettings();
        done = true;
        watchdog.join();

        EXPECT_FALSE (fifoOpened) << "nothing waits: the settings were read from a FIFO";
        ASSERT_NE (values, nullptr);
        EXPECT_EQ (values->getValue ("GUI Scale"), c.valueRead ? "2" : "");

        values->setValue ("GUI Scale", 3);
        values->saveIfNeeded();
        settings.reset();
        c.check (file);
    }
}

TEST (UiLayoutFile, PopoutBeforeTouchLayout)
{
    TempFolder temp;
    const auto folder = temp.path();
    EXPECT_EQ (findUiLayoutFile (folder).file, juce::File());
    EXPECT_EQ (findUiLayoutFile (folder).scale, 1.0f);
    EXPECT_EQ (findUiLayoutFile (juce::File()).file, juce::File());

    ASSERT_TRUE (folder.getChildFile ("TUI.json").create().wasOk());
    EXPECT_EQ (findUiLayoutFile (folder).file, folder.getChildFile ("TUI.json"));
    EXPECT_EQ (findUiLayoutFile (folder).scale, 0.57f);

    ASSERT_TRUE (folder.getChildFile ("GUI-Popout.json").create().wasOk());
    EXPECT_EQ (findUiLayoutFile (folder).file, folder.getChildFile ("GUI-Popout.json"));
    EXPECT_EQ (findUiLayoutFile (folder).scale, 1.0f);

    // A folder of that name is not a page-data file.
    folder.getChildFile ("GUI-Popout.json").deleteFile();
    ASSERT_TRUE (folder.getChildFile ("GUI-Popout.json").createDirectory().wasOk());
    EXPECT_EQ (findUiLayoutFile (folder).file, folder.getChildFile ("TUI.json"));
}

TEST (PluginWrapper, NoEditorYetAndOneUpdateCheckRequestForTheFirstEditorRequest)
{
    InstrumentHarness h;
    auto& p = h.processor();
    EXPECT_FALSE (p.hasEditor());
    EXPECT_TRUE (p.getPageDescription().isEmpty());
    EXPECT_EQ (p.getPageScale(), 0.0f);

    auto& checker = p.getUpdateChecker();
    const bool due = checker.isCheckDue();
    EXPECT_EQ (p.createEditor(), nullptr);
    EXPECT_EQ (checker.getCheckRequests(), due ? 1 : 0);
    EXPECT_EQ (p.createEditor(), nullptr);
    EXPECT_EQ (checker.getCheckRequests(), due ? 1 : 0) << "only the first editor request asks";
    EXPECT_FALSE (checker.getUpdateInfo().has_value());
    EXPECT_EQ (checker.getProductText(), "Vantor");
}

TEST (PluginWrapper, LegacyParametersAnswerWithTheInstrumentsRows)
{
    InstrumentHarness h;
    ASSERT_TRUE (h.settle());
    auto& p = h.processor();
    const auto& parameters = p.getParameters();
    ASSERT_EQ (parameters.size(), kNumInstrumentParameters);

    for (int i = 0; i < kNumInstrumentParameters; ++i)
    {
        SCOPED_TRACE (i);
        const auto& row = kVantorParameters[(size_t) i];
        auto* parameter = parameters[i];
        EXPECT_EQ (parameter->getName (5), juce::String (row.name)) << "the length is not applied";
        EXPECT_EQ (parameter->getDefaultValue(), row.defaultValue);
        EXPECT_EQ (parameter->getNumSteps(), p.getInstrument().getParameterNumSteps (i));
        EXPECT_EQ (parameter->isBoolean(), parameter->getNumSteps() == 2);
        EXPECT_EQ (parameter->getText (0.5f, 3), p.getParameterTextForValue (i, 0.5f));
        // A row's own value text reads back to a value that shows the same text; garbage names no value
        // and leaves the value as it is.
        for (const float x : { 0.0f, 0.3f, 0.5f, 1.0f })
        {
            const auto shown = parameter->getText (x, 64);
            if (shown.isNotEmpty() && shown != "-")
            {
                EXPECT_EQ (parameter->getText (parameter->getValueForText (shown), 64), shown) << x;
            }
        }
        EXPECT_EQ (parameter->getValueForText ("garbage"), parameter->getValue());
        EXPECT_TRUE (parameter->isAutomatable());
        EXPECT_TRUE (parameter->isMetaParameter());
        EXPECT_FALSE (parameter->isOrientationInverted());
        EXPECT_EQ (parameter->getLabel(), "");
    }

    // The value texts that need the archive.
    EXPECT_EQ (parameters[69]->getText (0.0f, 0), "1");
    EXPECT_EQ (parameters[69]->getText (1.0f, 0), "50");
    EXPECT_EQ (parameters[55]->getText (0.5f, 0), "1/2");
    EXPECT_EQ (parameters[30]->getText (0.5f, 0), "Frmt +/-0");
    EXPECT_EQ (parameters[36]->getText (0.0f, 0), "1.00 Hz");
    EXPECT_EQ (parameters[2]->getText (0.5f, 0), "+0.0 dB");

    parameters[40]->setValue (0.25f);
    EXPECT_EQ (parameters[40]->getValue(), 0.25f);
    EXPECT_EQ (p.getInstrument().getParameterValue (40), 0.25f);
}

TEST (PluginWrapper, ABodyLoadTellsTheHostOnceTheValuesItsRowsTake)
{
    InstrumentHarness h;
    ASSERT_TRUE (h.settle());
    auto& p = h.processor();

    // What the host hears from each parameter.
    struct Heard final : juce::AudioProcessorParameter::Listener
    {
        std::map<int, float> values;
        std::map<int, int> times;
        void parameterValueChanged (int index, float value) override
        {
            values[index] = value;
            ++times[index];
        }
        void parameterGestureChanged (int, bool) override {}
    } heard;
    for (auto* parameter : p.getParameters())
        parameter->addListener (&heard);

    // A body whose values are a NaN, a value off the row's steps and one above the range.
    const struct
    {
        int row;
        float stored, held;
    } cases[] = {
        { 40, std::numeric_limits<float>::quiet_NaN(), kVantorParameters[40].defaultValue },
        { 55, 0.5f, 9.0f / 19.0f }, // Del Time holds its steps
        { 58, 7.0f, 1.0f },
    };
    juce::MemoryBlock body;
    p.savePatchToMemory (body);
    for (const auto& c : cases)
        std::memcpy (static_cast<char*> (body.getData()) + 72 + 4 * c.row, &c.stored, 4);
    ASSERT_EQ (p.loadPatchFromMemory (body.getData(), body.getSize()), 0);

    // Every row once, after the body is in.
    ASSERT_EQ ((int) heard.times.size(), p.getParameters().size());
    for (const auto& [index, times] : heard.times)
        EXPECT_EQ (times, 1) << index;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.row);
        ASSERT_EQ (heard.values.count (c.row), 1u);
        EXPECT_EQ (heard.values[c.row], c.held);
        EXPECT_EQ (p.getParameters()[c.row]->getValue(), c.held);
    }
    for (auto* parameter : p.getParameters())
        parameter->removeListener (&heard);
}

TEST (PluginWrapper, BusLayoutsAndChannelNames)
{
    InstrumentHarness h;
    auto& p = h.processor();
    juce::AudioProcessor::BusesLayout stereoOut;
    stereoOut.outputBuses.add (juce::AudioChannelSet::stereo());
    EXPECT_TRUE (p.checkBusesLayoutSupported (stereoOut));

    juce::AudioProcessor::BusesLayout monoOut;
    monoOut.outputBuses.add (juce::AudioChannelSet::mono());
    EXPECT_FALSE (p.checkBusesLayoutSupported (monoOut));

    auto withInput = stereoOut;
    withInput.inputBuses.add (juce::AudioChannelSet::stereo());
    EXPECT_FALSE (p.checkBusesLayoutSupported (withInput));

    EXPECT_EQ (p.getOutputChannelName (1), "2");
    EXPECT_TRUE (p.isOutputChannelStereoPair (0));
    EXPECT_FALSE (p.isInputChannelStereoPair (0));
    EXPECT_EQ (p.getTailLengthSeconds(), 0.5) << "the default sound's release, within one step";
    EXPECT_TRUE (p.acceptsMidi());

    juce::PluginDescription description;
    p.fillInPluginDescription (description);
    EXPECT_EQ (description.fileOrIdentifier, "QRX:Vantor");
    EXPECT_EQ (description.uniqueId, 0x566e7472);
}

namespace
{
class CountingTimer final : public BackgroundTimer
{
public:
    explicit CountingTimer (int wanted) : BackgroundTimer ("Counting"), done (wanted) {}
    ~CountingTimer() override { stopTimer(); }

    std::latch done;
    std::atomic<int> calls { 0 };

private:
    void backgroundTimerCallback() override
    {
        if (calls.fetch_add (1) < 20)
            done.count_down();
    }
};
} // namespace

namespace
{
// Every callback asks to sleep until woken; each one counts down the latch of its number.
class SleepingTimer final : public BackgroundTimer
{
public:
    SleepingTimer() : BackgroundTimer ("Sleeping") {}
    ~SleepingTimer() override { stopTimer(); }

    std::latch first { 1 }, second { 1 }, third { 1 };
    std::atomic<int> calls { 0 };

private:
    void backgroundTimerCallback() override
    {
        sleepUntilWoken();
        switch (calls.fetch_add (1))
        {
            case 0: first.count_down(); break;
            case 1: second.count_down(); break;
            case 2: third.count_down(); break;
            default: break;
        }
    }
};
} // namespace

TEST (BackgroundTimer, ACallbackWithNothingLeftSleepsUntilWokenNotUntilTheNextInterval)
{
    SleepingTimer timer;
    timer.startTimerHz (1000);
    timer.first.wait();
    // A window of a hundred intervals: a timer that kept its interval would call back about a hundred times.
    std::this_thread::sleep_for (std::chrono::milliseconds (100));
    EXPECT_EQ (timer.calls.load(), 1);

    timer.wake();
    timer.second.wait();
    timer.startTimerHz (500); // a new start wakes it too
    timer.third.wait();
    timer.stopTimer(); // a sleeping timer stops at once
    EXPECT_FALSE (timer.isThreadRunning());
    EXPECT_EQ (timer.calls.load(), 3);
}

TEST (BackgroundTimer, IntervalFromTheRateAndStopBelowOneHertz)
{
    CountingTimer timer (20);
    timer.startTimerHz (2000);
    EXPECT_EQ (timer.getIntervalMs(), 1);
    timer.done.wait(); // twenty callbacks at 1 ms
    EXPECT_TRUE (timer.isThreadRunning());

    timer.startTimerHz (20);
    EXPECT_EQ (timer.getIntervalMs(), 50);
    EXPECT_TRUE (timer.isThreadRunning());

    timer.startTimerHz (0);
    EXPECT_FALSE (timer.isThreadRunning());
    const int afterStop = timer.calls.load();
    timer.startTimerHz (3);
    EXPECT_EQ (timer.getIntervalMs(), 333);
    timer.startTimerHz (-5);
    EXPECT_FALSE (timer.isThreadRunning());
    EXPECT_LE (timer.calls.load(), afterStop + 1);
}
