#pragma once

#include <QObject>
#include <QPointer>

// A delegate held without owning it: answered only while the object
// behind it lives. A delegate that is not a QObject cannot be watched and
// is never answered.
template<typename T>
class WeakDelegate
{
public:
    void set(T *delegate)
    {
        m_delegate = delegate;
        m_object = dynamic_cast<QObject *>(delegate);
    }
    T *get() const { return m_object ? m_delegate : nullptr; }
    QObject *object() const { return m_object; }

private:
    T *m_delegate = nullptr;
    QPointer<QObject> m_object;
};
