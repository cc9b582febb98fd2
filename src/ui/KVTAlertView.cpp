/*
 * Builds a fixed-width, rounded white panel with a centred message above a row of cancel and
 * confirm buttons. The message label is found again by its object name, and the buttons are public
 * fields that the caller connects.
 */
#include "ui/KVTAlertView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

KVTAlertView::KVTAlertView(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("KVTAlert"));
    // Without this attribute a plain QWidget does not paint the #KVTAlert background and radius
    // from its style sheet.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral(
        "#KVTAlert { background: white; border-radius: 8px; }"
        "QLabel { font-size: 16px; color: #232323; }"
        "QPushButton { border: none; border-top: 1px solid #e5e5e5; padding: 12px; font-size: 16px; }"
        "QPushButton#confirm { color: #ff782f; border-left: 1px solid #e5e5e5; }"
        "QPushButton#cancel { color: #666666; }"));
    setFixedWidth(270);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 20, 0, 0);
    auto *label = new QLabel(this);
    label->setObjectName(QStringLiteral("message"));
    // PlainText makes any message text show literally, never as rich-text markup.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setContentsMargins(16, 0, 16, 16);
    layout->addWidget(label);
    auto *row = new QHBoxLayout;
    row->setSpacing(0);
    cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setObjectName(QStringLiteral("cancel"));
    confirm = new QPushButton(QStringLiteral("确定"), this);
    confirm->setObjectName(QStringLiteral("confirm"));
    row->addWidget(cancel);
    row->addWidget(confirm);
    layout->addLayout(row);
}

KVTAlertView *KVTAlertView::loadFromNib(QWidget *parent)
{
    // The constructor is private, so this is the only way to make the panel.
    return new KVTAlertView(parent);
}

QString KVTAlertView::message() const
{
    // The lookup depends on the "message" name set in the constructor.
    return findChild<QLabel *>(QStringLiteral("message"))->text();
}

void KVTAlertView::setMessage(const QString &text)
{
    findChild<QLabel *>(QStringLiteral("message"))->setText(text);
}
