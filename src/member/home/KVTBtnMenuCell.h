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

    // A band of the cell (its y range) that something floating covers: the
    // rows are laid out above or below it, whichever leaves more room.
    // An empty band gives the cell back to the rows.
    void setCoveredBand(int top, int bottom);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutButtons();

    QList<ImageButton *> m_buttons;
    int m_coveredTop = 0;
    int m_coveredBottom = -1;
};
