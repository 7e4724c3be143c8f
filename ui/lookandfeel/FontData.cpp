/*
 * Turns a font record into a JUCE font; an unknown or empty family name is no error.
 */
#include "ui/lookandfeel/FontData.h"

#include "ui/lookandfeel/Fonts.h"

juce::Font FontData::createFont() const
{
    if (name == "Roboto")
        return Fonts::getRoboto (style, height);

    return Fonts::getTitilliumWeb (style, height);
}
