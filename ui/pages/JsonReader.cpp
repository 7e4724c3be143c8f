#include "ui/pages/JsonReader.h"

#include "ui/pages/PathConfinement.h"
#include "ui/pages/TextForms.h"

#include <algorithm>
#include <stdexcept>

namespace
{
bool isDigit (char c)
{
    return c >= '0' && c <= '9';
}

// The largest positive exponent the parser takes for a number with `fractionDigits` digits after its point;
// above it the parser stops with "Number too big to be stored in double" before it converts anything.
int largestExponent (int fractionDigits)
{
    return 308 + fractionDigits;
}

// Writes every number whose digits are all zeros and that has a fraction or an exponent ("0e118", "-0.0e-99",
// "0.000000000000000000000000") as "0.0" or "-0.0", padded with spaces to its own length. Such a number is zero
// whatever its exponent, but the parser's full-precision conversion turns it into a zero significand whose
// leading zero bits it counts, which is undefined. "0.0" takes the short, exact path and stays a floating-point
// value (a member read as an integer refuses it as before); the padding keeps every later byte at its offset,
// so errors name the same place. A number the parser refuses by its exponent is left for it to refuse.
void rewriteZeroNumbers (std::string& text)
{
    const auto size = text.size();
    bool inString = false;

    for (std::size_t i = 0; i < size;)
    {
        const char c = text[i];

        if (inString)
        {
            if (c == '\\')
                i += 2;
            else
            {
                inString = c != '"';
                ++i;
            }
            continue;
        }
        if (c == '"')
        {
            inString = true;
            ++i;
            continue;
        }
        if (c != '-' && ! isDigit (c))
        {
            ++i;
            continue;
        }

        // One number: -?int(.frac)?([eE][+-]?exp)?
        if (c == '-')
            ++i;
        const auto intStart = i;
        bool allZero = true;
        for (; i < size && isDigit (text[i]); ++i)
            allZero = allZero && text[i] == '0';
        const bool singleZero = i == intStart + 1 && text[intStart] == '0';

        int fractionDigits = 0;
        bool wellFormed = i > intStart;
        if (i < size && text[i] == '.')
        {
            ++i;
            for (; i < size && isDigit (text[i]); ++i)
            {
                allZero = allZero && text[i] == '0';
                ++fractionDigits;
            }
            wellFormed = wellFormed && fractionDigits > 0;
        }

        bool hasExponent = false, exponentTooBig = false;
        if (i < size && (text[i] == 'e' || text[i] == 'E'))
        {
            hasExponent = true;
            ++i;
            const bool negative = i < size && text[i] == '-';
            if (i < size && (text[i] == '+' || text[i] == '-'))
                ++i;
            const auto expStart = i;
            long long exponent = 0;
            for (; i < size && isDigit (text[i]); ++i)
            {
                exponent = std::min (exponent * 10 + (text[i] - '0'), 1000000LL);
                exponentTooBig = exponentTooBig || (! negative && exponent > largestExponent (fractionDigits));
            }
            wellFormed = wellFormed && i > expStart;
        }

        if (wellFormed && singleZero && allZero && (fractionDigits > 0 || hasExponent) && ! exponentTooBig)
        {
            auto at = intStart;
            text[at++] = '0';
            text[at++] = '.';
            text[at++] = '0';
            std::fill (text.begin() + static_cast<std::ptrdiff_t> (at), text.begin() + static_cast<std::ptrdiff_t> (i),
                       ' ');
        }
    }
}

// Checks that the text is one JSON value under the readers' parse flags, and that its strings are UTF-8 (a
// juce::String made from a character cut short would be walked past its end), without building a document,
// so that a broken file is reported by what is wrong with it and where.
std::string validated (std::string text)
{
    if (text.find ('\0') != std::string::npos)
        throw cereal::Exception ("JSON parse error: the text holds a zero byte");

    rewriteZeroNumbers (text);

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
