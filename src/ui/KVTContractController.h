#pragma once

#include "ui/KVTBaseViewController.h"
#include "ui/KVTContractModel.h"
#include "ui/KVTContractTextView.h"

// The document page ("Login"/"Contract"): the opener sets the title and the
// document as HTML; the page shows it from the top.
class KVTContractController : public KVTBaseViewController
{
    Q_OBJECT
    Q_PROPERTY(QString content READ content WRITE setContent)
public:
    // Side margins of the document, as on the other text screens.
    static constexpr int kSideMargin = 15;

    explicit KVTContractController(QObject *parent = nullptr);
    // Pushes the page showing document on from's stack, with the bottom bar
    // hidden; nothing without a stack.
    static void open(Screen *from, const KVTContractModel &document);
    QString pageName() const override { return QStringLiteral("KVTContractController"); }

    QString content() const { return m_content; }
    void setContent(const QString &content) { m_content = content; }
    KVTContractTextView *textView() const { return m_textView; }

protected:
    void viewDidLoad() override;

private:
    QString m_content;
    QPointer<KVTContractTextView> m_textView;
};
