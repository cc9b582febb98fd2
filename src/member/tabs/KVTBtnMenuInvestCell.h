#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

class ImageButton;
class QLabel;

// The invest tab's row of three partner platforms: a picture each with a
// button over it (first, second, third).
class KVTBtnMenuInvestCell : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kHeight = 95;
    static constexpr int kCount = 3;

    explicit KVTBtnMenuInvestCell(QWidget *parent = nullptr);

    QLabel *firstImg() const { return m_images.at(0); }
    QLabel *secondImg() const { return m_images.at(1); }
    QLabel *thirdImg() const { return m_images.at(2); }
    ImageButton *firstBtn() const { return m_buttons.at(0); }
    ImageButton *secondBtn() const { return m_buttons.at(1); }
    ImageButton *thirdBtn() const { return m_buttons.at(2); }
    const QList<QLabel *> &images() const { return m_images; }
    const QList<ImageButton *> &buttons() const { return m_buttons; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QList<QLabel *> m_images;
    QList<ImageButton *> m_buttons;
};
