#pragma once

#include "ui/KVTContractTextView.h"

// The card's rights, an HTML text from the service, shown under the
// document view's rule: nothing outside the text is fetched or run and
// links do not navigate.
class KVTVipRightsCell : public KVTContractTextView
{
    Q_OBJECT
public:
    explicit KVTVipRightsCell(QWidget *parent = nullptr);

    void setContent(const QString &content);
    QString content() const { return m_content; }

private:
    QString m_content;
};
