#include "ui/pages/JsonReader.h"

#include "ui/pages/PathConfinement.h"
#include "ui/pages/TextForms.h"

#include <stdexcept>

namespace
{
// Checks that the text is one JSON value under the readers' parse flags, and that its strings are UTF-8 (a
// juce::String made from a character cut short would be walked past its end), without building a document,
// so that a broken file is reported by what is wrong with it and where.
std::string validated (std::string text)
{
    if (text.find ('\0') != std::string::npos)
        throw cereal::Exception ("JSON parse error: the text holds a zero byte");

    rapidjson::StringStream input (text.c_str());
    rapidjson::BaseReaderHandler<> ignore;
    rapidjson::Reader reader;
    constexpr unsigned flags = RAPIDJSON_PARSE_DEFAULT_FLAGS | rapidjson::kParseValidateEncodingFlag;
    const auto result = reader.Parse<flags> (input, ignore);

    if (result.IsError())
        throw cereal::Exception ("JSON parse error at offset " + std::to_string (result.Offset()) + ": "
                                 + rapidjson::GetParseError_En (result.Code()));

    return text;
}
} // namespace

JsonReader::JsonReader (std::string text) : stream (validated (std::move (text))), archive (stream) {}

bool JsonReader::readWholeFile (const juce::File& file, std::string& text)
{
    juce::FileInputStream input (file);

    if (! input.openedOk())
        return false;

    const auto size = input.getTotalLength();

    if (size < 0 || size > maximumFileSize)
        return false;

    text.resize ((size_t) size);

    if (size > 0 && input.read (text.data(), (int) size) != (int) size)
        return false;

    return true;
}

unsigned JsonReader::readVersion (const char* key)
{
    std::uint32_t value = 0;
    archive (cereal::make_nvp (key, value));
    return value;
}

int JsonReader::readInt (const char* key)
{
    std::int32_t value = 0;
    archive (cereal::make_nvp (key, value));
    return value;
}

float JsonReader::readNumber (const char* key)
{
    double value = 0.0;
    archive (cereal::make_nvp (key, value));
    return toFloatSaturating (value);
}

bool JsonReader::readFlag (const char* key)
{
    bool value = false;
    archive (cereal::make_nvp (key, value));
    return value;
}

juce::String JsonReader::readText (const char* key)
{
    std::string value;
    archive (cereal::make_nvp (key, value));
    return juce::String::fromUTF8 (value.data(), (int) value.size());
}

namespace
{
juce::String checkedFileName (juce::String name)
{
    if (isEscapingName (name))
        throw std::invalid_argument (("File name leaves the page's folder: " + name).toStdString());

    return name;
}
} // namespace

juce::String JsonReader::readFileName (const char* key)
{
    return checkedFileName (readText (key));
}

juce::String JsonReader::readFileNameElement()
{
    return checkedFileName (readTextElement());
}

juce::String JsonReader::readTextElement()
{
    std::string value;
    archive (value);
    return juce::String::fromUTF8 (value.data(), (int) value.size());
}

juce::Colour JsonReader::readColour (const char* key)
{
    return colourFromText (readText (key));
}

juce::Rectangle<float> JsonReader::readRectangle (const char* key)
{
    return rectangleFromText (readText (key));
}

juce::Rectangle<int> JsonReader::readIntegerRectangle (const char* key)
{
    return integerRectangleFromText (readText (key));
}

int JsonReader::readJustification (const char* key)
{
    return justificationFromText (readText (key));
}

std::vector<juce::String> JsonReader::readTextList (const char* key)
{
    std::vector<juce::String> list;
    readArray (key, [&] { list.push_back (readTextElement()); });
    return list;
}

void checkVersionAtMost (unsigned version, unsigned maximum)
{
    if (version > maximum)
        throw std::domain_error ("Unsupported version");
}

void checkVersionIsOne (unsigned version)
{
    if (version != 1)
        throw std::domain_error ("Unsupported version");
}
