/*
 * Counts the calling thread's own running calls, which receiverDied must not wait for.
 */
#include "runtime/Notifier.h"

namespace Detail
{
thread_local NotifierCallFrame* NotifierCallFrame::innermost = nullptr;

int NotifierCallFrame::countOnThisThread (const ListenerBase& entry) noexcept
{
    int count = 0;
    // An entry re-entered once has two frames, giving 2.
    for (auto* frame = innermost; frame != nullptr; frame = frame->outer)
        if (frame->entry == &entry)
            ++count;
    return count;
}
} // namespace Detail
