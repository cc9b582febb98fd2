/*
 * Declares the gesture grid's message label. Its three public show methods all pass through one
 * private setter, which also records whether the message is a warning.
 */
#pragma once

#include <QLabel>

// The message line above the gesture grid.
class PCLockLabel : public QLabel
{
    Q_OBJECT
public:
    explicit PCLockLabel(QWidget *parent = nullptr);

    void showNormalMsg(const QString &msg);
    void showWarnMsg(const QString &msg);
    void showWarnMsgAndShake(const QString &msg);
    bool isWarning() const { return m_warning; }

private:
    void showMsg(const QString &msg, bool warning);
    bool m_warning = false;
};
