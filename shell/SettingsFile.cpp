#include "shell/SettingsFile.h"

#include "platform/Utf8Text.h"
#include "platform/XmlMarkupCheck.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
constexpr int kSaveDelayMs = 1000;
// Far more than the few values the settings hold; a larger file is not one the plug-in wrote.
constexpr juce::int64 kLargestSettingsFile = 1 << 20;
constexpr int kDeepestSettingsNesting = 32;
// Links followed from the settings path before giving up on it.
constexpr int kLongestLinkChain = 16;
// Names tried for a file set aside: "<name>.unreadable", then "<name>.unreadable-2" and on.
constexpr int kMostSetAsideNames = 100;
// A path no file can have (its folder is a device): settings there are neither read nor written.
constexpr const char* kNowhere = "/dev/null";
constexpr const char* kPropertiesTag = "PROPERTIES";

// Where the settings path leads: the path itself, or the end of the chain of symbolic links there (whether or
// not that end exists). Empty when the chain does not end.
juce::File followLinks (juce::File file)
{
    for (int i = 0; i < kLongestLinkChain; ++i)
    {
        if (! file.isSymbolicLink())
            return file;
        file = file.getLinkedTarget();
    }
    return {};
}

enum class Content
{
    readable, // a regular file JUCE reads as settings
    readOnly, // as readable, but the plug-in may not write it
    unreadable, // a regular file JUCE cannot read (or may not open): set aside
    absent,
    notAFile // anything but a regular file, or a path that cannot be examined: left alone
};

// Opens nothing but a regular file, and that without waiting: a FIFO put there after the check does not block.
Content examine (const juce::File& file)
{
    const auto path = file.getFullPathName();
    struct stat info
    {
    };

    if (::stat (path.toRawUTF8(), &info) != 0)
        return errno == ENOENT ? Content::absent : Content::notAFile;

    if (! S_ISREG (info.st_mode))
        return Content::notAFile;

    if (info.st_size > kLargestSettingsFile)
        return Content::unreadable;

    const int descriptor = ::open (path.toRawUTF8(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0)
        return errno == EACCES || errno == EPERM ? Content::unreadable : Content::notAFile;

    juce::MemoryBlock bytes;
    bool regular = ::fstat (descriptor, &info) == 0 && S_ISREG (info.st_mode);
    if (regular)
    {
        char chunk[4096];
        for (;;)
        {
            const auto got = ::read (descriptor, chunk, sizeof (chunk));
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0 || (juce::int64) (bytes.getSize() + (size_t) got) > kLargestSettingsFile)
            {
                regular = got == 0;
                break;
            }
            bytes.append (chunk, (size_t) got);
        }
    }
    ::close (descriptor);

    if (! regular)
        return Content::unreadable;

    const auto* text = static_cast<const char*> (bytes.getData());
    if (! isUtf8 (text, bytes.getSize()))
        return Content::unreadable;

    // An empty file holds no settings and loses nothing when written.
    if (bytes.getSize() > 0)
    {
        const auto xml = parseCheckedXml (juce::String::fromUTF8 (text, (int) bytes.getSize()), kDeepestSettingsNesting);
        if (xml == nullptr || ! xml->hasTagName (kPropertiesTag))
            return Content::unreadable;
    }

    return ::access (path.toRawUTF8(), W_OK) == 0 ? Content::readable : Content::readOnly;
}

// Moves the file to a free name next to it; an earlier file set aside is never replaced. False when it stays.
bool setAside (const juce::File& file)
{
    for (int i = 1; i <= kMostSetAsideNames; ++i)
    {
        const auto name = file.getFileName() + ".unreadable" + (i == 1 ? juce::String() : "-" + juce::String (i));
        const auto destination = file.getSiblingFile (name);
        struct stat info
        {
        };
        if (::lstat (destination.getFullPathName().toRawUTF8(), &info) == 0)
            continue;
        // link() fails rather than replace a file that appeared meanwhile; where the file system has no links,
        // the file is renamed to the name just found free.
        const auto from = file.getFullPathName(), to = destination.getFullPathName();
        if (::link (from.toRawUTF8(), to.toRawUTF8()) == 0)
            return ::unlink (from.toRawUTF8()) == 0;
        if (errno == EEXIST)
            continue;
        return ::rename (from.toRawUTF8(), to.toRawUTF8()) == 0;
    }
    return false;
}

// Settings that start empty and are never written: no file is opened or replaced.
void keepAway (juce::PropertiesFile::Options& options)
{
    options.folderName = kNowhere;
    options.doNotSave = true;
}

// Points the options at `file` (where a link at the settings path leads). False when the options cannot name it.
bool pointAt (juce::PropertiesFile::Options& options, const juce::File& file)
{
    options.folderName = file.getParentDirectory().getFullPathName();
    options.applicationName = file.getFileNameWithoutExtension();
    options.filenameSuffix = file.getFileExtension();
    return options.getDefaultFile() == file;
}
} // namespace

juce::PropertiesFile::Options makeSettingsFileOptions (const juce::String& productName)
{
    juce::PropertiesFile::Options options;
    options.applicationName = juce::File::createLegalFileName (productName);
    options.filenameSuffix = "settings";
#if JUCE_LINUX || JUCE_BSD
    // JUCE would put the folder straight into the home folder; configuration belongs under ~/.config.
    options.folderName = ".config/Corvane";
#else
    options.folderName = "Corvane";
#endif
    options.osxLibrarySubFolder = "Application Support";
    options.millisecondsBeforeSaving = kSaveDelayMs;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    options.commonToAllUsers = false;
    options.ignoreCaseOfKeyNames = false;
    options.doNotSave = false;
    return options;
}

juce::PropertiesFile::Options makeCheckedSettingsFileOptions (const juce::String& productName)
{
    auto options = makeSettingsFileOptions (productName);
    const auto path = options.getDefaultFile();
    const auto file = followLinks (path);

    if (file == juce::File() || (file != path && ! pointAt (options, file)))
    {
        keepAway (options);
        return options;
    }

    switch (examine (file))
    {
        case Content::readable:
        case Content::absent: break;
        case Content::readOnly: options.doNotSave = true; break;
        case Content::unreadable:
            if (! setAside (file))
                keepAway (options);
            break;
        case Content::notAFile: keepAway (options); break;
    }

    return options;
}

std::unique_ptr<juce::ApplicationProperties> makeSettingsFile (const juce::String& productName)
{
    auto settings = std::make_unique<juce::ApplicationProperties>();
    settings->setStorageParameters (makeCheckedSettingsFileOptions (productName));
    return settings;
}
