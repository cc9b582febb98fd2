/*
 * Shows an action sheet as a child covering its host or the key window: a dimmed backdrop with a
 * panel of rows and a cancel row that slides up from the bottom. A row tap, the cancel row, a tap
 * outside the panel or Escape all end in clickRow or cancel, which use m_done to let only the
 * first answer through, hide the sheet, leave a LeavingSheet snapshot sliding down, emit the
 * signal and then delete the sheet if it still exists. close and closeEvent end it without a
 * signal. An event filter on the host keeps the sheet sized to the host when the host is resized.
 */
#include "platform/ActionSheet.h"

#include "platform/AppWindow.h"
#include "platform/TapGuard.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QVariantAnimation>
#include <QVBoxLayout>

namespace {
constexpr int kRowHeight = 50;
constexpr int kCancelGap = 6;
constexpr int kSlideMs = 200;

// The dimming's alpha out of 255, used by the sheet and by its leaving picture.
constexpr int kDimAlpha = 102;

// What an answered sheet leaves behind: its picture sliding down out of the
// window while the dimming fades, as the sheet came. It takes every press
// meanwhile (the window swallows them too), so a tap during the slide does
// nothing.
class LeavingSheet : public QWidget
{
public:
    // panelAt is where the panel stood when the sheet hid; the picture starts there.
    LeavingSheet(QWidget *parent, const QRect &area, const QPixmap &panel, QPoint panelAt)
        : QWidget(parent)
        , m_panel(panel)
        , m_x(panelAt.x())
    {
        setObjectName(QStringLiteral("actionSheetLeaving"));
        setAttribute(Qt::WA_NoSystemBackground);
        setGeometry(area);
        // The picture's top is kept as a property that each animation step moves.
        setProperty("panelTop", panelAt.y());
        auto *slide = new QVariantAnimation(this);
        slide->setDuration(kSlideMs);
        slide->setStartValue(0.0);
        slide->setEndValue(1.0);
        slide->setEasingCurve(QEasingCurve::InCubic);
        const int from = panelAt.y();
        const int to = area.height();
        // Eased progress from 0 to 1. Example: from 400 to a 667-high area, progress 0.5 puts the
        // top at 400 + qRound(133.5) = 534.
        connect(slide, &QVariantAnimation::valueChanged, this, [this, from, to](const QVariant &value) {
            m_done = value.toReal();
            setProperty("panelTop", from + qRound((to - from) * m_done));
            update();
        });
        // It deletes itself once it has left the window.
        connect(slide, &QVariantAnimation::finished, this, &QObject::deleteLater);
        show();
        raise();
        slide->start();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        // The dimming fades from 102 to 0 as the picture slides away.
        p.fillRect(rect(), QColor(0, 0, 0, qRound(kDimAlpha * (1 - m_done))));
        p.drawPixmap(m_x, property("panelTop").toInt(), m_panel);
    }
    // Swallowed so a press meant for the gone sheet does not reach the page beneath.
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent *event) override { event->accept(); }
    void mouseDoubleClickEvent(QMouseEvent *event) override { event->accept(); }

private:
    QPixmap m_panel;
    int m_x = 0;
    qreal m_done = 0;
};

// A separator is drawn only when something sits directly above the row inside the panel.
QPushButton *makeRow(const QString &title, QWidget *parent, bool separatorAbove)
{
    auto *row = new QPushButton(title, parent);
    row->setFixedHeight(kRowHeight);
    row->setCursor(Qt::PointingHandCursor);
    row->setStyleSheet(QStringLiteral("QPushButton { border: none; %1 background: white; color: #333333;"
                                      " font-size: 17px; }"
                                      " QPushButton:pressed { background: #e5e5e5; }")
                           .arg(separatorAbove ? QStringLiteral("border-top: 1px solid #e5e5e5;") : QString()));
    return row;
}
} // namespace

// Covers its parent exactly; the fixed size applies only when there is neither a host nor a key
// window.
ActionSheet::ActionSheet(const QStringList &rows, QWidget *host, QWidget *header)
    : QWidget(host ? host : AppWindow::keyWindow())
    , m_rows(rows)
{
    setObjectName(QStringLiteral("actionSheet"));
    setFocusPolicy(Qt::StrongFocus);
    if (QWidget *p = parentWidget()) {
        setGeometry(p->rect());
        // Watched for resizes in eventFilter.
        p->installEventFilter(this);
    } else {
        resize(375, 667);
    }

    m_panel = new QWidget(this);
    m_panel->setObjectName(QStringLiteral("actionSheetPanel"));
    m_panel->setAttribute(Qt::WA_StyledBackground);
    m_panel->setStyleSheet(QStringLiteral("#actionSheetPanel { background: #efeff4; }"));
    auto *layout = new QVBoxLayout(m_panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The header is reparented into the panel and given a white background, so it matches the
    // rows.
    if (header) {
        header->setParent(m_panel);
        header->setAutoFillBackground(true);
        QPalette pal = header->palette();
        pal.setColor(QPalette::Window, Qt::white);
        header->setPalette(pal);
        layout->addWidget(header);
    }
    for (int i = 0; i < rows.size(); ++i) {
        // Example: without a header the first row has no top line and every later row has one;
        // with a header all rows have one.
        QPushButton *row = makeRow(rows.at(i), m_panel, header || i > 0);
        row->setObjectName(QStringLiteral("actionSheetRow%1").arg(i));
        // i is captured by value, so each button reports its own index.
        connect(row, &QPushButton::clicked, this, [this, i] { clickRow(i); });
        layout->addWidget(row);
        m_buttons << row;
    }
    // The gap shows the panel's own background and so separates the cancel row, which therefore
    // gets no line.
    layout->addSpacing(kCancelGap);
    m_cancel = makeRow(QStringLiteral("取消"), m_panel, false);
    m_cancel->setObjectName(QStringLiteral("actionSheetCancel"));
    connect(m_cancel, &QPushButton::clicked, this, &ActionSheet::cancel);
    layout->addWidget(m_cancel);

    // Only a sheet with a parent is marked as a blocking overlay.
    if (parentWidget())
        AppWindow::markBlockingOverlay(this);
    // Placed below the bottom edge before being shown, so it first appears already sliding.
    placePanel(true);
    show();
    raise();
}

QPushButton *ActionSheet::rowButton(int index) const
{
    // Null for any index outside the rows.
    return index >= 0 && index < m_buttons.size() ? m_buttons.at(index) : nullptr;
}

void ActionSheet::clickRow(int index)
{
    // After the first answer every later tap or cancel returns here; an index past the rows is
    // ignored too.
    if (m_done || index < 0 || index >= m_rows.size())
        return;
    // Gone before the answer: what the row opens comes up on a clear window.
    m_done = true;
    // Hidden before the signal, so whatever the slot opens comes up without the sheet on top.
    leave();
    // A slot may delete the sheet; the guard keeps deleteLater off a dead object.
    QPointer<ActionSheet> self(this);
    Q_EMIT rowClicked(index);
    if (self)
        deleteLater();
}

void ActionSheet::cancel()
{
    if (m_done)
        return;
    // The same order as clickRow: mark done, hide, emit, then delete if still alive.
    m_done = true;
    leave();
    QPointer<ActionSheet> self(this);
    Q_EMIT cancelled();
    if (self)
        deleteLater();
}

void ActionSheet::leave()
{
    // Taps while it slides away, and for a moment after, reach nothing.
    TapGuard::absorbTransition(kSlideMs + TapGuard::kTransitionMs);
    // With no host, or a sheet already hidden, no leaving picture is made.
    if (QWidget *host = parentWidget(); host && isVisible())
        new LeavingSheet(host, geometry(), m_panel->grab(), m_panel->pos());
    hide();
}

void ActionSheet::close()
{
    // Marked done so a later tap or Escape cannot emit anything; no signal is sent here.
    m_done = true;
    finish();
}

void ActionSheet::finish()
{
    hide();
    deleteLater();
}

QList<ActionSheet *> ActionSheet::visibleSheets(QWidget *window)
{
    QWidget *w = window ? window : AppWindow::keyWindow();
    QList<ActionSheet *> sheets;
    if (!w)
        return sheets;
    // Only direct children of the window count; sheets already answered or hidden are left out.
    for (ActionSheet *s : w->findChildren<ActionSheet *>(QString(), Qt::FindDirectChildrenOnly))
        if (!s->m_done && s->isVisible())
            sheets << s;
    return sheets;
}

void ActionSheet::placePanel(bool animated)
{
    const int width = rect().width();
    // The panel's height for this width is preferred when it gives one above zero; otherwise its
    // size hint is used.
    const int wanted = m_panel->hasHeightForWidth() ? m_panel->heightForWidth(width) : -1;
    // Never taller than the sheet itself.
    const int height = std::min(wanted > 0 ? wanted : m_panel->sizeHint().height(), rect().height());
    // Example: in a 667-high sheet a panel wanting 300 ends at y 367.
    const QRect target(0, rect().height() - height, width, height);
    // Stops a slide still running so a resize during it does not leave two animations moving the
    // panel.
    if (m_slide)
        m_slide->stop();
    if (!animated) {
        m_panel->setGeometry(target);
        return;
    }
    // Slides up from the bottom edge, as the phone's sheets do.
    m_panel->setGeometry(target.translated(0, height));
    auto *slide = new QPropertyAnimation(m_panel, "pos", this);
    slide->setDuration(kSlideMs);
    slide->setStartValue(m_panel->pos());
    slide->setEndValue(target.topLeft());
    slide->setEasingCurve(QEasingCurve::OutCubic);
    m_slide = slide;
    // The animation deletes itself when it stops, and m_slide then reads as null.
    slide->start(QAbstractAnimation::DeleteWhenStopped);
}

void ActionSheet::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(0, 0, 0, kDimAlpha));
}

void ActionSheet::mousePressEvent(QMouseEvent *event)
{
    // Only remembered here; the cancel is decided on release.
    m_pressOutside = !m_panel->geometry().contains(event->position().toPoint());
    event->accept();
}

void ActionSheet::mouseReleaseEvent(QMouseEvent *event)
{
    // Pressed and let go on the dimmed part: a tap outside the sheet.
    const bool outside = m_pressOutside && !m_panel->geometry().contains(event->position().toPoint());
    m_pressOutside = false;
    event->accept();
    if (outside)
        cancel();
}

void ActionSheet::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The second click of a double click that opened the sheet: no tap.
    m_pressOutside = false;
    event->accept();
}

void ActionSheet::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        cancel();
    else
        QWidget::keyPressEvent(event);
}

void ActionSheet::closeEvent(QCloseEvent *event)
{
    // Closed as a plain widget (by whoever holds it): no answer.
    m_done = true;
    event->accept();
    deleteLater();
}

bool ActionSheet::eventFilter(QObject *watched, QEvent *event)
{
    // After a host resize the panel is put back in place at once, without sliding.
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
        placePanel(false);
    }
    return false;
}
