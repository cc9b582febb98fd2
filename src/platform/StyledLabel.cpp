/*
 * Delegates measuring and painting to StyledText with the widget's font. Setters that change the
 * size call updateGeometry so layouts ask again; the others only repaint.
 */
#include "platform/StyledLabel.h"

#include <QPainter>

StyledLabel::StyledLabel(QWidget *parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void StyledLabel::setStyledText(const StyledText &text)
{
    // Equal text skips the relayout.
    if (text == m_text)
        return;
    m_text = text;
    updateGeometry();
    update();
}

void StyledLabel::setAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    update();
}

void StyledLabel::setWordWrap(bool wrap)
{
    m_wrap = wrap;
    QSizePolicy policy = sizePolicy();
    // Makes layouts call heightForWidth while wrapping.
    policy.setHeightForWidth(wrap);
    setSizePolicy(policy);
    updateGeometry();
    update();
}

void StyledLabel::setTextColor(const QColor &color)
{
    m_color = color;
    update();
}

QSize StyledLabel::sizeHint() const
{
    // At least one line tall, even with no runs.
    return m_text.sizeFor(font()).expandedTo(QSize(0, fontMetrics().height()));
}

QSize StyledLabel::minimumSizeHint() const
{
    // Wrapped text may shrink to zero width and grow downward instead.
    return m_wrap ? QSize(0, fontMetrics().height()) : sizeHint();
}

int StyledLabel::heightForWidth(int width) const
{
    return m_text.sizeFor(font(), width, m_wrap).height();
}

void StyledLabel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    m_text.paint(&p, rect(), font(), m_color, m_alignment, m_wrap);
}
