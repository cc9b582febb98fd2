#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <vector>

// One repeating tick shared by any number of members (a list's countdowns):
// a member joins and leaves at the same small cost however many there are,
// and only one timer runs, and only while someone is a member. A tick of a
// long list is handed out in slices, with the event loop running between
// them, so it never holds up a frame.
//
// The timer comes from a driver: given the tick, it answers a handle that
// repeats it until dropped (a QTimer, or a clock a test moves by hand).
class SharedTick : public QObject
{
    Q_OBJECT
public:
    using Driver = std::function<std::unique_ptr<QObject>(std::function<void()> tick)>;

    class Member
    {
    public:
        Member() = default;
        Member(const Member &) = delete;
        Member &operator=(const Member &) = delete;
        bool isTicking() const { return m_tick; }

    protected:
        void leaveTick()
        {
            if (m_tick)
                m_tick->leave(this);
        }
        // Leaves the tick it belongs to.
        virtual ~Member();
        // Called once a tick while a member; may join or leave any member,
        // itself included, or delete members.
        virtual void tick() = 0;

    private:
        friend class SharedTick;
        SharedTick *m_tick = nullptr;
        size_t m_slot = 0;
    };

    explicit SharedTick(Driver driver, QObject *parent = nullptr);
    ~SharedTick() override;

    // Makes member tick here (leaving any other tick); nothing when it
    // already does. Its first tick comes with the next tick of the group.
    void join(Member *member);
    // Nothing when member does not tick here.
    void leave(Member *member);
    int count() const { return m_count; }

Q_SIGNALS:
    // After every member has had the tick: one repaint for a whole list.
    void ticked();

private:
    void runTick(quint64 generation);
    void runSlice(quint64 generation);
    void compact();
    void reset();

    static constexpr size_t kSlice = 4096;
    void stopDriver();

    Driver m_driver;
    std::unique_ptr<QObject> m_running;
    // Tells a stale driver's late tick from the current one's.
    quint64 m_generation = 0;
    // Left members leave holes that are swept up when no tick runs.
    std::vector<Member *> m_members;
    size_t m_holes = 0;
    // The pass under way: members before m_passEnd not yet ticked from
    // m_cursor on; m_passEnd 0 when none is.
    size_t m_passEnd = 0;
    size_t m_cursor = 0;
    int m_count = 0;
    bool m_inTick = false;
};
