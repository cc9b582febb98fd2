/*
 * Shows short messages over a view, one at a time, through a queue object made as a child of that
 * view and found again by its object name. Toast::show appends to the queue. When no toast is up,
 * the next entry becomes a ToastLabel, is placed and raised, and a single-shot timer ends it. That
 * timer deletes the label, runs the entry's `gone` and then shows the next entry, so the queue
 * drains itself. A resize of the view places the current label again.
 */
#include "platform/Toast.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QQueue>
#include <QTimer>
#include <QWidget>

namespace {
// The dark rounded box is painted here rather than by a style sheet: a
// failure at launch shows a toast, and the first sheet of the app would
// set up the whole style-sheet machinery before the first frame.
class ToastLabel : public QLabel
{
public:
    explicit ToastLabel(const QString &text, QWidget *parent)
        : QLabel(text, parent)
    {
        // These margins are the 2 * 10 that place() adds to the text width when it measures one
        // line.
        setContentsMargins(10, 10, 10, 10);
        QFont f = font();
        f.setPixelSize(14);
        setFont(f);
        QPalette p = palette();
        p.setColor(QPalette::WindowText, Qt::white);
        setPalette(p);
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        {
            QPainter painter(this);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            // Alpha 204 of 255 is 80% opaque.
            painter.setBrush(QColor(0, 0, 0, 204));
            painter.drawRoundedRect(QRectF(rect()), 10, 10);
        }
        QLabel::paintEvent(event);
    }
};

struct Entry
{
    QString text;
    Toast::Position position;
    int duration;
    std::function<void()> gone;
};

// Lives as a child of the view, so nothing outlives the view.
class ToastQueue : public QObject
{
public:
    explicit ToastQueue(QWidget *view)
        : QObject(view)
        , m_view(view)
    {
        setObjectName(QStringLiteral("kvtToastQueue"));
        // A toast asked for before the view's first layout is placed again
        // once the view has its size.
        view->installEventFilter(this);
    }

    // At most one queue per view; with create false, the test queries never attach one.
    static ToastQueue *of(QWidget *view, bool create)
    {
        auto *q = view->findChild<ToastQueue *>(QStringLiteral("kvtToastQueue"), Qt::FindDirectChildrenOnly);
        if (!q && create)
            q = new ToastQueue(view);
        return q;
    }

    void enqueue(Entry entry)
    {
        m_pending.enqueue(std::move(entry));
        // While a label is up, nothing starts here; the timer that ends it calls showNext.
        if (!m_label)
            showNext();
    }

    QString current() const { return m_label ? m_label->text() : QString(); }
    int pending() const { return int(m_pending.size()); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_view && event->type() == QEvent::Resize && m_label)
            place();
        return QObject::eventFilter(watched, event);
    }

private:
    // One line when it fits, wrapped within the view otherwise.
    void place()
    {
        QLabel *label = m_label;
        // The label keeps 20 px clear on each side of the view, and is at least 100 px wide even
        // on a narrow view.
        const int maxWidth = qMax(100, m_view->width() - 40);
        label->ensurePolished();
        // For example, text 200 px wide needs 224 px; in a 300 px view the cap is 260, so the
        // label is 224 wide and stays on one line.
        const int oneLine = label->fontMetrics().horizontalAdvance(label->text()) + 2 * 10 + 4;
        label->setFixedWidth(qMin(oneLine, maxWidth));
        // With word wrap on, heightForWidth gives the wrapped height for the width just fixed.
        label->setFixedHeight(label->heightForWidth(label->width()));
        const int x = (m_view->width() - label->width()) / 2;
        // Bottom toasts sit 60 px above the view's bottom edge.
        const int y = m_position == Toast::Position::Center ? (m_view->height() - label->height()) / 2
                                                             : m_view->height() - label->height() - 60;
        label->move(x, y);
    }

    void showNext()
    {
        if (m_pending.isEmpty())
            return;
        Entry e = m_pending.dequeue();
        auto *label = new ToastLabel(e.text, m_view);
        label->setObjectName(QStringLiteral("toast"));
        // Plain text, so markup in a message is shown as written.
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignCenter);
        // Taps go through the toast to whatever lies under it.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_label = label;
        m_position = e.position;
        place();
        label->show();
        label->raise();
        // The timer has the queue as its context, and the queue dies with the view, so `gone`
        // never runs once the view is gone.
        QTimer::singleShot(e.duration, this, [this, label, gone = std::move(e.gone)] {
            label->deleteLater();
            // The pointer is cleared now, not at deletion, so current() and enqueue already see no
            // toast up.
            m_label = nullptr;
            if (gone)
                gone();
            showNext();
        });
    }

    QWidget *m_view;
    QPointer<QLabel> m_label;
    Toast::Position m_position = Toast::Position::Center;
    QQueue<Entry> m_pending;
};
} // namespace

void Toast::show(QWidget *view, const QString &text, Position position, int durationMs, std::function<void()> gone)
{
    // Without a view the text is dropped and `gone` never runs.
    if (!view)
        return;
    ToastQueue::of(view, true)->enqueue({text, position, durationMs, std::move(gone)});
}

QString Toast::currentText(QWidget *view)
{
    // Querying never creates a queue; a view that never had a toast reads as empty.
    ToastQueue *q = view ? ToastQueue::of(view, false) : nullptr;
    return q ? q->current() : QString();
}

int Toast::pendingCount(QWidget *view)
{
    ToastQueue *q = view ? ToastQueue::of(view, false) : nullptr;
    return q ? q->pending() : 0;
}
