#pragma once

#include <QPointer>
#include <QWidget>

class NamedImageView;
class QPushButton;

// One guide page: its picture and, on the last page, the start button.
class XSNewfeatView : public QWidget
{
    Q_OBJECT
public:
    explicit XSNewfeatView(QWidget *parent = nullptr);

    QPointer<NamedImageView> guideImgView;
    QPointer<QPushButton> startBtn;

    void setIndexPath(int index, int count);
    // The image name of page n (from 1) on the current screen.
    static QString imageNameForPage(int page);
    QString imageName() const { return m_imageName; }

    void startBtnOnClick();

private:
    QString m_imageName;
};
