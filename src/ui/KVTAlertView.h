#pragma once

#include <QPointer>
#include <QPushButton>
#include <QWidget>

// A two-button prompt panel. It has no behaviour of its own: the screen
// that loads it connects the buttons.
class KVTAlertView : public QWidget
{
    Q_OBJECT
public:
    static KVTAlertView *loadFromNib(QWidget *parent = nullptr);

    QPointer<QPushButton> cancel;
    QPointer<QPushButton> confirm;

    QString message() const;
    void setMessage(const QString &text);

private:
    explicit KVTAlertView(QWidget *parent);
};
