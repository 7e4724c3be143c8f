#pragma once

namespace Detail
{
// Two-word intrusive link. `pprev` holds the address of the word that points to this link (the previous
// link's `next`, or a list head); `next` is the following link (null at the end of a head-pointer list, the
// sentinel at the end of a sentinel list). A link in no list points to itself, so unlinking it is harmless.
// `Tag` lets one class carry several independent links.
template <typename Tag>
struct Link
{
    Link** pprev;
    Link* next;

    Link() noexcept { selfLink(); }
    Link (const Link&) = delete;
    Link& operator= (const Link&) = delete;

    bool isLinked() const noexcept { return pprev != &next; }

    void unlink() noexcept
    {
        *pprev = next;
        if (next != nullptr)
            next->pprev = pprev;
        selfLink();
    }

    // Inserts this link at `position` (the address of a list head or of another link's `next`).
    void insertAt (Link** position) noexcept
    {
        pprev = position;
        next = *position;
        if (next != nullptr)
            next->pprev = &next;
        *position = this;
    }

private:
    // `next` holds the address of this link's own `pprev`, which is the link itself.
    void selfLink() noexcept
    {
        pprev = &next;
        next = this;
    }
};

// A list closed by a sentinel shaped like a link: iteration runs from first() by `next` until end().
template <typename Tag>
class LinkList
{
public:
    LinkList() = default;
    LinkList (const LinkList&) = delete;
    LinkList& operator= (const LinkList&) = delete;

    bool empty() const noexcept { return sentinel.pprev == &sentinel.next; }
    Link<Tag>* first() const noexcept { return sentinel.next; }
    const Link<Tag>* end() const noexcept { return &sentinel; }

    Link<Tag>** tail() noexcept { return sentinel.pprev; }
    Link<Tag>** front() noexcept { return &sentinel.next; }

private:
    Link<Tag> sentinel;
};
} // namespace Detail
