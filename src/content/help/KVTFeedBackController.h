#pragma once

#include "ui/KVTBaseViewController.h"

#include <QPointer>

class GTPlaceholderTextView;
class QLabel;
class QPushButton;

// The member's feedback: a text of at most 300 UTF-16 code units sent to
// the service, a counter of what is left, and the hotline.
class KVTFeedBackController : public KVTBaseViewController
{
    Q_OBJECT
public:
    static constexpr int kMaxLength = 300;

    explicit KVTFeedBackController(QObject *parent = nullptr);
    QString pageName() const override { return QStringLiteral("KVTFeedBackController"); }

    GTPlaceholderTextView *feedBackTextView() const { return m_feedBackTextView; }
    QLabel *wordsLabel() const { return m_wordsLabel; }
    QPushButton *commitBen() const { return m_commitBen; }
    QPushButton *phoneNumButton() const { return m_phoneNumButton; }
    STAlertView *alertView() const { return alert(); }
    bool isSending() const { return m_sending; }

    // The counter's text for a text: what is left of 300, negative past it.
    static QString wordsText(const QString &text);

    void phoneCall();
    void sumBit();
    void textViewDidChange();

    // How long the page stays after a successful submit (1 s).
    void setPopDelay(int milliseconds) { m_popDelayMs = milliseconds; }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    void setSending(bool sending);

    GTPlaceholderTextView *m_feedBackTextView = nullptr;
    QLabel *m_wordsLabel = nullptr;
    QPushButton *m_commitBen = nullptr;
    QPushButton *m_phoneNumButton = nullptr;
    bool m_wasKeyboardManagerEnabled = false;
    bool m_keyboardManagerTurnedOff = false;
    bool m_sending = false;
    int m_popDelayMs = 1000;
};
