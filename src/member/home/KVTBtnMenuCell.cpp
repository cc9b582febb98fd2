/*
 * Builds the home menu as six image buttons, one per items() entry, each with a centred title
 * label as its child. The buttons are kept in m_buttons in items() order. layoutButtons lays them
 * out two rows of three inside the cell's vertical room less any covered band. It runs on every
 * resize and whenever setCoveredBand changes the band.
 */
#include "member/home/KVTBtnMenuCell.h"

#include "platform/ImageButton.h"
#include "platform/NamedImage.h"

#include <QLabel>

const QList<KVTBtnMenuCell::Item> &KVTBtnMenuCell::items()
{
    static const QList<Item> list{
        {QStringLiteral("我的账户"), QStringLiteral("homeMenuAccount")},
        {QStringLiteral("我要投资"), QStringLiteral("homeMenuInvest")},
        {QStringLiteral("我要借款"), QStringLiteral("homeMenuBorrow")},
        {QStringLiteral("积分商城"), QStringLiteral("homeMenuPointMarket")},
        {QStringLiteral("特卖专区"), QStringLiteral("homeMenuSpecialSale")},
        {QStringLiteral("礼包中心"), QStringLiteral("homeMenuGiftPacket")},
    };
    return list;
}

KVTBtnMenuCell::KVTBtnMenuCell(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("btnMenuCell"));
    setFixedHeight(kHeight);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    int n = 1;
    for (const Item &item : items()) {
        auto *button = new ImageButton(this);
        // n starts at 1, so the buttons are named btn1 to btn6 in items() order.
        button->setObjectName(QStringLiteral("btn%1").arg(n++));
        button->setFocusPolicy(Qt::NoFocus);
        button->setImage(NamedImage::pixmap(item.image));
        button->setImageInsets(QMargins(0, 0, 0, 30));
        button->setBackgroundImage(QPixmap(), NamedImage::pixmap(QStringLiteral("homeBtnBack")));
        auto *title = new QLabel(item.title, button);
        title->setObjectName(QStringLiteral("menuTitle"));
        title->setTextFormat(Qt::PlainText);
        title->setAlignment(Qt::AlignCenter);
        // Mouse events pass through the title, so a press on the text still reaches its button.
        title->setAttribute(Qt::WA_TransparentForMouseEvents);
        // Font and palette rather than a style sheet: six sheets to parse
        // and polish before the home's first frame.
        QFont font = title->font();
        font.setPixelSize(14);
        title->setFont(font);
        QPalette titlePalette = title->palette();
        titlePalette.setColor(QPalette::WindowText, QColor(80, 80, 80));
        title->setPalette(titlePalette);
        m_buttons << button;
    }
}

void KVTBtnMenuCell::setCoveredBand(int top, int bottom)
{
    // An unchanged band returns early, so repeated calls with the same values cost no new layout.
    if (top == m_coveredTop && bottom == m_coveredBottom)
        return;
    m_coveredTop = top;
    m_coveredBottom = bottom;
    layoutButtons();
}

void KVTBtnMenuCell::resizeEvent(QResizeEvent *)
{
    layoutButtons();
}

void KVTBtnMenuCell::layoutButtons()
{
    // A 2 px top margin and 3 px bottom margin: at kHeight 205 the rows span y 2 to 202.
    int top = 2;
    int bottom = height() - 3;
    // Only a band that reaches into the cell moves the rows.
    if (m_coveredBottom >= m_coveredTop && m_coveredBottom >= top && m_coveredTop <= bottom) {
        // The rows take the larger free side. With band 150–193: above gives 148, below gives 9,
        // so bottom becomes 149 and each row is (149 − 2 + 1) / 2 = 74 high.
        if (m_coveredTop - top >= bottom - m_coveredBottom)
            bottom = m_coveredTop - 1;
        else
            top = m_coveredBottom + 1;
    }
    const int columns = 3;
    // Integer division: a 376 wide cell gives 125 per column and leaves 1 px unused at the right.
    const int cellWidth = width() / columns;
    // qMax keeps the height at zero when the band leaves no room.
    const int cellHeight = qMax(0, (bottom - top + 1) / 2);
    for (int i = 0; i < m_buttons.size(); ++i) {
        ImageButton *button = m_buttons.at(i);
        button->setGeometry((i % columns) * cellWidth, top + (i / columns) * cellHeight, cellWidth, cellHeight);
        if (auto *title = button->findChild<QLabel *>(QStringLiteral("menuTitle")))
            title->setGeometry(0, qMin(cellHeight / 2 + 16, cellHeight - 20), cellWidth, 20);
    }
}
