/*
 * One full-screen guide page holds a picture covering the whole page and a start button centred
 * 100 points above the bottom edge. setIndexPath picks the picture and whether the button shows,
 * and a click on the button opens the new shell.
 */
#include "app/XSNewfeatView.h"

#include "app/KVTTabBarController.h"
#include "platform/MainScreen.h"
#include "platform/NamedImageView.h"

#include <QPushButton>

XSNewfeatView::XSNewfeatView(QWidget *parent)
    : QWidget(parent)
{
    resize(MainScreen::size());
    guideImgView = new NamedImageView(this);
    guideImgView->setObjectName(QStringLiteral("guideImgView"));
    guideImgView->setGeometry(rect());
    startBtn = new QPushButton(QStringLiteral("立即体验"), this);
    startBtn->setObjectName(QStringLiteral("startBtn"));
    startBtn->setCursor(Qt::PointingHandCursor);
    startBtn->setStyleSheet(QStringLiteral(
        "QPushButton { background: #ff782f; color: white; border-radius: 20px; font-size: 17px; }"
        "QPushButton:pressed { background: #e0601a; }"));
    startBtn->setFixedSize(160, 40);
    startBtn->move((width() - startBtn->width()) / 2, height() - 100);
    connect(startBtn, &QPushButton::clicked, this, &XSNewfeatView::startBtnOnClick);
}

QString XSNewfeatView::imageNameForPage(int page)
{
    // Screens 480 high get the "4s" set and all others the "@2" set, so page 2 on a 480-high
    // screen gives "引导页4s2".
    return MainScreen::height() == 480 ? QStringLiteral("引导页4s%1").arg(page) : QStringLiteral("引导页%1@2").arg(page);
}

void XSNewfeatView::setIndexPath(int index, int count)
{
    m_imageName = imageNameForPage(index + 1);
    guideImgView->setImageName(m_imageName);
    // index starts at 0, so with count 3 only index 2 shows the button.
    startBtn->setHidden(index + 1 != count);
}

void XSNewfeatView::startBtnOnClick()
{
    KVTTabBarController::showNewShell();
}
