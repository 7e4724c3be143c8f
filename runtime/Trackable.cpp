/*
 * Ties one owner to many objects through heap-allocated connections, each linked into both the
 * object's tracker list and the owner's list, so that either side's destruction frees it.
 */
#include "runtime/Trackable.h"

MultiTracker::~MultiTracker()
{
    // Deleting a connection unlinks it, which moves head on and ends the loop.
    while (head != nullptr)
        delete static_cast<Connection*> (head);
}

void MultiTracker::track (Trackable& object)
{
    auto* connection = new Connection (*this, object);
    object.addTracker (*connection);
    // Connection has two Link bases; the cast picks the owner's list.
    static_cast<Detail::Link<Connection>*> (connection)->insertAt (&head);
}

void MultiTracker::stopTracking (const Trackable& object)
{
    for (auto* link = head; link != nullptr;)
    {
        auto* connection = static_cast<Connection*> (link);
        // Step on first, since the delete frees this link.
        link = link->next;
        if (&connection->object == &object)
            delete connection;
    }
}

bool MultiTracker::isTracking (const Trackable& object) const noexcept
{
    for (auto* link = head; link != nullptr; link = link->next)
        if (&static_cast<const Connection*> (link)->object == &object)
            return true;
    return false;
}

void MultiTracker::Connection::trackedObjectDestroyed()
{
    // Leave the owner's list before telling it, so that the owner may delete itself in the call.
    auto& tracker = owner;
    // Copied out because the members die with the connection.
    auto& died = object;
    delete this;
    tracker.trackedObjectDestroyed (died);
}
