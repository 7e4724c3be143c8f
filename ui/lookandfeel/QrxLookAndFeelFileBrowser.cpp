/*
 * Paints file browser rows, builds the chooser's header text and places the browser's parts. A
 * row's file extension is looked up in a table to get an icon name, lookImageOrNull turns that
 * into an image, and the image's width decides where the file name starts. The go-up button takes
 * its size from its image on creation, and the layout reads that size later to fit the path box
 * beside it. Nothing is kept between calls, so a row is worked out afresh at each paint.
 */
#include "ui/lookandfeel/Fonts.h"
#include "ui/lookandfeel/Palette.h"
#include "ui/lookandfeel/QrxLookAndFeel.h"

namespace
{
struct FileIconRow
{
    // Held without the "graphics/" prefix and ".png" suffix that lookImageOrNull puts around it.
    const char* icon;
    // Passed whole to hasFileExtension, which splits at the semicolons and ignores case, so
    // "Take.AIF" matches the first row.
    const char* extensions;
};

// The first row whose extensions match wins.
constexpr FileIconRow fileIconRows[] = {
    { "filebrowser/file-sample", ".wav;.aiff;.aif;.mp3;.flac;.ogg" },
    { "filebrowser/file-rex", ".rx2;.rex" },
    { "filebrowser/file-sequence", ".mid;.midi" },
    { "filebrowser/file-preset", ".mrl;.fxp" },
};
} // namespace

juce::String QrxLookAndFeel::fileIconName (const juce::File& file, bool isDirectory)
{
    // Comes before the extension test so that a folder called "loops.wav" still gets the folder
    // icon.
    if (isDirectory)
        return "filebrowser/file-folder";

    for (const auto& row : fileIconRows)
        if (file.hasFileExtension (row.extensions))
            return row.icon;

    return {};
}

juce::AttributedString QrxLookAndFeel::createFileChooserHeaderText (const juce::String& title,
                                                                    const juce::String& instructions)
{
    juce::AttributedString text;
    text.setJustification (juce::Justification::centred);
    const auto colour = findColour (juce::FileChooserDialogBox::titleTextColourId);

    // The title goes in alone here, since its two line breaks would push it off centre with
    // nothing below them.
    if (instructions.isEmpty())
    {
        text.append (title, Fonts::getRoboto (Fonts::Light, 18.0f), colour);
        return text;
    }

    text.append (title + "\n\n", Fonts::getRoboto (Fonts::Light, 18.0f), colour);
    text.append (instructions, Fonts::getRoboto (Fonts::Regular, 15.0f), colour);
    return text;
}

void QrxLookAndFeel::drawFileBrowserRow (juce::Graphics& g, int width, int height, const juce::File& file,
                                         const juce::String& filename, juce::Image*,
                                         const juce::String& fileSizeDescription, const juce::String&, bool isDirectory,
                                         bool isItemSelected, int, juce::DirectoryContentsDisplayComponent&)
{
    const auto iconName = fileIconName (file, isDirectory);
    const auto icon = iconName.isNotEmpty() ? lookImageOrNull (iconName) : juce::Image();

    if (isItemSelected)
    {
        g.setColour (Palette::getColour (78));
        g.fillRect (0, 0, width, height);
    }

    const auto textColour = Palette::getColour (isItemSelected ? 77 : 76);

    if (icon.isValid())
    {
        g.setColour (textColour);
        // The final true uses the image as a mask filled with the current colour, so the icon
        // follows the text colour set just before.
        g.drawImageAt (icon, 16, (height - icon.getHeight()) / 2, true);
    }

    // Stays 0 for a directory, whose name may then run to 16 px before the row's right edge.
    int sizeColumn = 0;

    if (! isDirectory)
    {
        const auto sizeFont = Fonts::getRoboto (Fonts::Regular, 9.0f).withPointHeight (9.0f);
        const int sizeWidth = sizeFont.getStringWidth (fileSizeDescription);
        // In a 300 px row a 30 px size text gives 46, so it spans x 254 to 284; the name's limit
        // becomes 238.
        sizeColumn = sizeWidth + 16;
        g.setFont (sizeFont);
        g.setColour (isItemSelected ? textColour : textColour.darker (0.4f));
        g.drawSingleLineText (fileSizeDescription, width - sizeColumn, (height + 9) / 2);
    }

    const int textX = (icon.isValid() ? icon.getWidth() : 10) + 32;
    const int limit = width - sizeColumn - 16;
    const auto nameFont = Fonts::getRoboto (Fonts::Regular, 12.0f).withPointHeight (12.0f);
    g.setFont (nameFont);

    // A name too wide for its space fades out instead of being shortened. With limit 238 the fade
    // runs from x 218 to 239, ending before the size text at 254.
    if (nameFont.getStringWidth (filename) > limit - textX)
        g.setGradientFill (juce::ColourGradient (textColour, (float) (limit - 20), 0.0f, textColour.withAlpha (0.0f),
                                                 (float) (limit + 1), 0.0f, false));
    else
        g.setColour (textColour);

    g.drawText (filename, textX, 0, std::max (0, width - textX), height, juce::Justification::centredLeft, false);

    if (! isItemSelected)
    {
        g.setColour (Palette::getColour (79));
        g.drawHorizontalLine (height - 1, (float) textX, (float) (width - 16));
    }
}

juce::Button* QrxLookAndFeel::createFileBrowserGoUpButton()
{
    auto* button = new juce::ImageButton (juce::String());
    const auto normal = lookImageOrNull ("filebrowser/up-directory");
    const auto hover = lookImageOrNull ("filebrowser/up-directory-hover");
    // The button resizes to the normal image at once and does not rescale it afterwards. The
    // pressed state reuses the hover image under a half-transparent white overlay.
    button->setImages (true, false, true, normal, 1.0f, {}, hover, 1.0f, {}, hover, 1.0f,
                       juce::Colours::white.withAlpha (0.5f), 0.0f);
    return button;
}

void QrxLookAndFeel::layoutFileBrowserComponent (juce::FileBrowserComponent& browser,
                                                 juce::DirectoryContentsDisplayComponent* fileList,
                                                 juce::FilePreviewComponent* preview, juce::ComboBox* currentPathBox,
                                                 juce::TextEditor* filenameBox, juce::Button* goUpButton)
{
    int w = browser.getWidth() - 8;
    const int h = browser.getHeight();

    if (preview != nullptr)
    {
        // Takes the right third at full height. For a browser 608 px wide, w is 600: the preview
        // spans x 404 to 604, w drops to 396 and the list ends at x 400.
        preview->setBounds (w - w / 3 + 4, 0, w / 3, h);
        w -= w / 3 + 4;
    }

    const int goUpWidth = goUpButton != nullptr ? goUpButton->getWidth() : 0;
    const int goUpHeight = goUpButton != nullptr ? goUpButton->getHeight() : 0;

    if (currentPathBox != nullptr)
        currentPathBox->setBounds (4, 4, w - goUpWidth - 6, 22);

    // Right-aligned with the list's edge at w + 4 and centred on the 22 px path box.
    if (goUpButton != nullptr)
        goUpButton->setTopLeftPosition (w - goUpWidth + 4, (22 - goUpHeight) / 2 + 4);

    // Fallback used when there is no list or it is not a Component. With a list, its real bottom
    // counts, because setBounds holds a negative height at 0 in a very low browser.
    int listBottom = 30 + h - 57;
    if (auto* listComponent = fileList != nullptr ? dynamic_cast<juce::Component*> (fileList) : nullptr)
    {
        listComponent->setBounds (4, 30, w, h - 57);
        listBottom = listComponent->getBottom();
    }

    if (filenameBox != nullptr)
    {
        // Starts at x 64 but ends level with the list.
        filenameBox->setBounds (64, listBottom + 4, w - 60, 21);
        filenameBox->setSelectAllWhenFocused (false);
        filenameBox->moveCaretToEnd (false);
    }
}
