#pragma once

#include <QLabel>
#include <QPointer>
#include <QWidget>

// One circle of the gesture grid (type 2) or of its small preview (type 1).
class PCCircle : public QWidget
{
    Q_OBJECT
public:
    enum Type { Info = 1, Gesture = 2 };
    enum State { Normal = 1, Selected = 2, Error = 3, LastSelected = 4, LastError = 5 };

    explicit PCCircle(QWidget *parent = nullptr);

    int type() const { return m_type; }
    void setType(int type);
    int state() const { return m_state; }
    // Redraws the circle.
    void setState(int state);
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

    // Shown while selected / in error; empty when the trace is off.
    QLabel *rightBackgroundImage() const { return m_rightBackgroundImage; }
    QLabel *errorBackgroundImage() const { return m_errorBackgroundImage; }
    // Gives both image views the circle's size and their pictures (none
    // when the trace is hidden); both start hidden.
    void setTraceImages(bool shown);

    static QColor outlineColor() { return QColor(155, 166, 175); }
    static QColor errorColor() { return QColor(254, 82, 92); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    int m_type = Gesture;
    int m_state = Normal;
    int m_tag = 0;
    QPointer<QLabel> m_rightBackgroundImage;
    QPointer<QLabel> m_errorBackgroundImage;
};
