#pragma once

#include "platform/SyncedTitleButton.h"

#include <QColor>
#include <QWidget>

// A tab of the news centre's title bar: black at 16 when idle, red at 18
// and underlined when selected; in between while the pages scroll.
class KVTNewsButton : public SyncedTitleButton
{
    Q_OBJECT
public:
    static constexpr double kFontSize = 16;
    static constexpr double kSelectedFontSize = 18;

    explicit KVTNewsButton(const QRect &frame = QRect(), QWidget *parent = nullptr);

    int red() const { return m_red; }
    int green() const { return m_green; }
    int blue() const { return m_blue; }
    double fontSize() const { return m_fontSize; }
    // The title's colour as drawn now (the selected state's when selected).
    QColor titleColor() const { return isSelected() ? m_selectedColor : m_normalColor; }
    QWidget *line() const { return m_line; }

    // The idle title's colour until the pages first scroll (black unless set).
    void setNormalTitleColor(const QColor &color)
    {
        m_normalColor = color;
        update();
    }

    void setSelected(bool selected) override;
    void adjust(double share) override;

    QSize sizeHint() const override { return {80, 40}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeLine();

    int m_red = 0;
    int m_green = 0;
    int m_blue = 0;
    double m_fontSize = kFontSize;
    QColor m_normalColor{0, 0, 0};
    QColor m_selectedColor{0, 0, 0};
    QWidget *m_line;
};
