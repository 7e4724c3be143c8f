/*
 * Checks an element made from two properties, a list of texts and the index of the selected one.
 * Writes through the element are limited and rounded into the index, and changes of either
 * property are told to listeners. An index outside the list means that nothing is selected, which
 * makes the element invalid.
 */
#include "FakeElements.h"

#include "ui/model/SimplePropertyBasedElement.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

using namespace vantor::test;

namespace
{
struct PropertyElementFixture : ::testing::Test
{
    std::shared_ptr<SimplePropertyBasedElement> element = std::make_shared<SimplePropertyBasedElement>();
    RecordingListener listener;

    void SetUp() override
    {
        element->texts.set ({ "A", "B", "C" });
        element->value.set (1);
        // The listener joins last, so filling the two properties leaves its log empty for the
        // tests.
        element->addListener (&listener);
    }
};

TEST_F (PropertyElementFixture, PresentsTheSelectedText)
{
    EXPECT_EQ (element->getValue(), 1.0);
    EXPECT_EQ (element->getValueText(), "B");
    EXPECT_EQ (element->getValueRange(), (ElementRange { 0.0, 2.0 }));
    EXPECT_TRUE (element->isValid());
    EXPECT_TRUE (element->isEnabled());
}

TEST_F (PropertyElementFixture, WritesAreLimitedAndRounded)
{
    struct Case
    {
        double written;
        std::size_t stored;
    };
    // Three texts allow the indices 0 to 2. 2.5 ends at 2 although it would round to 3, and 1e30
    // has to be limited before it is converted, as it does not fit the integer type.
    for (const auto& c : { Case { 2.5, 2 }, Case { -0.4, 0 }, Case { 1.5, 2 }, Case { 0.49, 0 }, Case { 1e30, 2 } })
    {
        element->setValue (c.written);
        EXPECT_EQ (element->value.get(), c.stored) << c.written;
    }
    element->setValue (std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ (element->value.get(), 2u);
}

TEST_F (PropertyElementFixture, TextsRoundTheValue)
{
    EXPECT_EQ (element->getTextForValue (-0.4), "A");
    // Texts are rounded but not limited, unlike writes: -0.4 still rounds to 0, while -0.6 goes to
    // -1 and 2.5 to 3, where there is no text.
    EXPECT_TRUE (element->getTextForValue (-0.6).isEmpty());
    EXPECT_EQ (element->getTextForValue (2.4), "C");
    EXPECT_TRUE (element->getTextForValue (2.5).isEmpty());
    EXPECT_TRUE (element->getTextForValue (std::numeric_limits<double>::quiet_NaN()).isEmpty());
}

TEST_F (PropertyElementFixture, SelectingNothingTellsEnablementOnly)
{
    element->value.set (std::numeric_limits<std::uint32_t>::max());
    EXPECT_EQ (listener.takeLog(), (std::vector<std::string> { "enablement" }));
    EXPECT_FALSE (element->isValid());
    EXPECT_EQ (element->getValueRange(), (ElementRange {}));
    EXPECT_TRUE (element->getValueText().isEmpty());

    // Both huge indices lie outside the list, so going from one to the other changes nothing a
    // listener could see. Coming back to 0 is told as enablement, and only a move between two
    // valid indices as a value.
    element->value.set (std::numeric_limits<std::size_t>::max());
    EXPECT_TRUE (listener.log.empty());

    element->value.set (0);
    EXPECT_EQ (listener.takeLog(), (std::vector<std::string> { "enablement" }));
    element->value.set (2);
    EXPECT_EQ (listener.takeLog(), (std::vector<std::string> { "value" }));
}

TEST_F (PropertyElementFixture, OnlyADifferentListTellsElementChanged)
{
    element->texts.set ({ "A", "B", "C" });
    EXPECT_TRUE (listener.log.empty());
    element->texts.set ({ "A", "B", "D" });
    EXPECT_EQ (listener.takeLog(), (std::vector<std::string> { "element" }));
}

TEST_F (PropertyElementFixture, AnEmptyListTakesNoWrites)
{
    element->texts.set ({});
    element->setValue (0.0);
    // The index keeps its 1 even though no text is left for it; the write of 0 must not be taken
    // as a choice.
    EXPECT_EQ (element->value.get(), 1u);
    EXPECT_TRUE (element->getValueText().isEmpty());
    EXPECT_FALSE (element->canGetTextForValue());

    element->setGestureActive (true);
    EXPECT_TRUE (element->gestureActive.get());
}
} // namespace
