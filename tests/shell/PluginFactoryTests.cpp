/*
 * Checks the plug-in description, the list of work deferred by constructors, the state chunk of a
 * fresh instance and the memory accounting. Instances come from createSynthWrapper as plain
 * juce::AudioProcessor pointers and are cast to VantorProcessor just where the load status or the
 * monitor is needed. The state cases share one chunk layout of 364 bytes, sampled at a few offsets
 * first and later compared byte for byte. A change to that layout, to the parameter count or to a
 * default value must be matched here.
 */
#include "shell/ConstructorTaskList.h"
#include "shell/MemoryUsageMonitor.h"
#include "shell/PluginFactory.h"
#include "shell/PluginIdentity.h"
#include "shell/VantorProcessor.h"

#include <gtest/gtest.h>

#include <cstring>

TEST (PluginIdentity, FieldsOfTheProduct)
{
    const auto id = makePluginIdentity ("Vantor", fourCharCode ("Vntr"), "QRX:Vantor");
    EXPECT_EQ (id.name, "Vantor");
    EXPECT_EQ (id.descriptiveName, "Vantor");
    EXPECT_EQ (id.pluginFormatName, "QRX");
    EXPECT_EQ (id.category, "Synth");
    EXPECT_EQ (id.manufacturerName, "Halden Music Technology");
    EXPECT_EQ (id.version, "");
    EXPECT_EQ (id.fileOrIdentifier, "QRX:Vantor");
    EXPECT_EQ (id.lastFileModTime.toMilliseconds(), 0);
    // The four characters are packed with the first in the highest byte: 'V' 0x56, 'n' 0x6e, 't'
    // 0x74, 'r' 0x72.
    EXPECT_EQ (id.uniqueId, 0x566e7472);
    EXPECT_TRUE (id.isInstrument);
    EXPECT_FALSE (id.isEffect());
    EXPECT_EQ (id.numInputChannels, 0);
    EXPECT_EQ (id.numOutputChannels, 2);
    EXPECT_FALSE (id.hasSharedContainer);
}

TEST (PluginIdentity, EmptyIdentifierJoinsTheNameWithoutBlanks)
{
    EXPECT_EQ (makePluginIdentity ("Two Words", 1, "").fileOrIdentifier, "QRX:TwoWords");
    EXPECT_EQ (makePluginIdentity ("Vantor", 1, "").fileOrIdentifier, "QRX:Vantor");
}

TEST (ConstructorTaskList, RunsTasksInOrderWhenTheLastReferenceGoes)
{
    std::vector<int> order;
    auto list = ConstructorTaskList::create();
    auto constructorCopy = list;
    // Tasks are added through both references to show that they share one list, and that the order
    // of the append calls decides the order of the run.
    constructorCopy->append ([&] { order.push_back (1); });
    list->append ([&] { order.push_back (2); });
    constructorCopy.reset();
    EXPECT_TRUE (order.empty());
    list.reset();
    EXPECT_EQ (order, (std::vector<int> { 1, 2 }));
}

TEST (ConstructorTaskList, DiscardsTasksWhileAnExceptionPropagates)
{
    bool ran = false;
    try
    {
        auto list = ConstructorTaskList::create();
        list->append ([&] { ran = true; });
        // Unwinding destroys the only reference to the list while the exception is in flight, so
        // the release that would normally run the task must drop it. A task could otherwise touch
        // an object whose constructor did not finish.
        throw std::runtime_error ("constructor failed");
    }
    catch (const std::runtime_error&)
    {
    }
    EXPECT_FALSE (ran);
}

TEST (PluginFactory, InstanceAndFreshStateChunk)
{
    std::unique_ptr<juce::AudioProcessor> instance (createSynthWrapper());
    ASSERT_NE (instance, nullptr);
    EXPECT_EQ (instance->getName(), "Vantor");
    EXPECT_EQ (instance->getParameters().size(), 71);
    EXPECT_EQ (instance->getParameters()[69]->getNumSteps(), 50);
    EXPECT_TRUE (instance->getParameters()[25]->isBoolean());
    EXPECT_FALSE (instance->getParameters()[30]->isBoolean());
    EXPECT_TRUE (instance->getParameters()[30]->isDiscrete());
    EXPECT_FALSE (instance->getParameters()[31]->isDiscrete());
    EXPECT_TRUE (instance->acceptsMidi());

    juce::MemoryBlock state;
    instance->getStateInformation (state);
    // 8 bytes of header, 64 of name, 4 of version, 4 of count and 71 floats of 4 bytes: 8 + 64 + 4
    // + 4 + 284 = 364.
    ASSERT_EQ (state.getSize(), 364u);
    const auto* p = static_cast<const char*> (state.getData());
    EXPECT_EQ (std::memcmp (p, "KWTZ", 4), 0);
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (p + 4), 0u);
    EXPECT_EQ (std::memcmp (p + 8, "Vantor", 6), 0);
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (p + 8 + 64), 3u);
}

TEST (PluginFactory, HostStateRoundTripAndBadChunks)
{
    std::unique_ptr<juce::AudioProcessor> a (createSynthWrapper());
    // Both values differ from the defaults of their rows (0.5 and 1.0) and are exact in binary, so
    // a plain equality shows that they came through the chunk.
    a->getParameters()[40]->setValue (0.125f);
    a->getParameters()[70]->setValue (0.5f);
    juce::MemoryBlock state;
    a->getStateInformation (state);

    std::unique_ptr<juce::AudioProcessor> b (createSynthWrapper());
    b->setStateInformation (state.getData(), (int) state.getSize());
    EXPECT_EQ (b->getParameters()[40]->getValue(), 0.125f);
    EXPECT_EQ (b->getParameters()[70]->getValue(), 0.5f);

    auto* processor = dynamic_cast<VantorProcessor*> (b.get());
    ASSERT_NE (processor, nullptr);
    EXPECT_EQ (processor->getLastLoadStatus(), 0);

    // Truncated, garbage, oversized and negative-program chunks: clear status, values kept.
    juce::MemoryBlock garbage (400);
    // The first byte is 0 and not 'K', so the block already differs from a real chunk at its first
    // byte.
    for (size_t i = 0; i < garbage.getSize(); ++i)
        garbage[i] = (char) (i * 7919);
    juce::MemoryBlock oversized (state);
    oversized.setSize (1 << 20, true);
    juce::MemoryBlock negativeProgram (state);
    // Bytes 4 to 7 hold the program number; all four at 0xff make it -1.
    negativeProgram[4] = (char) 0xff;
    negativeProgram[5] = (char) 0xff;
    negativeProgram[6] = (char) 0xff;
    negativeProgram[7] = (char) 0xff;

    // 100 bytes hold the header, name, version and count in full, but only five of the 71 values:
    // 80 + 5 * 4 = 100.
    b->setStateInformation (state.getData(), 100);
    EXPECT_EQ (processor->getLastLoadStatus(), 1);
    b->setStateInformation (garbage.getData(), (int) garbage.getSize());
    // A null pointer with a plausible size, then a good pointer with size 0: each half of the
    // argument pair is wrong on its own.
    b->setStateInformation (nullptr, 364);
    b->setStateInformation (state.getData(), 0);
    EXPECT_EQ (b->getParameters()[40]->getValue(), 0.125f);

    b->setStateInformation (oversized.getData(), (int) oversized.getSize());
    // The megabyte starts with the whole valid chunk and zeros follow it, so the extra length
    // alone does not count as an error.
    EXPECT_EQ (processor->getLastLoadStatus(), 0);
    b->setStateInformation (negativeProgram.getData(), (int) negativeProgram.getSize());
    EXPECT_EQ (b->getCurrentProgram(), 0);
}

TEST (PluginFactory, GoldenStateChunkOfAFreshInstance)
{
    // The defaults of the 71 rows, in index order (row 55, "Del Time", starts on its step 9 of 20).
    const float defaults[71] = {
        1.0f, 1.0f, 1.0f, 0.5f, 0.5f, 1.0f,  1.0f, 0.5f, 0.5f, 1.0f, 1.0f,         0.5f, 0.5f, 1.0f, 1.0f,
        0.5f, 0.5f, 1.0f, 1.0f, 0.5f, 0.5f,  1.0f, 1.0f, 0.5f, 0.5f, 0.0f,         1.0f, 1.0f, 0.0f, 0.1f,
        0.5f, 1.0f, 0.0f, 0.0f, 0.5f, 0.0f,  0.5f, 0.0f, 0.5f, 0.5f, 0.5f,         0.5f, 0.0f, 0.0f, 1.0f,
        0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.5f,  0.5f, 0.5f, 0.5f, 0.0f, 9.0f / 19.0f, 0.5f, 0.5f, 0.9f, 0.5f,
        0.5f, 0.1f, 0.0f, 0.3f, 0.6f, 0.25f, 0.0f, 0.0f, 0.3f, 0.5f, 1.0f,
    };

    juce::MemoryOutputStream expected;
    expected.write ("KWTZ", 4);
    expected.writeInt (0);
    expected.write ("Vantor", 6);
    // Pads the six letters of the name with zeros to its fixed 64 bytes.
    expected.writeRepeatedByte (0, 58);
    expected.writeInt (3);
    expected.writeInt (71);
    for (float v : defaults)
        expected.writeFloat (v);

    std::unique_ptr<juce::AudioProcessor> instance (createSynthWrapper());
    juce::MemoryBlock state;
    instance->getStateInformation (state);
    EXPECT_EQ (state, expected.getMemoryBlock());
}

TEST (MemoryUsageMonitor, TokensAddAndRemoveTheirAmount)
{
    NullMemoryUsageMonitor monitor;
    {
        auto token = monitor.createUsageToken();
        EXPECT_EQ (monitor.getUsage(), 0);
        token->update (1000);
        EXPECT_EQ (monitor.getUsage(), 1000);
        // An update replaces the token's earlier amount and does not add to it: 1000 and then 400
        // gives 400, not 1400.
        token->update (400);
        EXPECT_EQ (monitor.getUsage(), 400);
        // Declared before the token that counts into it, so the counter is destroyed after the
        // token.
        std::atomic<std::int64_t> other { 5 };
        MemoryUsageToken held (other, 10);
        EXPECT_EQ (other.load(), 15);
    }
    EXPECT_EQ (monitor.getUsage(), 0);
    EXPECT_TRUE (monitor.mayReserve (1u << 30));
    EXPECT_EQ (monitor.getUsageFraction(), 0.0);
}

TEST (MemoryUsageMonitor, InstancesShareOneMonitorThatOutlivesThem)
{
    std::unique_ptr<juce::AudioProcessor> a (createSynthWrapper());
    std::unique_ptr<juce::AudioProcessor> b (createSynthWrapper());
    auto& monitorA = dynamic_cast<VantorProcessor&> (*a).getMemoryUsageMonitor();
    EXPECT_EQ (&monitorA, &dynamic_cast<VantorProcessor&> (*b).getMemoryUsageMonitor());
    EXPECT_EQ (&monitorA, &sharedMemoryUsageMonitor());
    a.reset();
    // The reference was taken through the first instance, so using it here shows that the monitor
    // does not belong to that instance.
    auto token = monitorA.createUsageToken(); // still alive after the first instance went
    EXPECT_NE (token, nullptr);
}
