/*
 * Paints a tab's title itself, using a font size and colour that setSelected sets to the two end
 * states and adjust blends for a scroll share in between. It also keeps an underline child 2 high
 * along its bottom edge, shown only while selected and repositioned on each resize.
 */
#include "content/news/KVTNewsButton.h"

#include <QPainter>
#include <cmath>

KVTNewsButton::KVTNewsButton(const QRect &frame, QWidget *parent)
    : SyncedTitleButton(parent)
    , m_line(new QWidget(this))
{
    setObjectName(QStringLiteral("newsButton"));
    setFocusPolicy(Qt::NoFocus);
    if (frame.isValid())
        setGeometry(frame);
    m_line->setObjectName(QStringLiteral("newsButtonLine"));
    m_line->setAttribute(Qt::WA_StyledBackground);
    m_line->hide();
}

void KVTNewsButton::setSelected(bool selected)
{
    SyncedTitleButton::setSelected(selected);
    // Selected gives size 18 and red 255; unselected gives 16 and black.
    m_fontSize = selected ? kSelectedFontSize : kFontSize;
    m_red = selected ? 255 : 0;
    m_green = 0;
    m_blue = 0;
    m_selectedColor = QColor(m_red, m_green, m_blue);
    // A style sheet, so the bar's own sheet cannot paint over it.
    m_line->setStyleSheet(QStringLiteral("background: %1;").arg(m_selectedColor.name()));
    placeLine();
    m_line->setVisible(selected);
    update();
}

void KVTNewsButton::adjust(double share)
{
    // With a share of 0.5, the size is 16 + 1 = 17 and red is floor(127.5) = 127.
    m_fontSize = kFontSize + 2 * share;
    m_red = int(std::floor(255 * share));
    m_green = 0;
    m_blue = 0;
    // qBound clamps only the colour; m_red keeps the unclamped value for shares outside 0 to 1.
    m_normalColor = QColor(qBound(0, m_red, 255), 0, 0);
    // Both colours get the blend, so it shows whether or not the button is selected.
    m_selectedColor = m_normalColor;
    update();
}

void KVTNewsButton::placeLine()
{
    m_line->setGeometry(0, height() - 2, width(), 2);
}

void KVTNewsButton::resizeEvent(QResizeEvent *)
{
    placeLine();
}

void KVTNewsButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QFont f = font();
    // Rounds to whole pixels with 1 as the floor, so 16.6 draws at 17.
    f.setPixelSize(qMax(1, int(std::lround(m_fontSize))));
    p.setFont(f);
    p.setPen(titleColor());
    p.drawText(rect(), Qt::AlignCenter, text());
}
