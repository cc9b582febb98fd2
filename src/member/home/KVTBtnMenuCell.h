#pragma once

#include <QList>
#include <QWidget>

class ImageButton;

// The home's six menu buttons in two rows of three: account, invest,
// borrow, points mall, special sale, gift packs.
class KVTBtnMenuCell : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kHeight = 205;

    struct Item
    {
        QString title;
        QString image;
    };
    static const QList<Item> &items();

    explicit KVTBtnMenuCell(QWidget *parent = nullptr);

    // btn1 to btn6 as index 0 to 5.
    ImageButton *button(int index) const { return m_buttons.value(index); }
    const QList<ImageButton *> &buttons() const { return m_buttons; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QList<ImageButton *> m_buttons;
};
