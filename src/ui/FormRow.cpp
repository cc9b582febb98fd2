/*
 * Builds the shared look of the account forms. A column applies one style sheet to its view, and
 * rows stack a field (with an optional trailing control) over a 1 px rule. The code row pairs a
 * verification field with a get-code button and its countdown, and the submit button closes the
 * column with a stretch.
 */
#include "ui/FormRow.h"

#include "platform/ImageButton.h"
#include "ui/VerificationCodeCountdown.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QString>
#include <QVBoxLayout>
#include <QWidget>

namespace FormRow {

QWidget *make(QWidget *parent, QWidget *field, QWidget *trailing)
{
    auto *row = new QWidget(parent);
    auto *outer = new QVBoxLayout(row);
    outer->setContentsMargins(0, 8, 0, 0);
    outer->setSpacing(8);
    auto *line = new QHBoxLayout;
    // Stretch 1 gives the field the spare width, while the trailing control keeps its own size.
    line->addWidget(field, 1);
    if (trailing)
        line->addWidget(trailing);
    outer->addLayout(line);
    auto *rule = new QWidget(row);
    rule->setFixedHeight(1);
    // autoFillBackground makes the 1 px widget paint its palette's Window colour as a grey rule.
    rule->setAutoFillBackground(true);
    QPalette pal = rule->palette();
    pal.setColor(QPalette::Window, QColor(0xe5, 0xe5, 0xe5));
    rule->setPalette(pal);
    outer->addWidget(rule);
    return row;
}

QString fieldStyle()
{
    return QStringLiteral("QLineEdit { border: none; font-size: 16px; padding: 6px 0; background: transparent; }");
}

QString submitStyle(const QString &button)
{
    // %1 appears twice, and arg replaces both, so the normal and pressed rules target the same
    // object name.
    return QStringLiteral("QPushButton#%1 { background: #ff782f; color: white; border: none; border-radius: 22px;"
                          " font-size: 18px; min-height: 44px; }"
                          "QPushButton#%1:pressed { border-image: url(:/images/loginClicked.svg); }")
        .arg(button);
}

QString styleSheet()
{
    return fieldStyle() + submitStyle(QStringLiteral("nextBtn"))
        + QStringLiteral("QPushButton#link { border: none; color: #6cabfb; font-size: 14px; background: transparent; }");
}

QVBoxLayout *column(QWidget *view)
{
    // Setting the sheet on the view lets children styled by object name, such as "nextBtn" and
    // "link", pick it up.
    view->setStyleSheet(styleSheet());
    auto *layout = new QVBoxLayout(view);
    layout->setContentsMargins(30, 20, 30, 30);
    layout->setSpacing(14);
    return layout;
}

QLineEdit *field(QWidget *parent, const QString &name, const QString &placeholder)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setPlaceholderText(placeholder);
    return edit;
}

FilteredLineEdit *passwordField(QWidget *parent, const QString &name, const QString &placeholder)
{
    auto *edit = new FilteredLineEdit(parent);
    edit->setObjectName(name);
    edit->setPlaceholderText(placeholder);
    edit->setEchoMode(QLineEdit::Password);
    return edit;
}

CodeRow codeRow(QWidget *parent, QObject *owner)
{
    CodeRow code;
    code.field = field(parent, QStringLiteral("authCodeTextF"), QStringLiteral("请输入验证码"));
    code.button = new ImageButton(parent);
    code.button->setObjectName(QStringLiteral("getAuthCodeBtn"));
    code.button->setFixedSize(100, 34);
    code.button->setTitleColor(QColor(0x99, 0x99, 0x99));
    // The countdown drives the button, and owner is passed to it as the owner named in the header.
    code.countdown = new VerificationCodeCountdown(code.button, owner);
    code.row = make(parent, code.field, code.button);
    return code;
}

QPushButton *submitButton(QWidget *parent, QVBoxLayout *column, const QString &title)
{
    column->addSpacing(16);
    auto *button = new QPushButton(title, parent);
    button->setObjectName(QStringLiteral("nextBtn"));
    column->addWidget(button);
    // The stretch after the button keeps the form packed at the top.
    column->addStretch();
    return button;
}

QString typed(const QLineEdit *field)
{
    const QString text = field->text();
    // A null text becomes an empty but non-null string, so an empty field is sent as an empty
    // value.
    return text.isNull() ? QStringLiteral("") : text;
}

} // namespace FormRow
