#include "member/card/KVTVipTicketsCell.h"

#include <QPainter>

namespace {
QFont rowFont()
{
    QFont f;
    f.setPixelSize(13);
    return f;
}
constexpr int kTitleLength = 6; // "使用规则: " and "服务内容: "
} // namespace

void KVTVipTicketsCell::setModel(const KVTVipTicketsModel &model)
{
    const QString rule = QStringLiteral("使用规则: %1").arg(model.useRule);
    if (model.giftType == QLatin1String("1")) {
        const QString content = QStringLiteral("服务内容: %1").arg(model.serviceContent);
        m_rowLabel = StyledText(rule).setColor(kTitleLength, int(rule.size()) - kTitleLength, QColor(245, 93, 118));
        m_contentLabel = StyledText(content).setColor(kTitleLength, int(content.size()) - kTitleLength,
                                                      QColor(106, 106, 106));
    } else if (model.giftType == QLatin1String("2")) {
        m_rowLabel = StyledText(rule);
        m_contentLabel = StyledText(QStringLiteral("使用范围: %1").arg(model.serviceContent));
    }
}

int KVTVipTicketsCell::height(int width) const
{
    const int inner = width - 2 * (15 + kPadding);
    return kPadding + m_rowLabel.sizeFor(rowFont(), inner, true).height() + 6
        + m_contentLabel.sizeFor(rowFont(), inner, true).height() + kPadding;
}

void KVTVipTicketsCell::paint(QPainter *p, const QRect &rect) const
{
    const QRect card(rect.x() + 15, rect.y(), rect.width() - 30, rect.height());
    p->fillRect(card, Qt::white);
    const int inner = card.width() - 2 * kPadding;
    const int ruleHeight = m_rowLabel.sizeFor(rowFont(), inner, true).height();
    const QRect rule(card.x() + kPadding, card.y() + kPadding, inner, ruleHeight);
    m_rowLabel.paint(p, rule, rowFont(), QColor(53, 53, 53), Qt::AlignLeft | Qt::AlignTop, true);
    const QRect content(rule.x(), rule.bottom() + 1 + 6, inner, card.bottom() - rule.bottom() - 6 - kPadding);
    m_contentLabel.paint(p, content, rowFont(), QColor(53, 53, 53), Qt::AlignLeft | Qt::AlignTop, true);
}
