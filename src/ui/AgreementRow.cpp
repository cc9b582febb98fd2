/*
 * Lays out the tick, the lead text and the agreement link by hand: all on one line when they fit,
 * otherwise with the link on a second line under the text. The constructor fixes the text and link
 * sizes from their polished size hints. sizeHint, heightForWidth and resizeEvent all work from
 * those fixed sizes, so the height the row asks for matches the arrangement it draws.
 */
#include "ui/AgreementRow.h"

#include "platform/ImageButton.h"
#include "platform/NamedImage.h"

#include <QLabel>
#include <QPushButton>

namespace {
constexpr int kPixelSize = 14;
}

AgreementRow::AgreementRow(QWidget *parent)
    : QWidget(parent)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // With height-for-width enabled, a parent layout asks heightForWidth and gives a narrow row
    // room for two lines.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);

    m_tick = new ImageButton(this);
    m_tick->setObjectName(QStringLiteral("agreeImg"));
    m_tick->setFocusPolicy(Qt::NoFocus);
    m_tick->setFixedSize(kTickSide, kTickSide);
    setAgreed(false);

    m_text = new QLabel(QStringLiteral("我已阅读并同意"), this);
    m_text->setObjectName(QStringLiteral("agreeText"));
    m_text->setStyleSheet(QStringLiteral("color: #666666; font-size: %1px;").arg(kPixelSize));

    m_link = new QPushButton(agreementName(), this);
    m_link->setObjectName(QStringLiteral("agreementBtn"));
    m_link->setFocusPolicy(Qt::NoFocus);
    m_link->setCursor(Qt::PointingHandCursor);
    m_link->setStyleSheet(QStringLiteral("QPushButton { border: none; padding: 0; background: transparent;"
                                         " color: %1; font-size: %2px; }")
                              .arg(linkColor().name())
                              .arg(kPixelSize));
    // Polishing applies the style sheets first, so the size hints reflect the 14 px font.
    m_text->ensurePolished();
    m_link->ensurePolished();
    m_text->setFixedSize(m_text->sizeHint());
    // The link is as wide as its text plus 2 px of slack and as tall as one line.
    m_link->setFixedSize(m_link->fontMetrics().horizontalAdvance(agreementName()) + 2, lineHeight());
}

const QString &AgreementRow::agreementName()
{
    static const QString name = QStringLiteral("《卡维拓会员服务协议》");
    return name;
}

void AgreementRow::setAgreed(bool agreed)
{
    m_tick->setImage(NamedImage::pixmap(agreed ? QStringLiteral("login@2_09") : QStringLiteral("login@2_07")));
}

int AgreementRow::lineHeight() const
{
    // Example: a 24 px tick beside text 20 px tall gives a 24 px line.
    return qMax(kTickSide, m_text->sizeHint().height());
}

bool AgreementRow::fitsOneLine(int width) const
{
    return kTickSide + kGap + m_text->width() + m_link->width() <= width;
}

QSize AgreementRow::sizeHint() const
{
    return QSize(kTickSide + kGap + m_text->width() + m_link->width(), lineHeight());
}

QSize AgreementRow::minimumSizeHint() const
{
    // The minimum is the two-line arrangement, which needs only the wider of the text and the
    // link.
    return QSize(kTickSide + kGap + qMax(m_text->width(), m_link->width()), lineHeight());
}

int AgreementRow::heightForWidth(int width) const
{
    // Example: with 24 px lines, two lines take 24 + 24 + 4 = 52 px.
    return fitsOneLine(width) ? lineHeight() : 2 * lineHeight() + kLineGap;
}

void AgreementRow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int line = lineHeight();
    const int textX = kTickSide + kGap;
    // Each part is centred vertically in the first line; the tick's offset is 0 when it sets the
    // line height.
    m_tick->move(0, (line - kTickSide) / 2);
    m_text->move(textX, (line - m_text->height()) / 2);
    if (fitsOneLine(width()))
        m_link->move(textX + m_text->width(), (line - m_link->height()) / 2);
    else
        m_link->move(textX, line + kLineGap);
}
