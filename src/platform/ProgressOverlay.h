#pragma once

#include <QWidget>

class QTimer;

// A spinner over the whole view it is made on, taking all input meant for it.
class ProgressOverlay : public QWidget
{
    Q_OBJECT
public:
    explicit ProgressOverlay(QWidget *view);
    void showAnimated(bool animated = true);
    void hideAnimated(bool animated = true);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QTimer *m_spin;
    int m_angle = 0;
};
