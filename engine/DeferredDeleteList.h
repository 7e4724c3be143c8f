#pragma once

#include "engine/ContentBlock.h"

#include <atomic>
#include <memory>

// Data blocks that the audio thread may still be reading when they are replaced (a block shared with other
// instances is let go of here, and deleted when its last user lets go). (Insert effects take
// their own path: parts hand them to RetiredEffects.) Any thread appends (lock-free); the message thread's 20 Hz tick counts every entry down and
// deletes it at the fifth tick after it was queued. Only that consumer unlinks entries.
class DeferredDeleteList
{
public:
    static constexpr int ticksBeforeDelete = 4;

    DeferredDeleteList() = default;
    ~DeferredDeleteList();

    DeferredDeleteList (const DeferredDeleteList&) = delete;
    DeferredDeleteList& operator= (const DeferredDeleteList&) = delete;

    // Any thread. Takes the reference to the block (null is ignored).
    void push (std::shared_ptr<ContentBlock> data);

    // Message thread: one tick.
    void tick();

    // Message thread: entries still waiting (for tests and diagnostics).
    int pendingCount();

private:
    struct Node
    {
        Node* next = nullptr;
        int countdown = ticksBeforeDelete;
        std::shared_ptr<ContentBlock> data;
    };

    // Moves what producers pushed since the last tick to the end of the consumer's list, in push order.
    void collectIncoming();
    static void deleteNode (Node* node);

    std::atomic<Node*> incoming { nullptr };
    Node* first = nullptr; // consumer's list, oldest first
    Node* last = nullptr;
};
