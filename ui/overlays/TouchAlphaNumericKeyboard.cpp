/*
 * Shows a paged keyboard and turns key presses into typed characters, back and DO IT. PageState
 * holds the page and shift mode that the keycaps share, and a character keycap looks up its label
 * by page whenever it draws or fires. A press emits `pressed`; the keyboard's handler then types
 * or changes the page, and a page change runs pageChanged, which updates visibility and enablement
 * and lets resized place the keys. The special keys must exist before pageChanged first runs,
 * because it and resized dereference them.
 */
#include "ui/overlays/TouchAlphaNumericKeyboard.h"

#include "ui/lookandfeel/Fonts.h"
#include "ui/lookandfeel/TouchColours.h"

using namespace TouchColours;

namespace
{
juce::String ch (juce::juce_wchar c)
{
    return juce::String::charToString (c);
}

// Whole seconds and the remainder are converted apart: 25,000,000 ticks at 10,000,000 per second
// give 2 x 10^9 plus 5,000,000 x 10^9 / 10,000,000, which is 2,500,000,000. The remainder is below
// the frequency, so its product fits 64 bits for frequencies up to about 9.2 x 10^9.
juce::int64 monotonicNanoseconds()
{
    const auto ticks = juce::Time::getHighResolutionTicks();
    const auto frequency = juce::Time::getHighResolutionTicksPerSecond();
    // Split so that ticks x 10^9 cannot overflow.
    return (ticks / frequency) * 1000000000 + (ticks % frequency) * 1000000000 / frequency;
}

juce::Font lightFont (float height)
{
    return Fonts::getTitilliumWeb (Fonts::Light, height);
}
} // namespace

//==============================================================================
const std::vector<TouchAlphaNumericKeyboard::KeyDefinition>& TouchAlphaNumericKeyboard::keyDefinitions()
{
    static const std::vector<KeyDefinition> definitions = []
    {
        const juce::String lower[] = { "q", "w", "e", "r", "t", "y", "u", "i", "o", "p", "a", "s", "d", "f",
                                       "g", "h", "j", "k", "l", "z", "x", "c", "v", "b", "n", "m", ",", "." };
        const juce::String numbers[] = { "1", "2", "3", "4", "5", "6", "7",  "8", "9", "0", "@", "#", "$", "_", "&",
                                         "-", "+", "(", ")", "/", "*", "\"", "'", ":", ";", "!", "?", ",", "." };
        const juce::String symbols[] = { "~",         "`",         "|",         ch (0x00b7), ch (0x221a), ch (0x03c0),
                                         ch (0x00f7), ch (0x00d7), ch (0x00b6), ch (0x2206), ch (0x00a3), ch (0x20ac),
                                         ch (0x00a5), ch (0x00a2), "^",         ch (0x00b0), "=",         "{",
                                         "}",         "\\",        "%",         ch (0x00a9), ch (0x00ae), ch (0x2122),
                                         ch (0x2014), "[",         "]",         "<",         ">" };

        std::vector<KeyDefinition> result;
        // The index is also the key's place in the layout, since resized fills its rows in this
        // order. Key 28 gets no entry for the letter pages, so these have 28 keys and the other
        // two pages 29.
        for (int i = 0; i < 29; ++i)
        {
            KeyDefinition d;
            if (i < 28)
            {
                d[LowerCase] = { lower[i], true };
                d[UpperCase] = { i < 26 ? lower[i].toUpperCase() : lower[i], true };
            }
            d[Numbers] = { numbers[i], true };
            d[Symbols] = { symbols[i], true };
            result.push_back (std::move (d));
        }
        return result;
    }();
    return definitions;
}

//==============================================================================
void TouchAlphaNumericKeyboard::PageState::setShiftState (ShiftState s)
{
    // On the number and symbol pages the shift mode is left alone, so that altPressed can later
    // return to the case that was in use.
    const auto p = page.get();
    if (p == Numbers || p == Symbols)
        return;

    if (shiftState == Once && s == Locked)
    {
        shiftState = Locked;
        return;
    }

    if (s == Off)
    {
        // Without a lower case page the request is dropped whole, and both the shift mode and the
        // upper case page stay as they are.
        if (isEnabled (LowerCase))
        {
            shiftState = Off;
            page.set (LowerCase);
        }
        return;
    }

    if (isEnabled (UpperCase))
    {
        // The mode is stored before the page is set, so that whatever the page change triggers
        // already sees the new mode.
        shiftState = s;
        page.set (UpperCase);
    }
}

//==============================================================================
void TouchAlphaNumericKeyboard::Keycap::pageChanged (KeycapPages)
{
    // A key held while the page changes would otherwise stay drawn as pressed under its new label.
    setKeyDown (false);
}

void TouchAlphaNumericKeyboard::Keycap::paint (juce::Graphics& g)
{
    TouchKeyboard::paintKeyFace (g, *this, isKeyDown());
}

TouchAlphaNumericKeyboard::AlphaNumericKeycap::AlphaNumericKeycap (KeyDefinition l, PageState* s)
    : Keycap ("Keycap"), labels (std::move (l)), state (s)
{
}

const TouchAlphaNumericKeyboard::KeyLabel* TouchAlphaNumericKeyboard::AlphaNumericKeycap::currentLabel() const
{
    // Null means that the key has no place on this page, as with the 29th key on the letter pages.
    // A disabled label is still returned, and callers check `enabled` themselves.
    const auto it = labels.find (state->page.get());
    return it == labels.end() ? nullptr : &it->second;
}

bool TouchAlphaNumericKeyboard::AlphaNumericKeycap::isKeyDown() const
{
    const auto* label = currentLabel();
    return keyDown && label != nullptr && label->enabled;
}

void TouchAlphaNumericKeyboard::AlphaNumericKeycap::trigger()
{
    if (! isEnabled())
        return;
    const auto* label = currentLabel();
    // The text is read here, before a handler can switch the page. Without a label an empty string
    // goes out, which keycapTyped does not type.
    pressed.emit (label != nullptr ? label->text : juce::String());
}

void TouchAlphaNumericKeyboard::AlphaNumericKeycap::pageChanged (KeycapPages page)
{
    const auto it = labels.find (page);
    const bool hasLabel = it != labels.end();
    // A key without a label on this page disappears, while one whose label is not allowed stays
    // visible but disabled and is drawn in the disabled colour. The touch target is updated only
    // after both flags are set.
    setVisible (hasLabel);
    setEnabled (hasLabel && it->second.enabled);
    updateTargetVisibility();
    setKeyDown (false);
    repaint();
}

void TouchAlphaNumericKeyboard::AlphaNumericKeycap::paint (juce::Graphics& g)
{
    Keycap::paint (g);
    const auto* label = currentLabel();
    if (label == nullptr)
        return;
    g.setColour (label->enabled ? KeyboardColours::keyText : KeyboardColours::keyTextDisabled);
    g.setFont (lightFont (83.66f));
    g.drawText (label->text, getLocalBounds(), juce::Justification::centred, false);
}

void TouchAlphaNumericKeyboard::AltKeycap::paint (juce::Graphics& g)
{
    Keycap::paint (g);
    const auto p = state->page.get();
    g.setColour (isEnabled() ? KeyboardColours::keyText : KeyboardColours::keyTextDisabled);
    g.setFont (lightFont (60.0f));
    // The label names the page group that Alt leads to, not the one being shown.
    g.drawText (p == Numbers || p == Symbols ? "ABCD" : "#123", getLocalBounds(), juce::Justification::centred, false);
}

void TouchAlphaNumericKeyboard::ShiftKeycap::paint (juce::Graphics& g)
{
    Keycap::paint (g);
    g.setColour (isEnabled() ? KeyboardColours::keyText : KeyboardColours::keyTextDisabled);

    const float w = (float) getWidth();
    const float h = (float) getHeight();
    const int iw = getWidth();
    const int ih = getHeight();
    const auto p = state->page.get();

    if (p == Numbers || p == Symbols)
    {
        // n counts the enabled pages of the number group and m is the position of the current one.
        // With both enabled, Symbols reads "2/2"; with only Symbols enabled it reads "1/1",
        // because m is 1 whenever n is 1.
        const int n = (state->isEnabled (Numbers) ? 1 : 0) + (state->isEnabled (Symbols) ? 1 : 0);
        const int m = n == 1 ? 1 : (p == Numbers ? 1 : 2);
        g.setFont (lightFont (60.0f));
        g.drawText (juce::String (m), 10, 10, (iw - 20) / 2, (ih - 20) / 2, juce::Justification::centred, false);
        g.drawText (juce::String (n), iw / 2 + 10, ih / 2 - 10, (iw - 20) / 2, (ih - 20) / 2,
                    juce::Justification::centred, false);
        g.setFont (lightFont (73.0f));
        g.drawText ("/", 40, 25, (iw - 20) / 2, (ih - 20) / 2, juce::Justification::centred, false);
        return;
    }

    // The three shift modes look different: an outlined arrow for Off, a filled one for Once, and
    // a filled one with a line beneath it for Locked. Coordinates are fractions of the key size,
    // so the arrow scales with the key.
    if (state->shiftState == Off)
    {
        juce::Path outline;
        outline.startNewSubPath (0.4f * w, 0.5f * h);
        outline.lineTo (0.5f * w, 0.33f * h);
        outline.lineTo (0.6f * w, 0.5f * h);
        outline.lineTo (0.55f * w, 0.5f * h);
        outline.lineTo (0.55f * w, 0.65f * h);
        outline.lineTo (0.45f * w, 0.65f * h);
        outline.lineTo (0.45f * w, 0.5f * h);
        outline.closeSubPath();
        g.strokePath (outline, juce::PathStrokeType (1.0f));
        return;
    }

    juce::Path arrow;
    arrow.addTriangle (0.4f * w, 0.5f * h, 0.5f * w, 0.33f * h, 0.6f * w, 0.5f * h);
    arrow.addRectangle (0.45f * w, 0.5f * h, 0.1f * w, 0.15f * h);
    g.fillPath (arrow);

    if (state->shiftState == Locked)
        g.drawHorizontalLine (ih * 8 / 10, 0.4f * w, 0.6f * w);
}

void TouchAlphaNumericKeyboard::SpaceKeycap::paint (juce::Graphics& g)
{
    g.fillAll (isKeyDown() ? KeyboardColours::spaceBarDown : KeyboardColours::spaceBar);
}

void TouchAlphaNumericKeyboard::ImageKeycap::paint (juce::Graphics& g)
{
    Keycap::paint (g);
    if (image.isValid())
        g.drawImageAt (image, (getWidth() - image.getWidth()) / 2, (getHeight() - image.getHeight()) / 2);
}

void TouchAlphaNumericKeyboard::DoItKeycap::paint (juce::Graphics& g)
{
    // At rest this key has only an outline; the common key face appears while it is pressed.
    if (isKeyDown())
        Keycap::paint (g);
    else
        TouchKeyboard::paintKeyOutline (g, *this, KeyboardColours::keyDown);

    g.setColour (KeyboardColours::doItText);
    g.setFont (Fonts::getTitilliumWeb (Fonts::Regular, 60.0f));
    g.drawText ("DO IT", getLocalBounds(), juce::Justification::centred, false);
}

//==============================================================================
TouchAlphaNumericKeyboard::TouchAlphaNumericKeyboard() : clock (monotonicNanoseconds)
{
    auto makeTarget = [] { return std::make_unique<TouchTarget> (TouchGesturesProcessor::allGestures); };
    alt = { makeTarget(), std::make_unique<AltKeycap> (&pageState) };
    shift = { makeTarget(), std::make_unique<ShiftKeycap> (&pageState) };
    space = { makeTarget(), std::make_unique<SpaceKeycap>() };
    erase = { makeTarget(), std::make_unique<ImageKeycap> ("BACK", KeyboardImages::erase()) };
    doIt = { makeTarget(), std::make_unique<DoItKeycap>() };

    // The targets become children before the keycaps do, and JUCE puts later children in front, so
    // the keycaps lie above their targets.
    for (auto* t : { alt.first.get(), shift.first.get(), space.first.get(), erase.first.get(), doIt.first.get() })
        addAndMakeVisible (*t);
    addAndMakeVisible (*alt.second);
    addAndMakeVisible (*shift.second);
    addAndMakeVisible (*space.second);
    addAndMakeVisible (*erase.second);
    addAndMakeVisible (*doIt.second);

    alt.second->setTouchTarget (alt.first.get());
    shift.second->setTouchTarget (shift.first.get());
    space.second->setTouchTarget (space.first.get());
    erase.second->setTouchTarget (erase.first.get());
    doIt.second->setTouchTarget (doIt.first.get());

    auto* r = asReceiver();
    space.second->pressed.connect ([this] (const juce::String& t) { keycapTyped (t); }, r);
    erase.second->pressed.connect ([this] (const juce::String&) { triggerBack(); }, r);
    doIt.second->pressed.connect ([this] (const juce::String&) { triggerDoIt(); }, r);
    shift.second->pressed.connect ([this] (const juce::String&) { shiftPressed(); }, r);
    alt.second->pressed.connect ([this] (const juce::String&) { altPressed(); }, r);

    createKeycaps (keyDefinitions());

    pageState.page.connect ([this] (KeycapPages p) { pageChanged (p); }, r);
    // The starting page is an initial value and not a change, so the keys are brought in line with
    // it by a direct call.
    pageChanged (pageState.page.get());
}

TouchAlphaNumericKeyboard::~TouchAlphaNumericKeyboard()
{
    // The keys go while pageState, to which the character, Alt and Shift keycaps hold raw
    // pointers, still exists. The empty list at the end makes createKeycaps remove the character
    // keys without building new ones.
    doIt.second.reset();
    doIt.first.reset();
    erase.second.reset();
    erase.first.reset();
    space.second.reset();
    space.first.reset();
    shift.second.reset();
    shift.first.reset();
    alt.second.reset();
    alt.first.reset();
    createKeycaps ({});
}

// Replaces all character keys. The new ones get their bounds, visibility and enablement only when
// pageChanged next runs, which is why the constructor calls it afterwards.
void TouchAlphaNumericKeyboard::createKeycaps (const std::vector<KeyDefinition>& definitions)
{
    for (auto& [keycap, target] : keycaps)
    {
        target.reset();
        keycap.reset();
    }
    keycaps.clear();

    for (const auto& definition : definitions)
    {
        auto target = std::make_unique<TouchTarget> (TouchGesturesProcessor::allGestures);
        // The keycap receives its own copy of the definition, so setAllowedCharacters can switch
        // labels on and off without touching the shared built-in table.
        auto keycap = std::make_unique<AlphaNumericKeycap> (definition, &pageState);
        addAndMakeVisible (*target);
        addAndMakeVisible (*keycap);
        keycap->setTouchTarget (target.get());
        keycap->pressed.connect ([this] (const juce::String& t) { keycapTyped (t); }, asReceiver());
        keycaps.emplace_back (std::move (keycap), std::move (target));
    }
}

TouchAlphaNumericKeyboard::AlphaNumericKeycap* TouchAlphaNumericKeyboard::findKeycap (const juce::String& label) const
{
    for (const auto& [keycap, target] : keycaps)
        if (const auto* l = keycap->currentLabel(); l != nullptr && l->text == label)
            return keycap.get();
    return nullptr;
}

void TouchAlphaNumericKeyboard::keycapTyped (const juce::String& text)
{
    // A one-shot shift ends with the first key typed on a letter page, the space bar included.
    // After Shift, the Q key sends "Q", the page falls back to lower case, and "Q" is still typed
    // because the text was taken before the switch. Locked is not affected.
    if (isLetterPage() && pageState.shiftState == Once)
        pageState.setShiftState (Off);

    if (text.isNotEmpty())
        typeCharacter (text[0]);
}

void TouchAlphaNumericKeyboard::altPressed()
{
    const auto p = pageState.page.get();

    if (p == Numbers || p == Symbols)
    {
        // The shift mode kept from the letter pages picks the case to return to: Once or Locked
        // leads to upper case if that page is enabled, otherwise lower case is tried.
        if (pageState.shiftState != Off && pageState.isEnabled (UpperCase))
            pageState.page.set (UpperCase);
        else if (pageState.isEnabled (LowerCase))
            pageState.page.set (LowerCase);
    }
    else if (pageState.isEnabled (Numbers))
    {
        pageState.page.set (Numbers);
    }

    repaint();
}

void TouchAlphaNumericKeyboard::shiftPressed()
{
    const auto p = pageState.page.get();

    if (p == Numbers)
    {
        if (pageState.isEnabled (Symbols))
            pageState.page.set (Symbols);
    }
    else if (p == Symbols)
    {
        if (pageState.isEnabled (Numbers))
            pageState.page.set (Numbers);
    }
    else
    {
        const juce::int64 now = clock ? clock() : monotonicNanoseconds();
        // Both limits are exclusive. After a tap at 1,000,000,000 ns, one at 1,150,000,000 is a
        // double tap and one at 1,200,000,000 is not.
        const bool doubleTap = lastShiftTapTime < now && now < lastShiftTapTime + doubleTapNanoseconds;

        if (doubleTap)
        {
            // The first tap of a pair has already acted by now. From Off it gave Once, which
            // becomes Locked here without a page change; from Locked it gave Off, so the upper
            // case page has to be set again. A further quick tap leaves the lock on.
            if (pageState.shiftState == Once)
                pageState.shiftState = Locked;
            else if (pageState.isEnabled (UpperCase))
            {
                pageState.shiftState = Locked;
                pageState.page.set (UpperCase);
            }
        }
        else
        {
            pageState.setShiftState (pageState.shiftState == Off ? Once : Off);
        }

        // Stored after each tap on a letter page, so a tap is compared with the one just before
        // it. Taps that switch between numbers and symbols leave the time alone.
        lastShiftTapTime = now;
    }

    // Going from Once to Locked changes no page, so nothing else would redraw the arrow with its
    // line.
    shift.second->repaint();
    repaint();
}

void TouchAlphaNumericKeyboard::refreshKeyTarget (Keycap& key)
{
    key.updateTargetVisibility();
}

void TouchAlphaNumericKeyboard::pageChanged (KeycapPages p)
{
    // The keycaps take on the new page before the Alt and Shift keys are enabled or disabled and
    // before resized runs, whose set of placed keys depends on the page.
    for (auto& [keycap, target] : keycaps)
        keycap->pageChanged (p);
    for (Keycap* key : std::initializer_list<Keycap*> { alt.second.get(), shift.second.get(), space.second.get(),
                                                        erase.second.get(), doIt.second.get() })
        key->pageChanged (p);

    const bool letters = p == LowerCase || p == UpperCase;
    const bool altEnabled = letters ? (pageState.isEnabled (Numbers) || pageState.isEnabled (Symbols))
                                    : pageState.isEnabled (pageState.shiftState != Off ? UpperCase : LowerCase);
    alt.second->setEnabled (altEnabled);
    refreshKeyTarget (*alt.second);

    // Indexed by the current page, this gives the page that Shift would switch to: LowerCase (0)
    // to UpperCase, UpperCase (1) to LowerCase, Numbers (2) to Symbols and Symbols (3) to Numbers.
    // The order therefore has to match the values of KeycapPages.
    static constexpr KeycapPages toggled[] = { UpperCase, LowerCase, Symbols, Numbers };
    shift.second->setEnabled (pageState.isEnabled (toggled[p]));
    refreshKeyTarget (*shift.second);

    resized();
}

void TouchAlphaNumericKeyboard::setAllowedCharacters (const juce::String& allowed)
{
    // An empty string allows everything. Otherwise the first character of a label must occur in
    // the set, and case counts: "abc" enables the a key in lower case but not "A" in upper case.
    for (auto& [keycap, target] : keycaps)
        for (auto& [page, label] : keycap->labels)
            label.enabled = allowed.isEmpty() || (label.text.isNotEmpty() && allowed.containsChar (label.text[0]));

    for (auto p : { LowerCase, UpperCase, Numbers, Symbols })
    {
        juce::String joined;
        for (auto& [keycap, target] : keycaps)
            if (auto it = keycap->labels.find (p); it != keycap->labels.end() && it->second.enabled)
                joined << it->second.text;

        // The comma and full stop alone do not make a page worth showing, as they occur on both
        // letter pages and on Numbers. With "0123456789." the letter pages keep only "." and are
        // disabled, Symbols keeps nothing, and Numbers stays enabled.
        pageState.pageEnabled[p] = joined.removeCharacters (".,").isNotEmpty();

        if (! pageState.pageEnabled[p] && pageState.page.get() == p)
            for (auto q : { LowerCase, UpperCase, Numbers, Symbols })
                if (pageState.pageEnabled[q])
                    pageState.page.set (q);
    }

    // Needed even when the page stays the same, because the labels' enabled flags may have changed
    // and the keycaps only take them over in pageChanged.
    pageChanged (pageState.page.get());
}

void TouchAlphaNumericKeyboard::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    // Margins of 20 at the sides and 10 at top and bottom are taken off first. At 1240 by 420, d
    // is 120, e is 100 and f is 180, and the rows start at y = 10, 110, 210 and 310.
    const int d = (w - 40) / 10;
    const int e = (h - 20) / 4;
    const int f = (int) (d * 1.5);
    const auto page = pageState.page.get();

    // Only keys with a label on this page take part, in definition order, so the rows close up
    // without gaps for hidden keys.
    std::vector<std::pair<Keycap*, TouchTarget*>> placed;
    for (auto& [keycap, target] : keycaps)
        if (keycap->labels.count (page) != 0)
            placed.emplace_back (keycap.get(), target.get());
    const int g = (int) placed.size();

    auto place = [] (std::pair<Keycap*, TouchTarget*> key, juce::Rectangle<int> cell)
    {
        // The target fills the whole cell and the keycap is inset by 6 on each side, so touches
        // between two visible keys still land on a target. The clamp matters when the constructor
        // lays out before a size is set: a width of 0 gives d = -4 and a keycap width of -16.
        key.second->setBounds (cell);
        key.first->setBounds (cell.getX() + 6, cell.getY() + 6, std::max (0, cell.getWidth() - 12),
                              std::max (0, cell.getHeight() - 12));
    };

    // `next` carries on from row to row, and the returned x is the edge behind the last key
    // placed, where the caller puts the next special key.
    size_t next = 0;
    auto placeKeycaps = [&] (int count, int x, int y)
    {
        for (int i = 0; i < count && next < placed.size(); ++i, ++next, x += d)
            place (placed[next], { x, y, d, e });
        return x;
    };

    int y = 10;
    placeKeycaps (10, 20, y);

    y = e + 10;
    // The 28 keys of a letter page leave nine for this row, which is moved in by half a key to
    // centre it: at d = 120 it runs from 80 to 1160 within a width of 1240. With 29 keys the row
    // holds ten.
    if (g < 29)
        placeKeycaps (9, 20 + d / 2, y);
    else
        placeKeycaps (10, 20, y);

    y = e * 2 + 10;
    // Shift, seven keys and Erase fill the row exactly when d is even: 180 + 7 x 120 + 180 = 1200,
    // the same as ten keys.
    place ({ shift.second.get(), shift.first.get() }, { 20, y, f, e });
    int x = placeKeycaps (7, 20 + f, y);
    place ({ erase.second.get(), erase.first.get() }, { x, y, f, e });

    y = e * 3 + 10;
    place ({ alt.second.get(), alt.first.get() }, { 20, y, f, e });
    // The last two keys of the page stand on either side of the space bar: comma and full stop on
    // the letter and number pages, "<" and ">" on Symbols. The row adds up to 180 + 120 + 600 +
    // 120 + 180 = 1200.
    x = placeKeycaps (1, 20 + f, y);
    place ({ space.second.get(), space.first.get() }, { x, y, 5 * d, e });
    x = placeKeycaps (1, x + 5 * d, y);
    place ({ doIt.second.get(), doIt.first.get() }, { x, y, f, e });
}
