/*
 * Decides whether a name found relative to one folder still lands inside a root folder.
 * resolveConfined first refuses a name by its text alone, then compares canonical paths, so that a
 * link inside the root that points elsewhere is caught as well. Whatever cannot be resolved counts
 * as outside.
 */
#include "ui/pages/PathConfinement.h"

#include "platform/Utf8Text.h"

#include <climits>
#include <cstdlib>

namespace
{
// The canonical path of `file`: its deepest existing ancestor resolved with realpath, the rest appended.
std::optional<juce::String> canonicalPath (const juce::File& file)
{
    auto existing = file;
    juce::StringArray rest;

    // realpath needs an existing path, so missing steps are set aside: with only /data present,
    // /data/new/a.png leaves "new" and "a.png" in `rest`, in that order.
    while (! existing.exists())
    {
        const auto parent = existing.getParentDirectory();

        if (parent == existing)
            return std::nullopt;

        rest.insert (0, existing.getFileName());
        existing = parent;
    }

    char resolved[PATH_MAX] = {};

    if (realpath (existing.getFullPathName().toRawUTF8(), resolved) == nullptr)
        return std::nullopt;

    auto path = textFromUtf8 (resolved, sizeof (resolved));

    for (const auto& part : rest)
        path = path.trimCharactersAtEnd ("/") + "/" + part;

    return path;
}

} // namespace

bool isEscapingName (const juce::String& name)
{
    if (juce::File::isAbsolutePath (name) || name.startsWithChar ('~') || name.startsWithChar ('/'))
        return true;

    // Whole steps are compared, so "a..b" passes while "a/../b" is refused even though it would
    // stay inside.
    juce::StringArray parts;
    parts.addTokens (name, "/\\", "");
    return parts.contains ("..");
}

bool isInsideFolder (const juce::File& root, const juce::File& file)
{
    const auto rootPath = canonicalPath (root);
    const auto filePath = canonicalPath (file);

    if (! rootPath || ! filePath)
        return false;

    // The closing slash keeps /data/pages2 from passing as a child of /data/pages.
    const auto prefix = rootPath->trimCharactersAtEnd ("/") + "/";
    return *filePath == *rootPath || filePath->startsWith (prefix);
}

std::optional<juce::File> resolveConfined (const juce::File& root, const juce::File& base, const juce::String& name)
{
    if (name.isEmpty() || isEscapingName (name) || root == juce::File() || base == juce::File())
        return std::nullopt;

    const auto file = base.getChildFile (name);

    if (! isInsideFolder (root, file))
        return std::nullopt;

    return file;
}
