#include "generators/images/VantorPage.h"

#include "ui/lookandfeel/TouchLookAndFeel.h"

namespace VantorPage
{
namespace
{
// ---- Layout ----------------------------------------------------------------------------------------------

constexpr int headerHeight = 40;
juce::Rectangle<int> sectionStrip (int i)
{
    return { 17 + i * 209, 44, 200, 164 };
}
const juce::Rectangle<int> globalRow { 12, 208, 1256, 92 };
juce::Rectangle<int> globalCell (int i)
{
    return { 16 + i * 96, 212, 96, 84 };
}
juce::Rectangle<int> effectPanel (int i)
{
    return { 16 + i * 251, 300, 244, 324 };
}

const juce::Colour nameColour (0xffc7ced1);
const juce::Colour valueColour (93, 213, 167);
const juce::Colour pageColour (0xff17191b);

// ---- Parameters ------------------------------------------------------------------------------------------

juce::String parameter (int index)
{
    return "Parameter " + juce::String (index);
}

// Slots of a shared definition that an instance leaves empty bind this name, which no element answers.
const juce::String unused = "None";

struct Section
{
    int on, volume, pan, octave;
};

constexpr Section sections[] { { 1, 2, 3, 4 },     { 5, 6, 7, 8 },     { 9, 10, 11, 12 },
                               { 13, 14, 15, 16 }, { 17, 18, 19, 20 }, { 21, 22, 23, 24 } };

struct Effect
{
    int on;
    int choice; // -1: none
    std::vector<int> knobs;
};

const Effect effects[] {
    { 37, -1, { 38, 39, 40, 41 } },         { 42, 43, { 44, 45, 46, 47, 48 } },     { 49, -1, { 50, 51, 52, 53 } },
    { 54, 55, { 56, 57, 58, 59, 60, 61 } }, { 62, -1, { 63, 64, 65, 66, 67, 68 } },
};

enum class CellKind
{
    knob,
    choice,
    number
};

struct GlobalControl
{
    int parameter;
    CellKind kind;
};

constexpr GlobalControl globalControls[] {
    { 26, CellKind::knob },   { 27, CellKind::knob }, { 28, CellKind::knob }, { 29, CellKind::knob },
    { 30, CellKind::choice }, { 31, CellKind::knob }, { 32, CellKind::knob }, { 33, CellKind::knob },
    { 34, CellKind::knob },   { 35, CellKind::knob }, { 36, CellKind::knob }, { 69, CellKind::number },
    { 70, CellKind::knob },
};

// ---- Records ----------------------------------------------------------------------------------------------

BoundsData at (juce::Rectangle<float> r, BoundsData::WhenDataModelInvalid invalid = BoundsData::Hide,
               BoundsData::AcceptsFocus focus = BoundsData::Yes)
{
    BoundsData b;
    b.bounds = r;
    b.showWhenDataModelInvalid = invalid;
    b.acceptsHWFocus = focus;
    return b;
}

BoundsData at (juce::Rectangle<int> r, BoundsData::WhenDataModelInvalid invalid = BoundsData::Hide,
               BoundsData::AcceptsFocus focus = BoundsData::Yes)
{
    return at (r.toFloat(), invalid, focus);
}

BoundsData proportional (float x, float y, float w, float h)
{
    auto b = at (juce::Rectangle<float> (x, y, w, h));
    b.boundsType = BoundsData::Proportional;
    return b;
}

TextStyleData textStyle (float height, int style, juce::Colour colour, int justification,
                         const char* family = "Titillium Web")
{
    TextStyleData t;
    t.font = { family, style, height };
    t.colour = colour;
    t.justification = justification;
    return t;
}

ComponentDefinition component (const juce::String& name, ComponentData data, BoundsData bounds)
{
    std::visit ([&] (auto& record) { record.name = name; }, data);
    ComponentDefinition c;
    c.data = std::move (data);
    c.bounds = std::move (bounds);
    return c;
}

ComponentDefinition label (TouchConnectableLabelData::LabelType type, const juce::String& handle, TextStyleData style,
                           BoundsData bounds)
{
    TouchConnectableLabelData d;
    d.type = type;
    d.handleName = handle;
    d.textStyle = std::move (style);
    bounds.acceptsHWFocus = BoundsData::No;
    return component (type == TouchConnectableLabelData::Value ? "Value" : "Name", d, std::move (bounds));
}

// An instance of a custom component definition, with its handle renaming.
ComponentDefinition instance (const juce::String& definition, const juce::String& name, juce::Rectangle<int> r,
                              std::initializer_list<std::pair<juce::String, juce::String>> renaming)
{
    CustomComponentData d (definition);
    d.handleName = "Invalid";
    auto c = component (name, d, at (r, BoundsData::Show, BoundsData::Children));

    for (const auto& [from, to] : renaming)
        c.handleRemapping.map.emplace (from, to);

    return c;
}

CustomComponentDefinition definitionOf (std::vector<ComponentDefinition> components, juce::Colour background = {},
                                        const juce::String& image = {})
{
    CustomComponentDefinition d;
    d.background = { background, image, background, image };
    d.components = std::move (components);
    return d;
}

// A knob with its name above and its value below; binds "Cell".
CustomComponentDefinition knobCell()
{
    TouchConnectableKnobData knob;
    knob.knobType = TouchConnectableKnobData::FilmStrip;
    knob.filmStrip = knobStrip;
    knob.numFrames = knobFrames;
    knob.dragOrientation = TouchConnectableKnobData::Vertical;
    knob.handleName = "Cell";

    return definitionOf ({
        label (TouchConnectableLabelData::Name, "Cell", textStyle (15.0f, 7, nameColour, juce::Justification::centred),
               at (juce::Rectangle<int> (0, 0, 96, 16))),
        component ("Knob", knob, at (juce::Rectangle<int> (24, 18, knobSize, knobSize))),
        label (TouchConnectableLabelData::Value, "Cell", textStyle (15.0f, 6, valueColour, juce::Justification::centred),
               at (juce::Rectangle<int> (0, 68, 96, 16))),
    });
}

// A list choice with its name above; binds "Cell"; sized by its placement.
CustomComponentDefinition choiceCell()
{
    TouchConnectableComboBoxData box;
    box.textStyle = textStyle (18.0f, 6, valueColour, juce::Justification::centredLeft);
    box.handleName = "Cell";

    return definitionOf ({
        label (TouchConnectableLabelData::Name, "Cell",
               textStyle (15.0f, 7, nameColour, juce::Justification::centredLeft), proportional (0.0f, 0.0f, 1.0f, 0.36f)),
        component ("Choice", box, proportional (0.0f, 0.38f, 1.0f, 0.62f)),
    });
}

// A typed number with its name above; binds "Cell".
CustomComponentDefinition numberCell()
{
    ConnectableEditNumberSliderData number;
    number.textStyle = textStyle (16.0f, 1, valueColour, juce::Justification::centred, "Roboto");
    number.editable = true;
    number.handleName = "Cell";

    return definitionOf ({
        label (TouchConnectableLabelData::Name, "Cell", textStyle (15.0f, 7, nameColour, juce::Justification::centred),
               at (juce::Rectangle<int> (0, 0, 96, 16))),
        component ("Number", number, at (juce::Rectangle<int> (18, 26, 60, 28))),
    });
}

// An on/off switch with its name beside it; binds "Cell".
CustomComponentDefinition switchCell()
{
    TouchConnectableButtonData button;
    button.onImage = switchOnImage;
    button.offImage = switchOffImage;
    button.handleName = "Cell";

    return definitionOf ({
        component ("Switch", button, at (juce::Rectangle<int> (0, 4, switchWidth, switchHeight))),
        label (TouchConnectableLabelData::Name, "Cell", textStyle (18.0f, 7, nameColour, juce::Justification::centredLeft),
               at (juce::Rectangle<int> (46, 0, 104, 28))),
    });
}

// One sound section: its switch, volume, pan and octave ("Strip/On", "Strip/Vol", "Strip/Pan", "Strip/Octave").
CustomComponentDefinition sectionStripDefinition()
{
    return definitionOf ({
        instance ("Switch Cell", "On", { 8, 4, 150, 28 }, { { "Cell", "Strip/On" } }),
        instance ("Knob Cell", "Vol", { 4, 32, 96, 84 }, { { "Cell", "Strip/Vol" } }),
        instance ("Knob Cell", "Pan", { 100, 32, 96, 84 }, { { "Cell", "Strip/Pan" } }),
        instance ("Choice Cell", "Octave", { 8, 118, 184, 42 }, { { "Cell", "Strip/Octave" } }),
    });
}

// One effect: its switch, an optional choice and up to six knobs ("Effect/On", "Effect/Choice",
// "Effect/Knob 1" to "Effect/Knob 6").
CustomComponentDefinition effectPanelDefinition()
{
    std::vector<ComponentDefinition> children {
        instance ("Switch Cell", "On", { 8, 2, 150, 28 }, { { "Cell", "Effect/On" } }),
        instance ("Choice Cell", "Choice", { 8, 30, 228, 42 }, { { "Cell", "Effect/Choice" } }),
    };

    for (int slot = 0; slot < 6; ++slot)
    {
        const juce::Rectangle<int> cell (18 + (slot % 2) * 112, 72 + (slot / 2) * 84, 96, 84);
        const auto handle = "Effect/Knob " + juce::String (slot + 1);
        children.push_back (instance ("Knob Cell", "Knob " + juce::String (slot + 1), cell, { { "Cell", handle } }));
    }

    return definitionOf (std::move (children));
}

CustomComponentDefinition pageDefinition()
{
    TouchConnectableLabelData title;
    title.type = TouchConnectableLabelData::Text;
    title.text = "Vantor";
    // A text label shows its text while its element is valid: the title binds a constant element.
    title.handleName = "Fixed/displayRange 0 1 valueRange 0 1 fineIncrement 0 coarseIncrement 0 defaultValue 0 "
                       "displayString 'Vantor' name 'Vantor' value 0";
    title.textStyle = textStyle (30.0f, 4, nameColour, juce::Justification::centredLeft);

    std::vector<ComponentDefinition> children {
        component ("Title", title, at (juce::Rectangle<int> (20, 4, 240, 34), BoundsData::Show, BoundsData::No)),
        instance ("Switch Cell", "Ensemble", { 950, 6, 150, 28 }, { { "Cell", parameter (0) } }),
        instance ("Switch Cell", "Split/Dual", { 1110, 6, 150, 28 }, { { "Cell", parameter (25) } }),
    };

    for (int i = 0; i < 6; ++i)
    {
        const auto& s = sections[i];
        children.push_back (instance ("Section Strip", "Section " + juce::String (i + 1), sectionStrip (i),
                                      { { "Strip/On", parameter (s.on) },
                                        { "Strip/Vol", parameter (s.volume) },
                                        { "Strip/Pan", parameter (s.pan) },
                                        { "Strip/Octave", parameter (s.octave) } }));
    }

    for (int i = 0; i < (int) std::size (globalControls); ++i)
    {
        const auto& control = globalControls[i];
        const auto cell = globalCell (i);
        const auto name = "Global " + juce::String (i + 1);

        if (control.kind == CellKind::knob)
            children.push_back (instance ("Knob Cell", name, cell, { { "Cell", parameter (control.parameter) } }));
        else if (control.kind == CellKind::number)
            children.push_back (instance ("Number Cell", name, cell, { { "Cell", parameter (control.parameter) } }));
        else
            children.push_back (instance ("Choice Cell", name, cell.withTrimmedTop (20).withHeight (44),
                                          { { "Cell", parameter (control.parameter) } }));
    }

    for (int i = 0; i < (int) std::size (effects); ++i)
    {
        const auto& e = effects[i];
        auto panel = instance ("Effect Panel", "Effect " + juce::String (i + 1), effectPanel (i), {});
        auto& renaming = panel.handleRemapping.map;
        renaming.emplace ("Effect/On", parameter (e.on));
        renaming.emplace ("Effect/Choice", e.choice >= 0 ? parameter (e.choice) : unused);

        for (int slot = 0; slot < 6; ++slot)
            renaming.emplace ("Effect/Knob " + juce::String (slot + 1),
                              slot < (int) e.knobs.size() ? parameter (e.knobs[(size_t) slot]) : unused);

        children.push_back (std::move (panel));
    }

    return definitionOf (std::move (children), pageColour, backgroundImage);
}

// ---- Images ------------------------------------------------------------------------------------------------

void panel (juce::Graphics& g, juce::Rectangle<int> r, juce::Colour fill, juce::Colour outline)
{
    g.setColour (fill);
    g.fillRoundedRectangle (r.toFloat(), 6.0f);
    g.setColour (outline);
    g.drawRoundedRectangle (r.toFloat().reduced (0.5f), 6.0f, 1.0f);
}

juce::Image background()
{
    Canvas c (width, height);
    auto& g = c.g;
    g.fillAll (pageColour);

    g.setGradientFill (
        juce::ColourGradient (juce::Colour (0xff25282c), 0.0f, 0.0f, pageColour, 0.0f, (float) headerHeight, false));
    g.fillRect (0, 0, width, headerHeight);
    g.setColour (juce::Colour (0xffe81f40));
    g.fillRect (20, headerHeight - 3, 120, 2);

    const juce::Colour fill (0xff212429), outline (0xff30343a);

    for (int i = 0; i < 6; ++i)
    {
        const auto strip = sectionStrip (i);
        panel (g, strip, fill, outline);
        g.setColour (juce::Colour (0xff2a2e33));
        g.fillRect (strip.getX() + 8, strip.getY() + 31, strip.getWidth() - 16, 1);
    }

    panel (g, globalRow, fill, outline);

    for (int i = 0; i < 5; ++i)
    {
        const auto p = effectPanel (i);
        panel (g, p, fill, outline);
        g.setColour (juce::Colour (0xff2a2e33));
        g.fillRect (p.getX() + 8, p.getY() + 30, p.getWidth() - 16, 1);
    }

    return c.image;
}

juce::Image knobFilmStrip()
{
    constexpr auto pi = juce::MathConstants<float>::pi;
    constexpr float start = 1.133f * pi, end = 2.867f * pi;
    Canvas c (knobSize, knobSize * knobFrames);
    const auto s = (float) knobSize;

    for (int frame = 0; frame < knobFrames; ++frame)
    {
        const auto p = (float) frame / (float) (knobFrames - 1);
        const juce::Point<float> centre (s / 2, s / 2 + (float) (frame * knobSize));
        const auto angle = start + (end - start) * p;

        TouchLookAndFeel::drawKnobRing (c.g, centre, 0.46f * s, 0.34f * s, 0.3f * s);
        TouchLookAndFeel::drawValueArc (c.g, centre, 0.46f * s - 2.0f, 0.34f * s, start, angle,
                                        juce::Colour (195, 14, 46));

        c.g.setColour (juce::Colour (0xffc7ced1));
        c.g.drawLine (
            { centre.getPointOnCircumference (0.08f * s, angle), centre.getPointOnCircumference (0.27f * s, angle) },
            2.5f);
    }

    return c.image;
}

juce::Image switchFace (bool on)
{
    Canvas c (switchWidth, switchHeight);
    const juce::Rectangle<float> body (0.5f, 0.5f, (float) switchWidth - 1.0f, (float) switchHeight - 1.0f);
    c.g.setColour (juce::Colour (0xff2a2d31));
    c.g.fillRoundedRectangle (body, 9.5f);
    c.g.setColour (on ? juce::Colour (0xffe81f40) : juce::Colour (0xff4a4e54));
    c.g.drawRoundedRectangle (body, 9.5f, 1.0f);

    const juce::Rectangle<float> knob = on ? juce::Rectangle<float> (22.0f, 3.0f, 14.0f, 14.0f)
                                           : juce::Rectangle<float> (4.0f, 3.0f, 14.0f, 14.0f);
    c.g.setColour (on ? juce::Colour (0xffe81f40) : juce::Colour (0xff6a686d));
    c.g.fillEllipse (knob);
    return c.image;
}
} // namespace

ComponentDefinitions sharedDefinitions()
{
    ComponentDefinitions d;
    d.localComponentDefinitions.emplace ("Knob Cell", knobCell());
    d.localComponentDefinitions.emplace ("Choice Cell", choiceCell());
    d.localComponentDefinitions.emplace ("Number Cell", numberCell());
    d.localComponentDefinitions.emplace ("Switch Cell", switchCell());
    d.localComponentDefinitions.emplace ("Section Strip", sectionStripDefinition());
    d.localComponentDefinitions.emplace ("Effect Panel", effectPanelDefinition());
    return d;
}

PageData pageData()
{
    PageData page;
    page.componentDefinitions.importFiles = { componentsFileName };
    page.componentDefinitions.localComponentDefinitions.emplace ("Vantor Page", pageDefinition());
    page.info = { OffsetInfo::CompleteDescription, 0 };

    PageTab tab;
    tab.componentName = "Vantor Page";
    tab.initialSize = { 0, 0, width, height };
    tab.tabName = "Vantor";
    tab.scale = 1.0f;
    page.tabs[{ 0, 0 }] = tab;
    return page;
}

std::vector<NamedImage> images()
{
    return {
        { backgroundImage, background() },
        { knobStrip, knobFilmStrip() },
        { switchOnImage, switchFace (true) },
        { switchOffImage, switchFace (false) },
    };
}
} // namespace VantorPage
