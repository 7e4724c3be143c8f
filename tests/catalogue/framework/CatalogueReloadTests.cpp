/*
 * Opens the catalogue module twice in turn and compares the two digests.
 */
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <string>

// The catalogue loads, is read and unloads with its module; a second load gives the same answers.
namespace
{
using Digest = void (*) (void (*) (const char*, void*), void*);

std::string loadReadAndUnload()
{
    void* module = dlopen (VANTOR_CATALOGUE_MODULE, RTLD_NOW | RTLD_LOCAL);
    EXPECT_NE (module, nullptr) << dlerror();
    if (module == nullptr)
        return {};

    std::string text;
    auto digest = reinterpret_cast<Digest> (dlsym (module, "vantorCatalogueDigest"));
    EXPECT_NE (digest, nullptr);
    // The callback copies the text into a string on this side, which must happen before dlclose.
    if (digest != nullptr)
        digest ([] (const char* t, void* out) { *static_cast<std::string*> (out) = t; }, &text);

    EXPECT_EQ (dlclose (module), 0);
    return text;
}

TEST (CatalogueReload, SecondLoadGivesTheSameAnswers)
{
    const std::string first = loadReadAndUnload();
    const std::string second = loadReadAndUnload();
    // A failed load returns an empty string, and two empty strings would be equal, so the size is
    // checked first.
    EXPECT_GT (first.size(), 100000u);
    EXPECT_NE (first.find ("121 T4EnvelopeTime"), std::string::npos);
    EXPECT_EQ (first, second);
}
} // namespace
