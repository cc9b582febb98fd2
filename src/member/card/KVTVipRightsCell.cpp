/*
 * Shows the card's rights as HTML, skipping setHtml when that same text is already displayed.
 */
#include "member/card/KVTVipRightsCell.h"

KVTVipRightsCell::KVTVipRightsCell(QWidget *parent)
    : KVTContractTextView(parent)
{
    setObjectName(QStringLiteral("rightLabel"));
}

void KVTVipRightsCell::setContent(const QString &content)
{
    if (content == m_content && !document()->isEmpty())
        return;
    m_content = content;
    setHtml(content);
}
