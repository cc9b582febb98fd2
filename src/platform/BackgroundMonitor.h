#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

// Tells when the app has gone to the background: its window minimised, or
// the app hidden or no longer active in the desktop session. Fires once per
// stay in the background; becoming active again ends the stay.
class BackgroundMonitor : public QObject
{
    Q_OBJECT
public:
    explicit BackgroundMonitor(QObject *parent = nullptr);

    // Also watches this window for being minimised.
    void watch(QWidget *window);
    bool isInBackground() const { return m_inBackground; }

    // As the desktop sending the app to the background (tests); fires even
    // when already there.
    void trigger();

Q_SIGNALS:
    void didEnterBackground();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void applicationStateChanged(Qt::ApplicationState state);
    void enter();

    QPointer<QWidget> m_window;
    bool m_inBackground = false;
    bool m_wasActive = false;
};
