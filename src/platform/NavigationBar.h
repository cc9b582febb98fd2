#pragma once

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

class QLabel;
class QHBoxLayout;

// The bar at the top of a navigation container: title in the middle,
// one item on the left, items on the right.
class NavigationBar : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kHeight = 64;    // status strip plus bar
    static constexpr int kBarHeight = 44; // the part holding title and items

    explicit NavigationBar(QWidget *parent = nullptr);

    void setTitle(const QString &title);
    QString title() const;
    void setTitleFont(const QFont &font);
    void setTitleColor(const QColor &color);
    QColor titleColor() const { return m_titleColor; }
    void setBackgroundImage(const QPixmap &image);
    // An empty image removes the hairline under the bar.
    void setShadowImage(const QPixmap &image);
    bool hasShadowLine() const { return m_shadow; }

    // Shown centred in place of the title text, at its own size (fitted
    // into the bar's height); nullptr shows the text again. Not owned: a
    // replaced view is only taken off the bar.
    void setTitleView(QWidget *view);
    QWidget *titleView() const { return m_titleView; }

    void setLeftItem(QWidget *item);
    QWidget *leftItem() const { return m_left; }
    void setRightItems(const QList<QWidget *> &items);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutItems();

    void updateTitleText();

    QString m_title;
    QLabel *m_titleLabel;
    QColor m_titleColor{35, 35, 35};
    QPixmap m_background;
    bool m_shadow = true;
    QPointer<QWidget> m_left;
    QPointer<QWidget> m_titleView;
    QList<QPointer<QWidget>> m_right;
};
