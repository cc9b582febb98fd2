#pragma once

#include "platform/StyledText.h"

#include <QStringList>
#include <QWidget>

class ImageButton;
class PictureCarousel;
class QLabel;
class StyledLabel;

// The product page's header row: the pictures, the name, the points, the
// stock and the quantity stepper. The stepper buttons report their tag
// (2000 minus, 2001 plus); the page decides what a step does.
class KVTCycGoodsDetailsTableViewCell : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kMinusTag = 2000;
    static constexpr int kPlusTag = 2001;

    explicit KVTCycGoodsDetailsTableViewCell(QWidget *parent = nullptr);

    // "%@ 积分" with the points in 20 and the unit in 12; empty points give no text.
    static StyledText pointsText(const QString &points);

    // Keeps the carousel where it is when the pictures are the same.
    void setPictures(const QStringList &urls);
    void setContent(const QString &name, const QString &points, bool inStock, int quantity, int stock);

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

    PictureCarousel *cycleScrollView = nullptr;
    QLabel *titleLabel = nullptr;
    StyledLabel *pointLabel = nullptr;
    QLabel *storagelabel = nullptr;
    ImageButton *minusButton = nullptr;
    QLabel *numberLabel = nullptr;
    ImageButton *addButton = nullptr;

Q_SIGNALS:
    void stepperTapped(int tag);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    int carouselHeight(int width) const;
    int titleHeight(int width) const;
    void layoutParts();
};
