#pragma once

#include <QList>
#include <QWidget>

class PCCircle;

// The small 3x3 preview of the first drawing while a gesture is set.
class PCCircleInfoView : public QWidget
{
    Q_OBJECT
public:
    explicit PCCircleInfoView(QWidget *parent = nullptr);

    // Tags 1 to 9, row by row.
    const QList<PCCircle *> &circles() const { return m_circles; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QList<PCCircle *> m_circles;
};
