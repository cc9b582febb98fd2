#pragma once

#include <QColor>
#include <QLabel>

// The member card's picture: scaled to the view, corners rounded and the
// picture clipped to them; a plain colour until the picture is there.
class KVTCardPicture : public QLabel
{
    Q_OBJECT
public:
    static constexpr int kCornerRadius = 8;

    explicit KVTCardPicture(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_empty{60, 120, 200};
};
