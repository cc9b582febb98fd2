/*
 * Shows an alert as a child covering its host or the key window: a dimmed backdrop with a centred
 * 270-wide box holding an optional title and message, an optional text field, and a row of
 * buttons. A button tap goes to clickButton and Escape goes to cancel; m_done lets only the first
 * answer emit, after which the panel hides and is deleted if still alive, while close ends it
 * without a signal. A resize of the host is followed through the event filter.
 */
#include "platform/AlertPanel.h"

#include "platform/AppWindow.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

AlertPanel::AlertPanel(const QString &title, const QString &message, const QStringList &buttons,
                       const TextField *field, QWidget *host)
    : QWidget(host ? host : AppWindow::keyWindow())
    , m_title(title)
    , m_message(message)
    , m_buttons(buttons)
{
    setObjectName(QStringLiteral("alertPanel"));
    // A plain widget close also deletes the panel.
    setAttribute(Qt::WA_DeleteOnClose);
    setFocusPolicy(Qt::StrongFocus);
    // The size is used only when there is neither a host nor a key window.
    if (QWidget *p = parentWidget()) {
        setGeometry(p->rect());
        p->installEventFilter(this);
    } else {
        resize(300, 200);
    }

    auto *outer = new QVBoxLayout(this);
    // Keeps the fixed-width box in the middle of the dimmed area.
    outer->setAlignment(Qt::AlignCenter);
    auto *box = new QWidget(this);
    box->setObjectName(QStringLiteral("alertBox"));
    box->setFixedWidth(270);
    box->setStyleSheet(QStringLiteral(
        "#alertBox { background: #f7f7f7; border-radius: 12px; }"
        "QLabel#alertTitle { font-size: 17px; font-weight: bold; color: #000000; }"
        "QLabel#alertMessage { font-size: 13px; color: #000000; }"
        "QPushButton { border: none; border-top: 1px solid #d0d0d0; padding: 10px; font-size: 17px; color: #0a60ff; background: transparent; }"
        "QLineEdit { border: 1px solid #c8c8c8; padding: 4px; background: white; }"));
    outer->addWidget(box);

    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 16, 0, 0);
    layout->setSpacing(6);
    // An empty title or message adds no label and no space.
    if (!title.isEmpty()) {
        auto *t = new QLabel(title, box);
        t->setObjectName(QStringLiteral("alertTitle"));
        // Shown as plain text, never read as rich text.
        t->setTextFormat(Qt::PlainText);
        t->setAlignment(Qt::AlignCenter);
        t->setWordWrap(true);
        t->setContentsMargins(16, 0, 16, 0);
        layout->addWidget(t);
    }
    if (!message.isEmpty()) {
        auto *m = new QLabel(message, box);
        m->setObjectName(QStringLiteral("alertMessage"));
        m->setTextFormat(Qt::PlainText);
        m->setAlignment(Qt::AlignCenter);
        m->setWordWrap(true);
        m->setContentsMargins(16, 0, 16, 0);
        layout->addWidget(m);
    }
    // The field's placeholder and starting text are copied in; it exists only when a field is
    // passed.
    if (field) {
        m_field = new QLineEdit(box);
        m_field->setPlaceholderText(field->placeholder);
        m_field->setText(field->text);
        auto *row = new QHBoxLayout;
        row->setContentsMargins(16, 4, 16, 4);
        row->addWidget(m_field);
        layout->addLayout(row);
    }
    layout->addSpacing(10);
    auto *buttonRow = new QHBoxLayout;
    buttonRow->setSpacing(0);
    for (int i = 0; i < buttons.size(); ++i) {
        auto *b = new QPushButton(buttons.at(i), box);
        b->setObjectName(QStringLiteral("alertButton%1").arg(i));
        // Example: with two buttons, button 0 stays plain and button 1 is bold with a divider on
        // its left.
        if (i > 0)
            b->setStyleSheet(QStringLiteral("border-left: 1px solid #d0d0d0; font-weight: bold;"));
        connect(b, &QPushButton::clicked, this, [this, i] { clickButton(i); });
        buttonRow->addWidget(b);
    }
    layout->addLayout(buttonRow);

    if (parentWidget())
        AppWindow::markBlockingOverlay(this);
    show();
    raise();
    // A panel with a field lets the member type straight away; otherwise the panel takes focus so
    // Escape reaches it.
    if (m_field)
        m_field->setFocus();
    else
        setFocus();
}

QString AlertPanel::textFieldText() const
{
    // Empty when the panel was built without a field.
    return m_field ? m_field->text() : QString();
}

void AlertPanel::clickButton(int index)
{
    if (m_done || index < 0 || index >= m_buttons.size())
        return;
    m_done = true;
    // A slot may delete the panel, so it is hidden and deleted only if it still exists.
    QPointer<AlertPanel> self(this);
    Q_EMIT buttonClicked(index);
    if (self)
        finish();
}

void AlertPanel::cancel()
{
    if (m_done)
        return;
    m_done = true;
    QPointer<AlertPanel> self(this);
    Q_EMIT cancelled();
    if (self)
        finish();
}

void AlertPanel::close()
{
    // Marked done so no later tap or Escape can emit; no signal is sent.
    m_done = true;
    finish();
}

void AlertPanel::finish()
{
    hide();
    deleteLater();
}

QList<AlertPanel *> AlertPanel::visiblePanels(QWidget *window)
{
    QWidget *w = window ? window : AppWindow::keyWindow();
    QList<AlertPanel *> panels;
    if (!w)
        return panels;
    // Only direct children that are visible and not yet answered are returned.
    for (AlertPanel *p : w->findChildren<AlertPanel *>(QString(), Qt::FindDirectChildrenOnly))
        if (!p->m_done && p->isVisible())
            panels << p;
    return panels;
}

void AlertPanel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // Dims the whole host behind the box.
    p.fillRect(rect(), QColor(0, 0, 0, 100));
}

void AlertPanel::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        cancel();
    else
        QWidget::keyPressEvent(event);
}

bool AlertPanel::eventFilter(QObject *watched, QEvent *event)
{
    // Refits the panel to the host after a resize; the event always goes on to the host.
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return false;
}
