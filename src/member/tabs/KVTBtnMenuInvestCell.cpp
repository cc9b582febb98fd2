/*
 * Lays out three picture labels, each with a button over it, in equal thirds of a fixed 95-pixel
 * white row. Pictures are created before buttons, so the buttons stack above them and take the
 * taps. resizeEvent places both sets together.
 */
#include "member/tabs/KVTBtnMenuInvestCell.h"

#include "platform/ImageButton.h"
#include "platform/NamedImage.h"

#include <QLabel>

namespace {
constexpr int kPictureMargin = 8;
// Gives the object names firstImg, firstBtn and so on; it must hold kCount entries.
const char *const kNames[] = {"first", "second", "third"};
} // namespace

KVTBtnMenuInvestCell::KVTBtnMenuInvestCell(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("BtnMenuInvestCell"));
    setFixedHeight(kHeight);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    for (int i = 0; i < kCount; ++i) {
        auto *image = new QLabel(this);
        image->setObjectName(QString::fromLatin1(kNames[i]) + QStringLiteral("Img"));
        image->setScaledContents(true);
        m_images << image;
    }
    // Over the pictures; pressed, they darken the picture behind.
    for (int i = 0; i < kCount; ++i) {
        auto *button = new ImageButton(this);
        button->setObjectName(QString::fromLatin1(kNames[i]) + QStringLiteral("Btn"));
        button->setFocusPolicy(Qt::NoFocus);
        button->setBackgroundImage(QPixmap(), NamedImage::pixmap(QStringLiteral("homeBtnBack")));
        m_buttons << button;
    }
}

void KVTBtnMenuInvestCell::resizeEvent(QResizeEvent *)
{
    const int cellWidth = width() / kCount;
    for (int i = 0; i < kCount; ++i) {
        // The last cell takes the remainder. Width 320 gives cellWidth 106, cells at x 0, 106 and
        // 212, and a last cell 108 wide.
        const QRect cell(i * cellWidth, 0, i == kCount - 1 ? width() - i * cellWidth : cellWidth, height());
        // Each picture is inset by 8 on every side, so a 106-wide cell shows a 90 × 79 picture,
        // while the button covers the whole cell.
        m_images.at(i)->setGeometry(cell.adjusted(kPictureMargin, kPictureMargin, -kPictureMargin, -kPictureMargin));
        m_buttons.at(i)->setGeometry(cell);
    }
}
