#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QRect>
#include <QWidget>
#include <functional>

class QVariantAnimation;

// Wheels of titled rows side by side, each snapping to one selected row in
// its middle. Turned by dragging (a slow drag follows the finger, a flick
// spins on and slows down onto a row; a press stops a spin), the mouse
// wheel and the arrow keys (up and
// down turn the wheel under focus, left and right move the focus); a turn by
// the member reports the wheel and its new row. Rows come from the owner's
// functions; one wheel can be reloaded alone and turned from code with or
// without animation.
class WheelPicker : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kRowHeight = 30;

    using RowCount = std::function<int(int wheel)>;
    using Title = std::function<QString(int wheel, int row)>;

    struct Column
    {
        int x = 0;
        int width = 0;
        Qt::Alignment alignment = Qt::AlignCenter;
    };

    explicit WheelPicker(QWidget *parent = nullptr);

    void setSource(int wheelCount, RowCount rowCount, Title title);
    // Where a wheel's titles are drawn; without one the wheels share the width.
    void setColumn(int wheel, const Column &column);
    void setTitleFont(const QFont &font);

    int wheelCount() const { return int(m_wheels.size()); }
    int rowCount(int wheel) const;
    int selectedRow(int wheel) const;
    QString titleAt(int wheel, int row) const;
    int focusedWheel() const { return m_focus; }
    // The wheel rests on its selected row: no drag, spin or snap under way.
    bool isSettled(int wheel) const;

    // Asks the rows of one wheel again; its selection stays within them.
    void reloadWheel(int wheel);
    void reloadAllWheels();
    // Selects a row from code; no report. The selection is the new row at
    // once, only the drawing follows the animation.
    void selectRow(int wheel, int row, bool animated);

    // The wheel whose column holds x, or -1.
    int wheelAt(int x) const;

Q_SIGNALS:
    // The member turned a wheel to row.
    void rowSelected(int wheel, int row);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    struct Wheel
    {
        int rows = 0;
        int selected = 0;
        // Drawing offset in pixels from the selected row (drag or animation).
        qreal offset = 0;
        QVariantAnimation *animation = nullptr;
        Column column;
        bool hasColumn = false;
    };
    Column columnOf(int wheel) const;
    void turnTo(int wheel, int row, bool animated, qreal fromOffset, int durationMs);
    // A turn by the member: select and report when the row changed. With a
    // speed (points a second) the drawing leaves at that speed and slows down.
    void turnByMember(int wheel, int row, qreal fromOffset = 0, qreal speed = 0);
    // The finger's speed over its last moves, points a second (down positive).
    qreal releaseSpeed(qint64 now, int y) const;

    QList<Wheel> m_wheels;
    RowCount m_rowCount;
    Title m_title;
    QFont m_font;
    int m_focus = 0;
    int m_dragWheel = -1;
    int m_dragStartY = 0;
    qreal m_dragBase = 0;
    // The press stopped a spin: its release settles, it picks no row.
    bool m_pressStoppedSpin = false;
    QElapsedTimer m_clock;
    // Recent finger positions: milliseconds on m_clock and y.
    QList<std::pair<qint64, int>> m_track;
};
