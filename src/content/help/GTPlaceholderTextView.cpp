/*
 * A plain-text editor that paints a grey placeholder over its viewport while it is empty. A cached
 * flag, recomputed on each text change, placeholder change and setText, decides whether paintEvent
 * draws it. A repaint is asked for only when the flag flips.
 */
#include "content/help/GTPlaceholderTextView.h"

#include <QPainter>

GTPlaceholderTextView::GTPlaceholderTextView(QWidget *parent)
    : QTextEdit(parent)
    , m_placeholderTextColor(QColor::fromRgbF(0.702f, 0.702f, 0.702f, 1.0f))
{
    // Plain text only; scrolls by the point, so a drag moves it with the finger.
    setAcceptRichText(false);
    connect(this, &QTextEdit::textChanged, this, &GTPlaceholderTextView::updateShouldDrawPlaceholder);
}

void GTPlaceholderTextView::setPlaceholder(const QString &placeholder)
{
    if (placeholder == m_placeholder)
        return;
    m_placeholder = placeholder;
    updateShouldDrawPlaceholder();
}

void GTPlaceholderTextView::setText(const QString &text)
{
    setPlainText(text);
    updateShouldDrawPlaceholder();
}

void GTPlaceholderTextView::updateShouldDrawPlaceholder()
{
    const bool prev = m_shouldDrawPlaceholder;
    // A null placeholder or an invalid colour hides it, but an empty, non-null placeholder still
    // counts as set.
    m_shouldDrawPlaceholder = !m_placeholder.isNull() && m_placeholderTextColor.isValid() && toPlainText().isEmpty();
    if (prev != m_shouldDrawPlaceholder)
        viewport()->update();
}

void GTPlaceholderTextView::paintEvent(QPaintEvent *event)
{
    QTextEdit::paintEvent(event);
    if (!m_shouldDrawPlaceholder)
        return;
    QPainter p(viewport());
    p.setFont(font());
    p.setPen(m_placeholderTextColor);
    // Inset 8 on every side and drawn after the editor's own painting, so it sits on top.
    const QRect r(8, 8, viewport()->width() - 16, viewport()->height() - 16);
    p.drawText(r, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, m_placeholder);
}
