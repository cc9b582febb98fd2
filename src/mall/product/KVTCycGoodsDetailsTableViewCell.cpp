/*
 * Builds the product page's header as a hand-laid widget. Its parts are made in the constructor
 * and placed by layoutParts, which stacks the carousel, the title, the points and stock line and
 * the quantity stepper. heightForWidth adds up the same heights, so the two must change together.
 * setContent fills every text and stepper picture from what the page passes in, then lays the
 * parts out again. The stepper buttons only emit their tag and never change the quantity
 * themselves.
 */
#include "mall/product/KVTCycGoodsDetailsTableViewCell.h"

#include "platform/ImageButton.h"
#include "platform/NamedImage.h"
#include "platform/PictureCarousel.h"
#include "platform/StyledLabel.h"

#include <QLabel>
#include <QPainter>

namespace {
constexpr int kMargin = 15;
constexpr int kInfoHeight = 36;    // points and stock
constexpr int kStepperHeight = 50; // quantity line
const QColor kText(53, 53, 53);
} // namespace

KVTCycGoodsDetailsTableViewCell::KVTCycGoodsDetailsTableViewCell(QWidget *parent)
    : QWidget(parent)
{
    // The white background comes from autoFillBackground with the palette's Window colour, so no
    // paintEvent is needed.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    cycleScrollView = new PictureCarousel(this);
    cycleScrollView->setPlaceholder(QStringLiteral("商品详情@2"));
    // Goods pictures show whole, as in every list of goods.
    cycleScrollView->setPictureMode(PictureFit::Fit);
    cycleScrollView->setCurrentDotColor(Qt::white);

    titleLabel = new QLabel(this);
    titleLabel->setTextFormat(Qt::PlainText); // names come from the service
    titleLabel->setWordWrap(true);
    QFont titleFont = titleLabel->font();
    titleFont.setPixelSize(16);
    titleLabel->setFont(titleFont);
    titleLabel->setStyleSheet(QStringLiteral("color: rgb(53,53,53);"));

    pointLabel = new StyledLabel(this);
    pointLabel->setTextColor(QColor(245, 93, 118));
    QFont pointFont = pointLabel->font();
    pointFont.setPixelSize(14);
    pointLabel->setFont(pointFont);

    storagelabel = new QLabel(this);
    storagelabel->setTextFormat(Qt::PlainText);
    storagelabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    storagelabel->setStyleSheet(QStringLiteral("color: rgb(138,144,148);"));

    auto *quantityTitle = new QLabel(QStringLiteral("数量"), this);
    quantityTitle->setObjectName(QStringLiteral("quantityTitle"));
    quantityTitle->setStyleSheet(QStringLiteral("color: rgb(53,53,53);"));

    minusButton = new ImageButton(this);
    // The "tag" property holds the same value the button's click emits through stepperTapped.
    minusButton->setProperty("tag", kMinusTag);
    addButton = new ImageButton(this);
    addButton->setProperty("tag", kPlusTag);
    numberLabel = new QLabel(this);
    numberLabel->setAlignment(Qt::AlignCenter);
    numberLabel->setStyleSheet(QStringLiteral("color: rgb(53,53,53);"));
    connect(minusButton, &QAbstractButton::clicked, this, [this] { Q_EMIT stepperTapped(kMinusTag); });
    connect(addButton, &QAbstractButton::clicked, this, [this] { Q_EMIT stepperTapped(kPlusTag); });
}

StyledText KVTCycGoodsDetailsTableViewCell::pointsText(const QString &points)
{
    StyledText text;
    // Empty points give an empty StyledText, so the label shows nothing instead of a lone unit.
    if (points.isEmpty())
        return text;
    // The points are drawn at 20 and the unit at 12: "120" becomes "120" large, then a space, then
    // the smaller unit.
    text.append(points, QColor(), 20);
    text.append(QStringLiteral(" "));
    text.append(QStringLiteral("积分"), QColor(), 12);
    return text;
}

void KVTCycGoodsDetailsTableViewCell::setPictures(const QStringList &urls)
{
    if (urls != cycleScrollView->imageUrls())
        cycleScrollView->setImageUrls(urls);
}

void KVTCycGoodsDetailsTableViewCell::setContent(const QString &name, const QString &points, bool inStock,
                                                 int quantity, int stock)
{
    titleLabel->setText(name);
    pointLabel->setStyledText(pointsText(points));
    storagelabel->setText(inStock ? QStringLiteral("有货") : QStringLiteral("无货"));
    numberLabel->setText(QString::number(quantity));
    // The minus picture changes once quantity reaches 2 and the plus picture once quantity reaches
    // stock; with quantity 1 and stock 3 they are mall@2_03 and mall@2_09.
    const QString minusImage = quantity < 2 ? QStringLiteral("mall@2_03") : QStringLiteral("mall@2_07");
    const QString plusImage = quantity < stock ? QStringLiteral("mall@2_09") : QStringLiteral("mall@2_05");
    // The names stay readable on the buttons for whoever checks their look.
    minusButton->setProperty("imageName", minusImage);
    minusButton->setImage(NamedImage::pixmap(minusImage));
    addButton->setProperty("imageName", plusImage);
    addButton->setImage(NamedImage::pixmap(plusImage));
    // A new name can wrap onto more lines, so the owning layout is told to ask heightForWidth
    // again.
    updateGeometry();
    layoutParts();
}

int KVTCycGoodsDetailsTableViewCell::carouselHeight(int width) const
{
    // A 4:5 picture area: 375 wide gives 300 high.
    return width * 4 / 5;
}

int KVTCycGoodsDetailsTableViewCell::titleHeight(int width) const
{
    const int textWidth = width - 2 * kMargin;
    // Measured at the text width inside the two margins, because that is the width layoutParts
    // gives the label.
    const int h = titleLabel->heightForWidth(textWidth);
    // A non-positive answer falls back to the size hint, and the title never gets less than 20.
    return qMax(h > 0 ? h : titleLabel->sizeHint().height(), 20);
}

QSize KVTCycGoodsDetailsTableViewCell::sizeHint() const
{
    // Before the first resize the width is 0, so a 375 wide layout is assumed.
    const int width = this->width() > 0 ? this->width() : 375;
    return QSize(width, heightForWidth(width));
}

int KVTCycGoodsDetailsTableViewCell::heightForWidth(int width) const
{
    // Must match the steps in layoutParts: at 375 wide with a 22 high title this is 300 + 10 + 22
    // + 36 + 50 = 418.
    return carouselHeight(width) + 10 + titleHeight(width) + kInfoHeight + kStepperHeight;
}

void KVTCycGoodsDetailsTableViewCell::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Every resize places the parts again, because none of them sits in a layout.
    layoutParts();
}

void KVTCycGoodsDetailsTableViewCell::layoutParts()
{
    const int w = width();
    int y = 0;
    cycleScrollView->setGeometry(0, y, w, carouselHeight(w));
    // The 10 is the gap between the pictures and the title, also counted in heightForWidth.
    y += carouselHeight(w) + 10;
    const int th = titleHeight(w);
    titleLabel->setGeometry(kMargin, y, w - 2 * kMargin, th);
    y += th;
    pointLabel->setGeometry(kMargin, y, w / 2, kInfoHeight);
    // The stock text takes the right half and ends a margin from the edge, aligned right.
    storagelabel->setGeometry(w / 2, y, w / 2 - kMargin, kInfoHeight);
    y += kInfoHeight;
    // The quantity title has no member pointer, so it is found by the object name set in the
    // constructor.
    if (auto *quantityTitle = findChild<QLabel *>(QStringLiteral("quantityTitle")))
        quantityTitle->setGeometry(kMargin, y + 10, 60, 30);
    // The stepper is laid out from the right edge: at 375 wide, plus at x 330, the number at 280
    // and minus at 250, all 10 below the line's top.
    addButton->setGeometry(w - kMargin - 30, y + 10, 30, 30);
    numberLabel->setGeometry(w - kMargin - 30 - 50, y + 10, 50, 30);
    minusButton->setGeometry(w - kMargin - 30 - 50 - 30, y + 10, 30, 30);
}
