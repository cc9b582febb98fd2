/*
 * Members sit in a vector at the slot each one records, so joining appends and leaving writes a
 * null hole; the driver runs only while the group has members. Each driver tick starts a pass over
 * the members present then, kSlice at a time with the event loop running between slices. A
 * generation number makes calls from a dropped driver return at once.
 */
#include "platform/SharedTick.h"

#include <QPointer>
#include <QTimer>
#include <algorithm>

SharedTick::Member::~Member()
{
    if (m_tick)
        m_tick->leave(this);
}

SharedTick::SharedTick(Driver driver, QObject *parent)
    : QObject(parent)
    , m_driver(std::move(driver))
{
}

SharedTick::~SharedTick()
{
    // Clears each member's back-pointer so that a member destroyed later does not call leave on
    // this object.
    for (Member *member : m_members) {
        if (member)
            member->m_tick = nullptr;
    }
}

void SharedTick::join(Member *member)
{
    if (member->m_tick == this)
        return;
    if (member->m_tick)
        member->m_tick->leave(member);
    member->m_tick = this;
    member->m_slot = m_members.size();
    m_members.push_back(member);
    // The generation captured for the new driver's ticks is the one stopDriver later bumps to
    // silence them.
    if (++m_count == 1 && !m_running) {
        const quint64 generation = ++m_generation;
        m_running = m_driver([this, generation] { runTick(generation); });
    }
}

void SharedTick::leave(Member *member)
{
    if (member->m_tick != this)
        return;
    m_members[member->m_slot] = nullptr;
    member->m_tick = nullptr;
    ++m_holes;
    if (--m_count == 0) {
        stopDriver();
        if (!m_inTick)
            reset();
    } else if (!m_inTick && m_passEnd == 0 && m_holes > m_members.size() / 2) {
        // Only between passes, because moving slots during a pass would make the cursor skip or
        // repeat members.
        compact();
    }
}

void SharedTick::stopDriver()
{
    // Queued ticks and slices of the old generation now return at once; inside a tick the handle
    // may own the callback still on the stack, so it is deleted later.
    ++m_generation;
    // A driver dropped from inside its own tick goes once the tick is over.
    if (m_inTick && m_running)
        m_running.release()->deleteLater();
    m_running.reset();
}

void SharedTick::reset()
{
    m_members.clear();
    m_holes = 0;
    m_passEnd = 0;
    m_cursor = 0;
}

void SharedTick::runTick(quint64 generation)
{
    // A pass still under way on a slow machine stands for this tick.
    if (generation != m_generation || m_inTick || m_passEnd != 0)
        return;
    // Members that join during the pass wait for the next one.
    m_passEnd = m_members.size();
    m_cursor = 0;
    runSlice(generation);
}

void SharedTick::runSlice(quint64 generation)
{
    if (generation != m_generation || m_inTick || m_passEnd == 0)
        return;
    // A member's tick may delete this SharedTick; the loop then stops without touching any field.
    QPointer<SharedTick> alive(this);
    m_inTick = true;
    // With 10000 members the slices cover 0-4096, 4096-8192 and 8192-10000.
    const size_t stop = std::min(m_passEnd, m_cursor + kSlice);
    while (m_cursor < stop) {
        if (Member *member = m_members[m_cursor++]) {
            member->tick();
            if (!alive)
                return;
        }
    }
    m_inTick = false;
    if (m_count == 0) {
        reset();
    } else if (m_cursor < m_passEnd) {
        // The rest after the events that waited meanwhile.
        QTimer::singleShot(0, this, [this, next = m_generation] { runSlice(next); });
        return;
    } else {
        m_passEnd = 0;
        m_cursor = 0;
        if (m_holes > m_members.size() / 2)
            compact();
    }
    Q_EMIT ticked();
}

void SharedTick::compact()
{
    size_t kept = 0;
    for (Member *member : m_members) {
        if (!member)
            continue;
        member->m_slot = kept;
        m_members[kept++] = member;
    }
    m_members.resize(kept);
    m_holes = 0;
}
