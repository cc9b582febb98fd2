#pragma once

#include <QObject>
#include <QStringList>

// Records the text of every toast shown anywhere in the application while
// it lives, so a check can see a toast that came and went.
class ToastRecorder : public QObject
{
public:
    explicit ToastRecorder(QObject *parent = nullptr);
    ~ToastRecorder() override;

    QStringList texts() const { return m_texts; }
    void clear() { m_texts.clear(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QStringList m_texts;
};
