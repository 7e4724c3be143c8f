#pragma once

#include "ui/pages/EnumCerealisationWrapper.h"
#include "ui/pages/JsonArchive.h"

#include <juce_graphics/juce_graphics.h>

#include <sstream>

// Reads the page files' JSON through cereal's archive, one named member at a time, by the value kinds of
// the format: a missing member fails with cereal's "provided NVP (...) not found", a value of the wrong
// JSON type with "rapidjson internal assertion failure: ...".
class JsonReader
{
public:
    // The largest page file read.
    static constexpr juce::int64 maximumFileSize = 32 * 1024 * 1024;

    // Parses a whole document. Text that is not one JSON value fails with a cereal::Exception that names
    // the parse error and its byte offset.
    explicit JsonReader (std::string text);

    // The text of a page file. A file that cannot be opened, or is larger than maximumFileSize, makes
    // `cannotOpen` throw.
    template <typename OnFailure>
    static std::string readFileText (const juce::File& file, OnFailure&& cannotOpen)
    {
        std::string text;

        if (! readWholeFile (file, text))
            cannotOpen();

        return text;
    }

    unsigned readVersion (const char* key);
    int readInt (const char* key);
    unsigned readUnsigned (const char* key) { return readVersion (key); }
    float readNumber (const char* key);
    bool readFlag (const char* key);
    juce::String readText (const char* key);

    // A file name relative to the file being read (an image or an import). A name that could lead out of
    // that folder (absolute, '~', a ".." step) fails with std::invalid_argument.
    juce::String readFileName (const char* key);
    juce::String readFileNameElement();
    juce::Colour readColour (const char* key);
    juce::Rectangle<float> readRectangle (const char* key);
    juce::Rectangle<int> readIntegerRectangle (const char* key);
    int readJustification (const char* key);
    std::vector<juce::String> readTextList (const char* key);

    // An enum written as its text; a text the table does not hold reads as the table's smallest value.
    template <typename E>
    E readEnum (const char* key)
    {
        E value {};
        EnumCerealisationWrapper::Wrapper<E> (value).fromString (readText (key));
        return value;
    }

    // Enters the object of member `key`, runs `body`, leaves it.
    template <typename Body>
    void readObject (const char* key, Body&& body)
    {
        archive.setNextName (key);
        archive.startNode();
        body();
        archive.finishNode();
    }

    // Enters the array of member `key` and runs `element` once per element, positioned on it; the element
    // must be consumed with one of the element readers below.
    template <typename Element>
    void readArray (const char* key, Element&& element)
    {
        archive.setNextName (key);
        archive.startNode();
        cereal::size_type size = 0;
        archive.loadSize (size);

        for (cereal::size_type i = 0; i < size; ++i)
            element();

        archive.finishNode();
    }

    // As readArray, except that an absent member, or one whose value is neither an array nor an object,
    // reads as no elements and answers false. An object fails like any other wrong type.
    template <typename Element>
    bool readArrayIfPresent (const char* key, Element&& element)
    {
        archive.setNextName (key);

        try
        {
            archive.startNode();
        }
        catch (const cereal::Exception&)
        {
            return false;
        }

        cereal::size_type size = 0;
        archive.loadSize (size);

        for (cereal::size_type i = 0; i < size; ++i)
            element();

        archive.finishNode();
        return true;
    }

    // The next array element as an object.
    template <typename Body>
    void readObjectElement (Body&& body)
    {
        archive.startNode();
        body();
        archive.finishNode();
    }

    juce::String readTextElement();

    // The "key"/"value" array form of a map: `entry` receives the key text and reads "value" itself.
    template <typename Entry>
    void readMap (const char* key, Entry&& entry)
    {
        readArray (key, [&] { readObjectElement ([&] { entry (readText ("key")); }); });
    }

private:
    static bool readWholeFile (const juce::File& file, std::string& text);

    std::istringstream stream;
    cereal::JSONInputArchive archive;
};

// Fails with std::domain_error "Unsupported version" unless version <= maximum.
void checkVersionAtMost (unsigned version, unsigned maximum);

// Fails with std::domain_error "Unsupported version" unless version == 1.
void checkVersionIsOne (unsigned version);
