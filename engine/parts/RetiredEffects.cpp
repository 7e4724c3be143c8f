/*
 * Keeps replaced effects alive until the block clock has passed the ticket drawn at handover:
 * retire pushes onto a shared lock-free stack, and dispose moves that stack to a private list and
 * deletes from there.
 */
#include "engine/parts/RetiredEffects.h"

#include "dsp/effects/MorFX.h"

#include <utility>

RetiredEffects::~RetiredEffects()
{
    Node* lists[] = { incoming.exchange (nullptr, std::memory_order_acquire), waiting };
    for (Node* node : lists)
        while (node != nullptr)
            delete std::exchange (node, node->next);
}

void RetiredEffects::retire (std::unique_ptr<MorFX> effect)
{
    if (effect == nullptr)
        return;
    auto* node = new Node { nullptr, clock.ticket(), std::move (effect) };
    node->next = incoming.load (std::memory_order_relaxed);
    // A failed exchange writes the current head into node->next, so the loop needs no body. The
    // release order publishes the node's contents to the acquiring exchange.
    while (! incoming.compare_exchange_weak (node->next, node, std::memory_order_release, std::memory_order_relaxed))
    {
    }
}

int RetiredEffects::dispose()
{
    for (Node* node = incoming.exchange (nullptr, std::memory_order_acquire); node != nullptr;)
    {
        Node* next = node->next;
        node->next = waiting;
        waiting = node;
        node = next;
    }
    int left = 0;
    for (Node** link = &waiting; *link != nullptr;)
    {
        Node* node = *link;
        if (clock.passed (node->ticket))
        {
            *link = node->next;
            delete node;
        }
        else
        {
            ++left;
            link = &node->next;
        }
    }
    return left;
}
