/*
 * Checks how elements are found by key and how a key is rewritten on the way. A model makes an
 * element on demand, hands out the same one while somebody holds it, and reports through inUse
 * whether its elements are being listened to. Stages and views sit in front of such a model: a
 * stage may claim a key or pass it on, and a view remaps the path before asking its base. The
 * tests hold elements by shared handle, so dropping handles, listeners or the model itself is how
 * they drive the lifetime cases.
 */
#include "FakeElements.h"

#include "ui/model/DelegatingElement.h"
#include "ui/model/HandleRemapping.h"

#include <gtest/gtest.h>

using namespace vantor::test;

namespace
{
// Makes a fresh element per key; keys starting with "none" name nothing.
class CountingModel : public SimpleDataModel<juce::String>
{
public:
    // Counts requests that give nothing as well, so a test can tell a remembered answer from a new
    // attempt.
    int created = 0;

protected:
    ElementPtr createElement (const juce::String& key) override
    {
        ++created;
        if (key.startsWith ("none"))
            return {};
        return makeFake ({ .name = key });
    }
};

TEST (SimpleDataModel, SameKeyGivesTheSameElementWhileHeld)
{
    CountingModel model;
    auto first = model.getElement ("a");
    auto again = model.getElement ("a");
    EXPECT_EQ (first, again);
    EXPECT_EQ (model.created, 1);

    const auto* old = first.get();
    // The model does not keep the element alive by itself. Once both handles are gone, the next
    // request has to create again, which takes the count from 1 to 2.
    first.reset();
    again.reset();
    auto fresh = model.getElement ("a");
    EXPECT_EQ (model.created, 2);
    EXPECT_NE (fresh, nullptr);
    (void) old;
}

TEST (SimpleDataModel, FailedCreationIsNotCached)
{
    CountingModel model;
    EXPECT_EQ (model.getElement ("none"), nullptr);
    EXPECT_EQ (model.getElement ("none"), nullptr);
    // Both requests reached createElement, so a key that failed once may still succeed later.
    EXPECT_EQ (model.created, 2);
}

TEST (SimpleDataModel, InUseFollowsListenedElementsWithoutFlicker)
{
    CountingModel model;
    std::vector<bool> changes;
    TypedSignalListener<void> receiver;
    model.inUse.connect ([&] (bool used) { changes.push_back (used); }, &receiver);

    auto a = model.getElement ("a");
    auto b = model.getElement ("b");
    EXPECT_FALSE (model.inUse.get());

    auto first = std::make_unique<RecordingListener>();
    auto second = std::make_unique<RecordingListener>();
    a->addListener (first.get());
    b->addListener (second.get());
    // The second listener is already on b, so taking the first off a must leave the model in use
    // and send no false in between.
    a->removeListener (first.get());
    EXPECT_TRUE (model.inUse.get());

    second.reset(); // the last listener goes without a removal
    EXPECT_FALSE (model.inUse.get());
    EXPECT_EQ (changes, (std::vector<bool> { true, false }));
}

TEST (SimpleDataModel, InUseTurnsFalseWhenAListenedElementDies)
{
    CountingModel model;
    RecordingListener listener;
    auto a = model.getElement ("a");
    a->addListener (&listener);
    EXPECT_TRUE (model.inUse.get());
    // This is the last handle, so the element dies with its listener still registered, and the
    // model must stop counting it.
    a.reset();
    EXPECT_FALSE (model.inUse.get());
}

TEST (SimpleDataModel, InUseSeesThroughDecorators)
{
    CountingModel model;
    auto leaf = model.getElement ("a");
    auto decorator = std::make_shared<FixedDelegatingElement> (std::make_shared<FixedDelegatingElement> (leaf));
    // Being wrapped does not count as being listened to.
    EXPECT_FALSE (model.inUse.get());
    {
        RecordingListener widget;
        // The widget joins only the outermost decorator, so the signal shows that listening passes
        // through both layers to the leaf. The end of the block withdraws it again.
        decorator->addListener (&widget);
        EXPECT_TRUE (model.inUse.get());
    }
    EXPECT_FALSE (model.inUse.get());
}

TEST (SimpleDataModel, ElementsOutliveTheirModel)
{
    ElementPtr survivor;
    RecordingListener listener;
    {
        CountingModel model;
        survivor = model.getElement ("a");
        survivor->addListener (&listener);
    }
    // The model is already destroyed here, so the element must notify its listeners without
    // needing it.
    survivor->setValue (0.5);
    EXPECT_EQ (listener.log, (std::vector<std::string> { "value" }));
}

TEST (CollatingDataModel, TheFirstClaimingStageAnswersEvenWithNothing)
{
    FakeBaseModel base;
    CollatingDataModel<juce::String> model;
    int laterAsked = 0;
    model.addStage (
        [] (const juce::String& path) -> std::optional<ElementHandle>
        {
            // An empty handle is still an answer and ends the search, while nullopt passes the
            // path to the next stage.
            if (path == "claimed")
                return ElementHandle();
            return std::nullopt;
        });
    model.addStage (
        [&] (const juce::String& path) -> std::optional<ElementHandle>
        {
            ++laterAsked;
            return ElementHandle (base.getElement (path));
        });

    EXPECT_EQ (model.getElement ("claimed"), nullptr);
    EXPECT_EQ (laterAsked, 0);
    EXPECT_EQ (model.getElement ("Level"), base["Level"]);
    EXPECT_EQ (laterAsked, 1);
}

TEST (HandleRemapping, Remap)
{
    struct Case
    {
        std::vector<juce::String> patterns;
        std::vector<std::pair<juce::String, juce::String>> map;
        juce::String name, remapped;
    };
    // The map is tried on the whole name and on the part that the star matches. With "Osc*",
    // "Osc1Level" gives "1Level", which maps to "2Level" and is put back as "Osc2Level". That part
    // must match a key in full: "*Level" takes "AsDB/Osc1" from "AsDB/Osc1Level", so the key
    // "Osc1" does not apply.
    const Case cases[] = {
        { {}, { { "A", "B" } }, "A", "B" },
        { {}, { { "A", "B" } }, "C", "C" },
        { { "Parameter/Named/*" },
          { { "Cutoff", "Filter Cutoff" } },
          "Parameter/Named/Cutoff",
          "Parameter/Named/Filter Cutoff" },
        { { "Parameter/Named/*" }, { { "Parameter/Named/Cutoff", "Other" } }, "Parameter/Named/Cutoff", "Other" },
        { { "Osc*" }, { { "1Level", "2Level" } }, "Osc1Level", "Osc2Level" },
        { { "Osc*" }, { { "1Level", "2Level" } }, "Osc3Level", "Osc3Level" },
        { { "*Level" }, { { "Osc1", "Osc2" } }, "AsDB/Osc1Level", "AsDB/Osc1Level" },
        { { "*Level" }, { { "AsDB/Osc1", "Osc2" } }, "AsDB/Osc1Level", "Osc2Level" },
        { { "*" }, { { "X", "Y" } }, "X", "Y" },
        { {}, {}, "Anything", "Anything" },
    };
    for (const auto& c : cases)
    {
        HandleRemapping remapping;
        remapping.patterns.insert (c.patterns.begin(), c.patterns.end());
        remapping.map.insert (c.map.begin(), c.map.end());
        EXPECT_EQ (remapping.remap (c.name), c.remapped) << c.name;
    }
}

TEST (HandleRemapping, CombineResolvesOwnNamesThroughTheParent)
{
    HandleRemapping parent, own;
    parent.map = { { "X", "Y" }, { "P", "Q" } };
    own.map = { { "A", "X" } };
    own.patterns = { "Osc*" };
    const auto combined = HandleRemapping::combine (parent, own);
    EXPECT_EQ (combined.remap ("A"), "Y");
    // A maps to X and on through the parent to Y. The parent's entry for X is not carried over
    // beside it, so X itself stays unmapped, while P, which no own entry names, keeps its mapping.
    EXPECT_EQ (combined.remap ("X"), "X");
    EXPECT_EQ (combined.remap ("P"), "Q");
    EXPECT_EQ (combined.patterns.count ("Osc*"), 1u);
}

TEST (HandleRemapping, CombineKeepsEveryOwnEntryWhateverItsOrder)
{
    HandleRemapping parent;
    parent.map = { { "X", "Y" }, { "K", "L" } };

    // Own entries that name each other, and one that maps a name to itself.
    HandleRemapping own;
    own.map = { { "A", "X" }, { "X", "Z" }, { "K", "K" } };
    const auto combined = HandleRemapping::combine (parent, own);
    // Own targets are looked up in the parent only, not in the own map: A goes to X and then to Y,
    // not to Z. In the same way K maps to itself and then to L.
    EXPECT_EQ (combined.remap ("A"), "Y");
    EXPECT_EQ (combined.remap ("X"), "Z");
    EXPECT_EQ (combined.remap ("K"), "L");
}

TEST (RemappingDataModelView, ResolvesTheRemappedPath)
{
    FakeBaseModel base;
    HandleRemapping remapping;
    remapping.map = { { "Volume", "Level" } };
    RemappingDataModelView view (&base, remapping);
    EXPECT_EQ (view.getElement ("Volume"), base["Level"]);
    EXPECT_EQ (view.getElement ("Pan"), base["Pan"]);

    RemappingDataModelView plain (&base, {});
    EXPECT_EQ (plain.getElement ("Level"), base["Level"]);
    EXPECT_EQ (plain.getElement ("Nothing"), nullptr);

    // A view without a base answers with nothing for a name that the base would know.
    RemappingDataModelView detached (nullptr, {});
    EXPECT_EQ (detached.getElement ("Level"), nullptr);
}
} // namespace
