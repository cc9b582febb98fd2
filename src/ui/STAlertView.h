#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

#include "platform/AlertPanel.h"

// An alert whose buttons run handlers given when it is made. Each
// constructor shows the alert at once. The creator holds the object until
// the alert is answered; dropping it closes the alert unanswered.
class STAlertView : public QObject
{
    Q_OBJECT
public:
    enum Tag { TwoButtons = 0, TextField = 1, OneButton = 2 };

    // One button.
    STAlertView(const QString &title, const QString &message, const QString &cancelButtonTitle,
                std::function<void()> cancelButtonBlock, QObject *parent = nullptr);
    // Cancel and one other button.
    STAlertView(const QString &title, const QString &message, const QString &cancelButtonTitle,
                const QString &otherButtonTitles, std::function<void()> cancelButtonBlock,
                std::function<void()> otherButtonBlock, QObject *parent = nullptr);
    // One plain text field and two buttons; the other button hands over the text.
    STAlertView(const QString &title, const QString &message, const QString &textFieldHint,
                const QString &textFieldValue, const QString &cancelButtonTitle, const QString &otherButtonTitles,
                std::function<void()> cancelButtonBlock, std::function<void(const QString &)> otherButtonBlock,
                QObject *parent = nullptr);
    ~STAlertView() override;

    AlertPanel *alertView() const { return m_alertView; }
    int tag() const { return m_tag; }

    // The answers of the alert on screen.
    void alertViewClickedButtonAtIndex(int buttonIndex);
    void alertViewCancel();

private:
    void attach(AlertPanel *panel);

    QPointer<AlertPanel> m_alertView;
    int m_tag;
    std::function<void()> m_cancelBlock;
    std::function<void()> m_otherBlock;
    std::function<void(const QString &)> m_textBlock;
};
