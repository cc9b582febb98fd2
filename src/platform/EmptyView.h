#pragma once

#include <QAbstractScrollArea>
#include <QColor>
#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QWidget>

// What an empty list shows instead of rows: a picture and a line of text,
// each where the screen puts it. Laid over a list, it follows the list's
// size, and pulls and wheel turns on it still reach the list.
class EmptyView : public QWidget
{
    Q_OBJECT
public:
    explicit EmptyView(QWidget *parent = nullptr);

    // Lies over the list's visible area from now on (hidden until shown).
    void overlay(QAbstractScrollArea *list);

    // An empty rect centres the picture at its own size in the upper part.
    void setPicture(const QString &imageName, const QRect &rect = QRect());
    // An empty rect puts the text centred below the picture.
    void setText(const QString &text, const QRect &rect = QRect(), const QColor &color = QColor(173, 182, 186),
                 int pixelSize = 14);
    QString text() const { return m_text; }
    // A control (a button) centred below the text, kept there as the view
    // resizes; taken as a child.
    void setAccessory(QWidget *accessory, int gap = 20);
    QWidget *accessory() const { return m_accessory; }
    // Where the picture and the text are drawn.
    QRect pictureRect() const;
    QRect textRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeAccessory();

    QPointer<QAbstractScrollArea> m_list;
    // For comparing in the event filter only.
    const QObject *m_viewport = nullptr;
    QPixmap m_picture;
    QRect m_pictureRect;
    QString m_text;
    QRect m_textRect;
    QColor m_textColor = QColor(173, 182, 186);
    int m_pixelSize = 14;
    QPointer<QWidget> m_accessory;
    int m_accessoryGap = 20;
};
