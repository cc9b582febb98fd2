#pragma once

#include <QPointer>
#include <QStringList>
#include <QWidget>

class QLineEdit;

// A modal-looking alert laid over the key window: title, message, an
// optional text field and one or two buttons. It never blocks the event
// loop; answers arrive as signals, and the panel closes itself after one.
class AlertPanel : public QWidget
{
    Q_OBJECT
public:
    struct TextField
    {
        QString placeholder;
        QString text;
    };

    AlertPanel(const QString &title, const QString &message, const QStringList &buttons,
               const TextField *field = nullptr, QWidget *host = nullptr);

    QString title() const { return m_title; }
    QString message() const { return m_message; }
    QStringList buttonTitles() const { return m_buttons; }
    QLineEdit *textField() const { return m_field; }
    QString textFieldText() const;

    // As a tap on the button at index (0 is the cancel button).
    void clickButton(int index);
    // As the system cancelling the alert (Escape here).
    void cancel();
    // Closes without an answer.
    void close();

    // Alerts now on screen in the window, oldest first.
    static QList<AlertPanel *> visiblePanels(QWidget *window = nullptr);

Q_SIGNALS:
    void buttonClicked(int index);
    void cancelled();

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void finish();

    QString m_title;
    QString m_message;
    QStringList m_buttons;
    QLineEdit *m_field = nullptr;
    bool m_done = false;
};
