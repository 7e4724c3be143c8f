/*
 * Turns a folder tree of ".mrl" files into a sorted list of entries. scanPresetFolder gets the
 * files from findPresetFiles, fills one entry per file and sorts them; splitPresetName supplies
 * the group and subgroup of factory entries. factoryPresetsOf puts a mutex-guarded cache, shared
 * by the process, in front of that scan. File system errors are skipped rather than reported, so a
 * folder that cannot be read shortens the list.
 */
#include "shell/PresetEntry.h"

#include "platform/Utf8Text.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <map>
#include <mutex>

// Parts are counted from the end: "012-Bass-Deep-Sub" gives first "Bass", second "Deep", last
// "Sub", while "012-Sub" fills only last.
PresetNameParts splitPresetName (const juce::String& name)
{
    juce::StringArray pieces;
    pieces.addTokens (name, "-", {});
    // Doubled dashes collapse, so "012--Sub" counts as two pieces.
    pieces.removeEmptyStrings (false);

    PresetNameParts parts;
    // Without a leading number the dashes belong to the name: "Lo-Fi" stays whole in last.
    if (pieces.isEmpty() || ! pieces[0].containsOnly ("0123456789"))
    {
        parts.last = name;
        return parts;
    }

    const int n = pieces.size();
    parts.last = pieces[n - 1];
    if (n >= 3)
        parts.second = pieces[n - 2];
    if (n >= 4)
        parts.first = pieces[n - 3];
    return parts;
}

namespace
{
// Folders deeper than this below a preset folder are not searched.
constexpr int kMaxPresetFolderDepth = 16;

// The path with every link resolved, used as the identity of a file or folder. Empty when it
// cannot be resolved, for example when a link's target is missing.
std::string realPathOf (const std::filesystem::path& path)
{
    std::error_code error;
    auto canonical = std::filesystem::canonical (path, error);
    return error ? std::string() : canonical.string();
}

// The preset files below a folder, each real file once: links are followed, but a folder or file
// reached before (through a link loop or a second link to it) is not visited again.
std::vector<juce::File> findPresetFiles (const juce::File& root)
{
    std::vector<juce::File> found;
    std::set<std::string> seenFolders, seenFiles;

    struct Pending
    {
        std::filesystem::path folder;
        int depth;
    };
    std::vector<Pending> pending { { std::filesystem::path (root.getFullPathName().toStdString()), 0 } };
    // The root counts as seen from the start, so a link back to it is not entered.
    seenFolders.insert (realPathOf (pending.front().folder));

    while (! pending.empty())
    {
        const auto [folder, depth] = pending.back();
        pending.pop_back();

        // Real entries before links, each in name order, so that a file is listed where it lives.
        std::vector<std::pair<bool, std::filesystem::path>> entries;
        std::error_code error;
        // An error ends the listing of this folder only; the entries read until then are still
        // used.
        for (std::filesystem::directory_iterator it (folder, error), end; ! error && it != end; it.increment (error))
        {
            std::error_code linkError;
            entries.emplace_back (it->is_symlink (linkError), it->path());
        }
        std::sort (entries.begin(), entries.end());

        std::vector<std::filesystem::path> children;
        for (auto& entry : entries)
            children.push_back (std::move (entry.second));

        std::vector<std::filesystem::path> subfolders;
        for (const auto& child : children)
        {
            std::error_code statusError;
            const auto status = std::filesystem::status (child, statusError); // follows links
            if (statusError)
                continue;

            const auto real = realPathOf (child);
            if (real.empty())
                continue;

            if (std::filesystem::is_directory (status))
            {
                // The depth is tested first: a folder refused for its depth is not marked as seen
                // and can still be entered by a shorter route.
                if (depth < kMaxPresetFolderDepth && seenFolders.insert (real).second)
                    subfolders.push_back (child);
            }
            else if (std::filesystem::is_regular_file (status))
            {
                // A name that is not UTF-8 is not one a juce::File can open.
                const auto& name = child.native();
                if (! isUtf8 (name.c_str(), name.size()))
                    continue;
                const juce::File file (juce::String::fromUTF8 (name.c_str(), (int) name.size()));
                const auto fileName = file.getFileName();
                // The insertion comes last, so a link with another extension does not use up the
                // real file it points to. The extension must match in case.
                if (! fileName.startsWith ("._") && fileName.endsWith (".mrl") && seenFiles.insert (real).second)
                    found.push_back (file);
            }
        }

        // Depth first, in name order.
        for (auto it = subfolders.rbegin(); it != subfolders.rend(); ++it)
            pending.push_back ({ *it, depth + 1 });
    }
    return found;
}
} // namespace

std::vector<PresetEntry> scanPresetFolder (const juce::File& folder, PresetSource source)
{
    std::vector<PresetEntry> entries;
    if (! folder.isDirectory())
        return entries;

    for (const auto& file : findPresetFiles (folder))
    {
        PresetEntry entry;
        entry.name = file.getFileNameWithoutExtension();
        entry.path = file.getFullPathName();
        if (source == PresetSource::factory)
        {
            // The entry keeps its whole file name, number included, so factory entries sort by
            // their number: "002-..." before "010-...".
            const auto parts = splitPresetName (entry.name);
            entry.group = parts.first;
            entry.subgroup = parts.second;
        }
        else
        {
            entry.subgroup = "User";
        }
        entries.push_back (std::move (entry));
    }

    // Files of the same name in different folders keep the order in which they were found.
    std::stable_sort (entries.begin(), entries.end(),
                      [] (const PresetEntry& a, const PresetEntry& b) { return a.name.compare (b.name) < 0; });
    return entries;
}

std::vector<PresetEntry> factoryPresetsOf (const juce::File& folder)
{
    // Instances may be created on several host threads at once.
    static std::mutex mutex;
    static std::map<juce::String, std::vector<PresetEntry>> cache;

    if (! folder.isDirectory())
        return {};

    const auto key = folder.getFullPathName();
    {
        // The lock is not held during the scan below, so a slow disk does not hold up requests for
        // folders already cached.
        std::lock_guard lock (mutex);
        if (auto it = cache.find (key); it != cache.end())
            return it->second;
    }

    auto entries = scanPresetFolder (folder, PresetSource::factory);

    std::lock_guard lock (mutex);
    // Two threads may have scanned the same folder; the first result stored stays and both return
    // it. The copy is made before the lock is released.
    return cache.try_emplace (key, std::move (entries)).first->second;
}
