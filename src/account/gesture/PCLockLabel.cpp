/*
 * Shows a one-line plain-text message in a centred 14-pixel label, red for warnings and light grey
 * otherwise, and can also shake it. The last choice is remembered for isWarning().
 */
#include "account/gesture/PCLockLabel.h"

#include "ui/Anim.h"

PCLockLabel::PCLockLabel(QWidget *parent)
    : QLabel(parent)
{
    setObjectName(QStringLiteral("msgLabel"));
    setAlignment(Qt::AlignCenter);
    // Plain text keeps any markup-like characters in a message from being rendered as rich text.
    setTextFormat(Qt::PlainText);
    QFont f = font();
    f.setPixelSize(14);
    setFont(f);
}

void PCLockLabel::showMsg(const QString &msg, bool warning)
{
    m_warning = warning;
    setText(msg);
    QPalette p = palette();
    p.setColor(QPalette::WindowText, warning ? QColor(254, 82, 92) : QColor(241, 241, 241));
    setPalette(p);
}

void PCLockLabel::showNormalMsg(const QString &msg)
{
    showMsg(msg, false);
}

void PCLockLabel::showWarnMsg(const QString &msg)
{
    showMsg(msg, true);
}

void PCLockLabel::showWarnMsgAndShake(const QString &msg)
{
    showMsg(msg, true);
    Anim::shake(this);
}
