#pragma once

#include <QTextBrowser>

// Rich text view for documents from the service: their HTML is shown as
// written, but nothing outside the text is read or fetched (no remote or
// local files) and links do not navigate.
class KVTContractTextView : public QTextBrowser
{
    Q_OBJECT
public:
    explicit KVTContractTextView(QWidget *parent = nullptr);
    QVariant loadResource(int type, const QUrl &name) override;
};
