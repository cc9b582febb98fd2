#pragma once

#include <QColor>
#include <QPointer>
#include <QWidget>

class QPainter;
class QTimer;

// A spinner over the whole view it is made on, taking all input meant for it.
//
// The custom-content form shows a widget of the caller's instead of the
// spinner, at the widget's own size in the middle, on a box of its own
// colour, over the view dimmed with a colour of its own.
class ProgressOverlay : public QWidget
{
    Q_OBJECT
public:
    explicit ProgressOverlay(QWidget *view);
    void showAnimated(bool animated = true);
    void hideAnimated(bool animated = true);

    // Replaces the spinner with content (owned from now on), kept centred
    // at its own size.
    void setCustomView(QWidget *content);
    QWidget *customView() const { return m_custom; }
    // The custom form's box behind the content; transparent draws none.
    void setBoxColor(const QColor &color);
    QColor boxColor() const { return m_boxColor; }
    // The custom form's colour over the whole view; transparent (default)
    // dims nothing.
    void setDimColor(const QColor &color);
    QColor dimColor() const { return m_dimColor; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void placeCustomView();
    void paintCustom(QPainter &p);

    QTimer *m_spin;
    int m_angle = 0;
    QPointer<QWidget> m_custom;
    QColor m_boxColor{0, 0, 0, 180};
    QColor m_dimColor{Qt::transparent};
};
