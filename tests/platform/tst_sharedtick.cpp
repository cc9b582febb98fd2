#include "platform/SharedTick.h"

#include <QtTest>
#include <functional>
#include <memory>
#include <vector>

namespace {

// A driver the test fires by hand; it remembers how many it made.
struct HandDriver
{
    std::function<void()> tick;
    QPointer<QObject> handle;
    int made = 0;

    SharedTick::Driver driver()
    {
        return [this](std::function<void()> f) {
            tick = std::move(f);
            auto object = std::make_unique<QObject>();
            handle = object.get();
            ++made;
            return object;
        };
    }
    bool running() const { return !handle.isNull(); }
};

struct Counter : SharedTick::Member
{
    int ticks = 0;
    std::function<void(Counter *)> onTick;
    void tick() override
    {
        ++ticks;
        if (onTick)
            onTick(this);
    }
    ~Counter() override = default;
};

} // namespace

class TestSharedTick : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void runsOnlyWhileAnyoneIsAMember();
    void membersChangingDuringATick();
    void aStaleDriversTickIsIgnored();
    void manyMembersJoinAndLeaveInAnyOrder();
    void aLongListTicksInSlices();
};

void TestSharedTick::runsOnlyWhileAnyoneIsAMember()
{
    HandDriver hand;
    SharedTick shared(hand.driver());
    QVERIFY(!hand.running());

    Counter a, b;
    shared.join(&a);
    shared.join(&b);
    shared.join(&a);
    QCOMPARE(hand.made, 1);
    QCOMPARE(shared.count(), 2);
    QSignalSpy ticked(&shared, &SharedTick::ticked);
    hand.tick();
    QCOMPARE(a.ticks, 1);
    QCOMPARE(b.ticks, 1);
    QCOMPARE(ticked.size(), 1);

    shared.leave(&a);
    hand.tick();
    QCOMPARE(a.ticks, 1);
    QCOMPARE(b.ticks, 2);
    shared.leave(&b);
    QVERIFY(!hand.running());
    QCOMPARE(shared.count(), 0);
}

void TestSharedTick::membersChangingDuringATick()
{
    HandDriver hand;
    SharedTick shared(hand.driver());
    auto first = std::make_unique<Counter>();
    auto doomed = std::make_unique<Counter>();
    Counter joiner, quitter;

    // The first member deletes a later one, brings in a new one and makes
    // another leave; the quitter then leaves by itself.
    first->onTick = [&](Counter *) {
        doomed.reset();
        shared.join(&joiner);
    };
    quitter.onTick = [&](Counter *self) { shared.leave(self); };
    shared.join(first.get());
    shared.join(doomed.get());
    shared.join(&quitter);

    hand.tick();
    QVERIFY(!doomed);
    QCOMPARE(first->ticks, 1);
    QCOMPARE(quitter.ticks, 1);
    // Joined during the tick: waits for the next one.
    QCOMPARE(joiner.ticks, 0);
    QCOMPARE(shared.count(), 2);

    first->onTick = nullptr;
    hand.tick();
    QCOMPARE(first->ticks, 2);
    QCOMPARE(joiner.ticks, 1);
    QCOMPARE(quitter.ticks, 1);

    // Deleting a member takes it out.
    first.reset();
    QCOMPARE(shared.count(), 1);
}

void TestSharedTick::aStaleDriversTickIsIgnored()
{
    HandDriver hand;
    SharedTick shared(hand.driver());
    Counter a;
    // The last member leaves inside the tick and joins again: the old driver
    // goes once the tick is over, the new one ticks alone.
    a.onTick = [&](Counter *self) {
        shared.leave(self);
        shared.join(self);
    };
    shared.join(&a);
    const std::function<void()> old = hand.tick;
    old();
    QCOMPARE(a.ticks, 1);
    QCOMPARE(hand.made, 2);
    a.onTick = nullptr;
    old();
    QCOMPARE(a.ticks, 1);
    hand.tick();
    QCOMPARE(a.ticks, 2);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestSharedTick::manyMembersJoinAndLeaveInAnyOrder()
{
    HandDriver hand;
    SharedTick shared(hand.driver());
    std::vector<Counter> members(1000);
    for (Counter &m : members)
        shared.join(&m);
    // Every other one leaves, from the back; holes are swept up.
    for (int i = int(members.size()) - 1; i >= 0; i -= 2)
        shared.leave(&members[size_t(i)]);
    hand.tick();
    for (size_t i = 0; i < members.size(); ++i)
        QCOMPARE(members[i].ticks, i % 2 ? 0 : 1);
    for (size_t i = 0; i < members.size(); i += 2)
        shared.leave(&members[i]);
    QVERIFY(!hand.running());
    QCOMPARE(shared.count(), 0);
}

void TestSharedTick::aLongListTicksInSlices()
{
    HandDriver hand;
    SharedTick shared(hand.driver());
    std::vector<Counter> members(20000);
    for (Counter &m : members)
        shared.join(&m);
    QSignalSpy ticked(&shared, &SharedTick::ticked);

    // The first slice at once, the rest once the event loop has run.
    hand.tick();
    QCOMPARE(members.front().ticks, 1);
    QCOMPARE(members.back().ticks, 0);
    QVERIFY(ticked.isEmpty());
    // A tick while the pass is under way adds nothing to it.
    hand.tick();
    QVERIFY(ticked.wait());
    for (const Counter &m : members)
        QCOMPARE(m.ticks, 1);
    QCOMPARE(ticked.size(), 1);

    // Members gone in the middle of a pass are passed over.
    hand.tick();
    for (size_t i = members.size() / 2; i < members.size(); ++i)
        shared.leave(&members[i]);
    QVERIFY(ticked.wait());
    QCOMPARE(members.front().ticks, 2);
    QCOMPARE(members.back().ticks, 1);
    QCOMPARE(shared.count(), int(members.size() / 2));
}

QTEST_GUILESS_MAIN(TestSharedTick)
#include "tst_sharedtick.moc"
