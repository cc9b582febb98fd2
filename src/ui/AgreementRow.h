#pragma once

#include <QColor>
#include <QWidget>

class ImageButton;
class QLabel;
class QPushButton;

// The agreement line of the sign-up forms: the tick ("agreeImg"), the text
// "我已阅读并同意" and the agreement's name as a link ("agreementBtn").
// Where the line is too narrow for all three, the name goes whole onto a
// second line under the text.
class AgreementRow : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kTickSide = 24;
    static constexpr int kGap = 6;
    static constexpr int kLineGap = 4;

    explicit AgreementRow(QWidget *parent = nullptr);

    static const QString &agreementName();
    static QColor linkColor() { return QColor(108, 171, 251); }

    ImageButton *tick() const { return m_tick; }
    QLabel *text() const { return m_text; }
    QPushButton *link() const { return m_link; }
    // Shows the tick ticked or not.
    void setAgreed(bool agreed);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    int lineHeight() const;
    bool fitsOneLine(int width) const;

    // Children of the row, gone with it.
    ImageButton *m_tick = nullptr;
    QLabel *m_text = nullptr;
    QPushButton *m_link = nullptr;
};
