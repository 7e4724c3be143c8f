// The plug-in instance's information items as elements: "Info/Index/n" and "Info/Named/name", over an
// instance that publishes items and over the instrument, which publishes none.
#include "tests/shell/harness/InstrumentHarness.h"
#include "tests/ui/editor/EditorTestSupport.h"
#include "ui/editor/EditorPluginAdapter.h"
#include "ui/model/PluginParameterModels.h"

#include <gtest/gtest.h>

#include <set>

using vantor::harness::InstrumentHarness;
using namespace vantor::test;

namespace
{
// An untouched Item is a nameless number of 0 in the range 0 to 1. The helpers below change only
// the fields a case needs, and item() also lends such a default for indexes outside the list.
struct Item
{
    juce::String name;
    int type = AudioPluginInstanceExtendedInformation::number;
    float value = 0.0f, minimum = 0.0f, maximum = 1.0f;
    juce::String text;
    // The instance's changeCount at the time of the last edit. 0 means never edited through
    // change(), so hasItemChangedSince (i, 0) stays false until then.
    int changedAt = 0;
};

// A plug-in instance that publishes information items and records which items were asked about.
class InformingInstance final : public juce::AudioPluginInstance, public AudioPluginInstanceExtendedInformation
{
public:
    std::vector<Item> items;
    int changeCount = 0;
    // Indexes passed to any per-item query, including those out of range. getNumItems and the two
    // instance-wide change queries leave no trace here.
    std::set<int> asked;

    // Edits must go through here once the models are polling, since writing to items directly
    // leaves both counters as they were. The first change to item 0 sets changeCount and its
    // changedAt to 1, so hasItemChangedSince answers true for a count of 0 and false for 1. The
    // index is not checked and must lie within items.
    void change (int index, const std::function<void (Item&)>& edit)
    {
        edit (items[(std::size_t) index]);
        items[(std::size_t) index].changedAt = ++changeCount;
    }

    int getNumItems() override { return (int) items.size(); }
    juce::String getItemName (int i) override { return item (i).name; }
    int getItemType (int i) override { return item (i).type; }
    float getNumericValue (int i) override { return item (i).value; }
    std::pair<float, float> getNumericRange (int i) override { return { item (i).minimum, item (i).maximum }; }
    juce::String getTextValue (int i) override { return item (i).text; }
    std::unique_ptr<juce::MemoryBlock> getRawValue (int i) override
    {
        // Called only to record the index. The block's four bytes are not initialised, so nothing
        // may depend on their content.
        item (i);
        return std::make_unique<juce::MemoryBlock> (4);
    }
    int getChangeCount() override { return changeCount; }
    // The comparison is strict, so a caller that passes the count it saw last hears nothing until
    // a later edit.
    bool hasItemChangedSince (int i, int count) override { return item (i).changedAt > count; }
    bool hasChangedSince (int count) override { return changeCount > count; }

    const juce::String getName() const override { return "Informing"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}
    void fillInPluginDescription (juce::PluginDescription& d) const override { d.name = getName(); }

private:
    Item& item (int i)
    {
        // Recorded before the range check, so a test can also see that -1 was asked about.
        asked.insert (i);
        // Shared by all indexes out of range. Its type is number, so the type alone does not tell
        // a caller that an item is missing; getNumItems does.
        static Item none;
        return i >= 0 && i < (int) items.size() ? items[(std::size_t) i] : none;
    }
};

// Appends one word per callback in order of arrival, so comparing the whole vector checks kind,
// number and order of the notifications at once.
class RecordingListener final : public ElementListener
{
public:
    std::vector<juce::String> heard;
    void valueChanged (ElementPtr) override { heard.push_back ("value"); }
    void rangeChanged (ElementPtr) override { heard.push_back ("range"); }
    void textConversionChanged (ElementPtr) override { heard.push_back ("text"); }
    void nameChanged (ElementPtr) override { heard.push_back ("name"); }
    void enablementChanged (ElementPtr) override { heard.push_back ("enablement"); }
    void elementChanged (ElementPtr) override { heard.push_back ("everything"); }
};

Item numberItem (const char* name, float value, float maximum)
{
    Item item;
    item.name = name;
    item.value = value;
    item.maximum = maximum;
    return item;
}

// Value and range keep their defaults, which is why the "Status" item still reports the number
// 0.0.
Item itemOfType (const char* name, int type, const char* text = "")
{
    Item item;
    item.name = name;
    item.type = type;
    item.text = text;
    return item;
}

// The items are in place before the models look at the instance.
InformingInstance& withItems (InformingInstance& instance)
{
    // Indexes 0 and 3 share the name "Load" with different values, so a lookup by name has to
    // choose. Index 2 has a type that elements do not show.
    instance.items = { numberItem ("Load", 0.5f, 1.0f),
                       itemOfType ("Status", AudioPluginInstanceExtendedInformation::text, "Ready"),
                       itemOfType ("Blob", AudioPluginInstanceExtendedInformation::rawData),
                       numberItem ("Load", 7.0f, 10.0f) };
    // Handing back the same instance lets the fixture fill it inside the adapter's initialiser.
    return instance;
}

// The order of the members matters: each initialiser uses members declared above it, and
// destruction runs the other way round, so the models go before the adapter and the instance.
class PluginInformation : public ::testing::Test
{
protected:
    InformingInstance instance;
    PerThreadQueues queues { 64 };
    EditorPluginAdapter adapter { unowned (withItems (instance)), queues };
    ExtendedPluginInstanceDataModel numbered { &adapter };
    NamedExtendedPluginInstanceDataModel named { numbered, numbered.extendedInformation };
};
} // namespace

TEST_F (PluginInformation, ItemsOfEveryTypeAsElements)
{
    const auto load = numbered.getElement (0);
    EXPECT_TRUE (load->isValid());
    EXPECT_FALSE (load->isEnabled());
    EXPECT_EQ (load->getName(), "Load");
    // 0.5 is exact as a float and as a double, so an exact comparison holds after the conversion.
    EXPECT_EQ (load->getValue(), 0.5);
    EXPECT_EQ (load->getValueText(), "0.5");
    EXPECT_EQ (load->getValueRange(), (ElementRange { 0.0, 1.0 }));

    const auto status = numbered.getElement (1);
    EXPECT_TRUE (status->isValid());
    EXPECT_EQ (status->getValue(), 0.0);
    EXPECT_EQ (status->getValueText(), "Ready");

    // Index 2 exists but is raw data, 4 is the first index after the four items, and 100 is far
    // beyond. Each still gives an element that can be called, just not a valid one.
    for (const int index : { 2, 4, 100 }) // raw data, beyond the items
    {
        EXPECT_FALSE (numbered.getElement (index)->isValid()) << index;
        EXPECT_TRUE (numbered.getElement (index)->getValueText().isEmpty()) << index;
    }

    load->setValue (0.9);
    EXPECT_EQ (load->getValue(), 0.5) << "information items are read only";
}

TEST_F (PluginInformation, NegativeIndexesAskTheInstanceNothing)
{
    // Setting up the fixture may already have queried items, so the record starts empty here.
    instance.asked.clear();
    const auto negative = numbered.getElement (-1);
    ASSERT_NE (negative, nullptr);
    EXPECT_FALSE (negative->isValid());
    EXPECT_EQ (instance.asked.count (-1), 0u);
}

TEST_F (PluginInformation, PollingTellsOnlyWhatChanged)
{
    const auto load = numbered.getElement (0);
    RecordingListener listener;
    EXPECT_FALSE (numbered.isPolling()) << "nobody listens yet";
    load->addListener (&listener);
    EXPECT_TRUE (numbered.isPolling());

    // The edits build on each other, all on item 0. After three steps it holds 0.75, a maximum of
    // 2 and the name "CPU", so the fourth changes all three and fixes their order: name, range,
    // value. A change of type is told as a single "everything", even when the text changes with
    // it.
    const struct
    {
        std::function<void (Item&)> edit;
        std::vector<juce::String> heard;
    } steps[] = {
        { [] (Item& i) { i.value = 0.75f; }, { "value" } },
        { [] (Item& i) { i.maximum = 2.0f; }, { "range" } },
        { [] (Item& i) { i.name = "CPU"; }, { "name" } },
        { [] (Item& i) { i.name = "Load", i.minimum = -1.0f, i.value = 0.1f; }, { "name", "range", "value" } },
        { [] (Item& i) { i.type = 1, i.text = "busy"; }, { "everything" } },
        { [] (Item& i) { i.type = 9; }, { "everything" } },
        { [] (Item& i) { i.name = "Other"; }, {} }, // no item to show: nothing more to tell
    };
    for (const auto& step : steps)
    {
        listener.heard.clear();
        // change() raises the counters that poll() relies on, and calling poll() directly keeps
        // the test independent of any timer.
        instance.change (0, step.edit);
        numbered.poll();
        EXPECT_EQ (listener.heard, step.heard);
    }

    // The listener is a local declared after the element, so it must be detached before it is
    // destroyed. Losing the last listener also ends the polling.
    load->removeListener (&listener);
    EXPECT_FALSE (numbered.isPolling());
}

TEST_F (PluginInformation, NamesFindTheLastItemOfThatName)
{
    const auto load = named.getElement ("Load");
    EXPECT_TRUE (load->isValid());
    // Items 0 and 3 hold 0.5 and 7.0; the result shows that index 3 wins.
    EXPECT_EQ (load->getValue(), 7.0) << "two items named alike: the later one";
    EXPECT_FALSE (named.getElement ("load")->isValid());
    EXPECT_FALSE (named.getElement ("")->isValid());
}

TEST (PluginInformationOfTheInstrument, NoItemsAndNoPolling)
{
    InstrumentHarness harness;
    auto& p = harness.processor();
    EditorPluginAdapter adapter (unowned (p), p.getQueues());
    QrxPluginWrapperDataModel model (p.getQueues(), &adapter);

    // A well-formed path gives an element even when nothing is published, so callers test
    // isValid(). Only a path that no resolver understands, such as "Info/Index/a" below, gives
    // null.
    const auto info = model.getElement ("Info/Index/0");
    ASSERT_NE (info, nullptr);
    CountingListener heard;
    info->addListener (&heard);
    EXPECT_FALSE (info->isValid());
    EXPECT_EQ (info->getValue(), 0.0);
    EXPECT_TRUE (info->getValueText().isEmpty());
    EXPECT_NE (model.getElement ("Info/Named/Load"), nullptr);
    EXPECT_FALSE (model.getElement ("Info/Named/Load")->isValid());
    EXPECT_EQ (model.getElement ("Info/Index/a"), nullptr) << "not an index: no resolver answers";
    info->removeListener (&heard);
}
