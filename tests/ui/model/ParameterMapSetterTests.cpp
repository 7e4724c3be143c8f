/*
 * Checks the elements that assign a parameter to a position of a ProgramEditParameterMap. The
 * model builds a choice list from the map's named parameters, and each element it hands out shows
 * one position as an index into that list. Writes go from the element through the model into the
 * map; changes of the map come back as notifications to live elements. Renaming takes another way,
 * through a ParameterMapNameWriter given at construction. The last test releases the model first
 * and shows what its element still answers.
 */
#include "FakeElements.h"

#include "ui/model/ParameterMapSetterModel.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

using namespace vantor::test;

namespace
{
using Choices = std::vector<ParameterMapSetterDataModel::Choice>;

// The map is declared before the model because the model holds a plain pointer to it; members are
// destroyed in reverse order, so the model goes first.
struct SetterFixture : ::testing::Test
{
    ProgramEditParameterMap map;
    ParameterMapSetterDataModel model;
    const ParameterIndex position { 0, 1, 2 };

    // A map naming Cutoff (4096), CC 2 (4097) and Rate (LFO) (4098), the model following it.
    void useNamedMap()
    {
        map.setParameterName (4096, "Cutoff");
        map.setParameterName (4097, "CC 2");
        map.setParameterName (4098, "Rate (LFO)");
        model.parameterMap.set (&map);
    }
};

// Keeps the arguments of the latest call only, while the counter tells whether a call happened at
// all.
struct RecordingWriter final : ParameterMapNameWriter
{
    void writeName (void* context, const ParameterIndex& at, juce::String name) override
    {
        lastContext = context;
        lastPosition = at;
        lastName = name;
        ++calls;
    }

    void* lastContext = nullptr;
    ParameterIndex lastPosition;
    juce::String lastName;
    int calls = 0;
};
} // namespace

TEST_F (SetterFixture, WithoutAMapEveryElementShowsNoParameterAndIgnoresChanges)
{
    // Choice 0 exists even without a map. Its text is "--" and its number INT_MAX stands for no
    // parameter.
    EXPECT_EQ (model.getChoices(), (Choices { { "--", INT_MAX } }));
    const auto element = model.getElement (position);
    ASSERT_NE (element, nullptr);
    // Asking again for a position whose element is still held returns the same object, so
    // listeners on it hear changes whoever makes them.
    EXPECT_EQ (model.getElement (position), element);
    EXPECT_TRUE (element->isValid());
    EXPECT_FALSE (element->isEnabled());
    // With one choice the range shrinks to a single point: the element stays valid and shows "--",
    // but there is nothing to choose, so it is not enabled.
    EXPECT_EQ (element->getValueRange(), (ElementRange { 0.0, 0.0 }));
    EXPECT_EQ (element->getValueText(), "--");
    EXPECT_EQ (element->getName(), "--");
    EXPECT_FALSE (element->canSetName());
    element->setValue (3.0);
    EXPECT_EQ (element->getValue(), 0.0);
}

TEST_F (SetterFixture, ChoicesAreTheNamedParametersInAscendingNumber)
{
    // The names are given out of order to show the sorting. INT_MAX already marks the empty
    // choice, so naming it must not add an entry.
    map.setParameterName (4098, "Second");
    map.setParameterName (4096, "First");
    map.setParameterName (INT_MAX, "Never");
    model.parameterMap.set (&map);
    EXPECT_EQ (model.getChoices(), (Choices { { "--", INT_MAX }, { "First", 4096 }, { "Second", 4098 } }));
}

TEST_F (SetterFixture, TextsAndNamesOfEachChoice)
{
    useNamedMap();
    const auto element = model.getElement (position);
    // The text joins the controller number with the part of the name before the parentheses, so
    // "Rate (LFO)" shows as "CC 3 (Rate)". A name that is already "CC 2" is not repeated. 7.9 is
    // limited to the last choice, 3, and -4.0 to choice 0.
    const struct
    {
        double value;
        const char* text;
        const char* name;
    } cases[] = {
        { 0.0, "--", "--" },
        { 1.0, "CC 1 (Cutoff)", "Cutoff" },
        { 2.0, "CC 2", "CC 2" },
        { 3.0, "CC 3 (Rate)", "Rate" },
        { 7.9, "CC 3 (Rate)", "Rate" },
        { -4.0, "--", "--" },
    };
    for (const auto& c : cases)
    {
        element->setValue (c.value);
        EXPECT_EQ (element->getValueText(), c.text) << c.value;
        EXPECT_EQ (element->getName(), c.name) << c.value;
    }
    EXPECT_EQ (element->getValueRange(), (ElementRange { 0.0, 3.0 }));
    // The first case is again a name equal to its prefix. At 128 the prefix is left out, and only
    // the split name remains.
    EXPECT_EQ (ParameterMapNames::choiceText (5, "CC 5"), "CC 5");
    EXPECT_EQ (ParameterMapNames::choiceText (128, "Tone (Amp)"), "Tone");
    // With nothing between the parentheses the split gives the whole text for both halves. With
    // nothing before them the first half is empty and the second is "Env".
    EXPECT_EQ (ParameterMapNames::split ("()"), std::make_pair (juce::String ("()"), juce::String ("()")));
    EXPECT_EQ (ParameterMapNames::split ("(Env)"), std::make_pair (juce::String(), juce::String ("Env")));
}

TEST_F (SetterFixture, ChoosingAssignsAndChoiceZeroClearsThePosition)
{
    useNamedMap();
    const auto element = model.getElement (position);
    RecordingListener listener;
    element->addListener (&listener);

    // 7.9 becomes choice 3, which stands for number 4098. The element tells its name before its
    // value, and the map holds the number, not the index.
    element->setValue (7.9);
    EXPECT_EQ (map.getParameter (position), 4098);
    EXPECT_EQ (element->getValue(), 3.0);
    EXPECT_EQ (listener.takeLog(), (std::vector<std::string> { "name", "value" }));
    EXPECT_TRUE (element->canSetName());

    element->setValue (0.0);
    EXPECT_EQ (map.getParameter (position), INT_MAX);
    EXPECT_EQ (element->getValueText(), "--");
    EXPECT_FALSE (element->canSetName());

    // 5000 has no name and so no choice; the element falls back to 0 although the position is
    // assigned.
    map.setParameter (position, 5000);
    EXPECT_EQ (element->getValue(), 0.0) << "a number without a named choice shows choice 0";
    map.setParameter (ParameterIndex (3, 3, 3), 4096);
    // The two pairs come from choosing 0 and from assigning 5000; the second is told even though
    // the shown value stays 0. Position (3, 3, 3) adds nothing.
    EXPECT_EQ (listener.takeLog(), (std::vector<std::string> { "name", "value", "name", "value" }))
        << "only the element of the changed position hears";
}

TEST_F (SetterFixture, ChoiceListChangesTellTheLiveElements)
{
    useNamedMap();
    const auto element = model.getElement (position);
    RecordingListener listener;
    element->addListener (&listener);

    // A different map object with equal names yields the same list, so the model compares
    // contents, not addresses.
    ProgramEditParameterMap sameNames;
    sameNames.setParameterName (4096, "Cutoff");
    sameNames.setParameterName (4097, "CC 2");
    sameNames.setParameterName (4098, "Rate (LFO)");
    model.parameterMap.set (&sameNames);
    EXPECT_TRUE (listener.takeLog().empty()) << "an unchanged list sends nothing";

    ProgramEditParameterMap renamed;
    renamed.setParameterName (4096, "Cutoff");
    renamed.setParameterName (4097, "CC 2");
    renamed.setParameterName (4098, "Depth");
    model.parameterMap.set (&renamed);
    // Same number of choices with one text changed: text and name are told, even though the
    // element stands on choice 0. Renaming within the current map, as below, tells the same two in
    // the opposite order.
    EXPECT_EQ (listener.takeLog(), (std::vector<std::string> { "text", "name" }));

    renamed.setParameterName (4097, "Drive");
    EXPECT_EQ (listener.takeLog(), (std::vector<std::string> { "name", "text" }));
    renamed.setParameterName (4099, "");
    EXPECT_TRUE (listener.takeLog().empty()) << "an empty name for a number without a choice";
    // A new name lengthens the list and an emptied one shortens it. Either way the range changes,
    // and may shift the indices, so the whole element is announced as changed.
    renamed.setParameterName (4099, "Width");
    EXPECT_EQ (listener.takeLog(), (std::vector<std::string> { "element" }));
    renamed.setParameterName (4097, "");
    EXPECT_EQ (listener.takeLog(), (std::vector<std::string> { "element" }));
    EXPECT_EQ (model.getChoices(),
               (Choices { { "--", INT_MAX }, { "Cutoff", 4096 }, { "Depth", 4098 }, { "Width", 4099 } }));

    // The local map dies before the fixture's model, so the model has to let go of it within the
    // test.
    model.parameterMap.set (nullptr);
    EXPECT_EQ (listener.takeLog(), (std::vector<std::string> { "element" }));
    renamed.setParameterName (4100, "Gone");
    EXPECT_EQ (model.getChoices().size(), 1u) << "a map the model left tells it nothing";
}

TEST_F (SetterFixture, RenamingGoesToTheNameWriterWithItsContext)
{
    RecordingWriter writer;
    // This model is built with a writer, while the fixture's own has none; that one drops the
    // rename at the end and the count stays 1.
    ParameterMapSetterDataModel writable (&writer);
    int context = 0;
    // The context is handed through untouched as a pointer; the writer gets the very address set
    // here.
    writable.nameWriterContext.set (&context);
    writable.getElement (position)->setName ("Bright");
    EXPECT_EQ (writer.calls, 1);
    EXPECT_EQ (writer.lastContext, &context);
    EXPECT_EQ (writer.lastPosition, position);
    EXPECT_EQ (writer.lastName, "Bright");

    model.getElement (position)->setName ("Ignored");
    EXPECT_EQ (writer.calls, 1);
}

TEST_F (SetterFixture, NamesAllowTheWholeAlphabetAndAtMost32Characters)
{
    const auto data = model.getElement (position)->getNameSetterData();
    ASSERT_NE (data, nullptr);
    EXPECT_EQ (data, model.getElement (ParameterIndex (5, 0, 0))->getNameSetterData()) << "one per model";

    const auto allowed = data->getAllowedCharacters();
    // A missing letter would give -1 for both searches and pass as well, so this loop only rules
    // out duplicates. The next one proves that the letters are there.
    for (juce::juce_wchar c = 'A'; c <= 'Z'; ++c)
        EXPECT_EQ (allowed.indexOfChar (c), allowed.lastIndexOfChar (c)) << "once: " << (char) c;
    for (const auto* text :
         { "ABCDEFGHIJKLMNOPQRSTUVWXYZ", "abcdefghijklmnopqrstuvwxyz", "0123456789", " ,.!$%^&*-=_+[]{};#:@~" })
        EXPECT_TRUE (juce::String (text).containsOnly (allowed)) << text;

    EXPECT_EQ (data->filterNewText ("ZOOM <Z>", 0), "ZOOM Z");
    EXPECT_EQ (data->filterNewText (juce::String::repeatedString ("Z", 40), 0).length(), 32);
    // The second argument is the length already in use: with 30 of 32 taken only two characters
    // fit, and with 40 none do.
    EXPECT_EQ (data->filterNewText ("ABCDEF", 30), "AB");
    EXPECT_EQ (data->filterNewText ("ABC", 40), "");
    EXPECT_FALSE (data->allowsEmptyName());
    EXPECT_TRUE (data->trimsName());
}

TEST (ParameterMapSetterLifetime, AnElementOutlivingItsModelIsInertNotDangling)
{
    ProgramEditParameterMap map;
    map.setParameterName (4096, "Cutoff");
    // Declared outside the inner scope so that it outlives the model, while the map outlives both
    // and shows whether a late write still gets through.
    ElementPtr element;
    {
        auto model = std::make_unique<ParameterMapSetterDataModel>();
        model->parameterMap.set (&map);
        element = model->getElement (ParameterIndex (0, 0, 0));
        element->setValue (1.0);
        ASSERT_EQ (element->getValueText(), "CC 1 (Cutoff)");
    }
    EXPECT_FALSE (element->isValid());
    EXPECT_FALSE (element->isEnabled());
    EXPECT_EQ (element->getValueText(), "");
    EXPECT_EQ (element->getNameSetterData(), nullptr);
    EXPECT_FALSE (element->canSetName());
    // With a living model this would clear the position to INT_MAX; the 4096 checked below shows
    // that it no longer does.
    element->setValue (0.0);
    element->setName ("Anything");
    EXPECT_EQ (map.getParameter (ParameterIndex (0, 0, 0)), 4096) << "a model that is gone assigns nothing";
}
