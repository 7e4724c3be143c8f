/*
 * Checks which names resolveConfined accepts for a base folder inside a root, using real folders
 * and a symbolic link that leads out of the root.
 */
#include "ui/pages/PathConfinement.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

TEST (PathConfinement, NamesStayInsideTheRoot)
{
    vantor::test::TempFolder temp;
    const auto root = temp.file ("skin");
    ASSERT_TRUE (root.getChildFile ("images").createDirectory());
    ASSERT_TRUE (temp.file ("outside").createDirectory());
    ASSERT_TRUE (root.getChildFile ("images/a.png").replaceWithText ("x"));
    ASSERT_TRUE (temp.file ("outside/b.png").replaceWithText ("x"));
    // JUCE creates the link at the argument, so skin/link points to the outside folder.
    ASSERT_TRUE (temp.file ("outside").createSymbolicLink (root.getChildFile ("link"), true));

    const auto base = root.getChildFile ("images");

    // A file need not exist to be accepted, but "../images/a.png" is refused although it leads
    // back into the base folder.
    const std::pair<const char*, bool> cases[] {
        { "a.png", true },
        { "missing.png", true },
        { "sub/new.png", true },
        { "../images/a.png", false },
        { "../../outside/b.png", false },
        { "/etc/passwd", false },
        { "~/x.png", false },
        { "..\\x.png", false },
        { "", false },
    };

    for (const auto& [name, allowed] : cases)
        EXPECT_EQ (resolveConfined (root, base, name).has_value(), allowed) << name;

    // A link inside the skin folder that leads out of it.
    EXPECT_FALSE (resolveConfined (root, root, "link/b.png").has_value());
    EXPECT_EQ (*resolveConfined (root, base, "a.png"), base.getChildFile ("a.png"));
}
