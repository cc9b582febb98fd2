#include "ui/FormRow.h"

#include <QHBoxLayout>
#include <QPalette>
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
    line->addWidget(field, 1);
    if (trailing)
        line->addWidget(trailing);
    outer->addLayout(line);
    auto *rule = new QWidget(row);
    rule->setFixedHeight(1);
    rule->setAutoFillBackground(true);
    QPalette pal = rule->palette();
    pal.setColor(QPalette::Window, QColor(0xe5, 0xe5, 0xe5));
    rule->setPalette(pal);
    outer->addWidget(rule);
    return row;
}

QString styleSheet()
{
    return QStringLiteral(
        "QLineEdit { border: none; font-size: 16px; padding: 6px 0; background: transparent; }"
        "QPushButton#nextBtn { background: #ff782f; color: white; border: none; border-radius: 22px;"
        " font-size: 18px; min-height: 44px; }"
        "QPushButton#nextBtn:pressed { border-image: url(:/images/loginClicked.svg); }"
        "QPushButton#link { border: none; color: #6cabfb; font-size: 14px; background: transparent; }");
}

} // namespace FormRow
