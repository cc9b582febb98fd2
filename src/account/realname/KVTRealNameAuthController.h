#pragma once

#include "ui/KVTBaseViewController.h"
#include "ui/RequestGuard.h"

#include <QPointer>

class FilteredLineEdit;
class ImageButton;
class QLabel;
class QLineEdit;
class QPushButton;

// The real-name verification form: real name and identity-card number,
// checked by the service.
class KVTRealNameAuthController : public KVTBaseViewController
{
    Q_OBJECT
    Q_PROPERTY(QString from READ from WRITE setFrom)
    Q_PROPERTY(QString IDNum READ IDNum WRITE setIDNum)
public:
    explicit KVTRealNameAuthController(QObject *parent = nullptr);
    QString pageName() const override { return QStringLiteral("KVTRealNameAuthController"); }

    // "PUSHBACK", "FROMREGISTER" or "KFROMCHP".
    QString from() const { return m_from; }
    void setFrom(const QString &from) { m_from = from; }
    // A card number known from the card activation.
    QString IDNum() const { return m_IDNum; }
    void setIDNum(const QString &idNum) { m_IDNum = idNum; }
    bool isMan() const { return m_isMan; }
    bool isRequesting() const { return m_request.isOut(); }

    QPointer<FilteredLineEdit> nameTextF;
    QPointer<FilteredLineEdit> IDTextF;
    QPointer<ImageButton> manBtn;
    QPointer<ImageButton> womanBtn;
    QPointer<QPushButton> rightBarItem; // "跳过"
    QPointer<ImageButton> backItem;
    QPointer<QLabel> phoneLabel;
    QPointer<QPushButton> nextBtn;

    // Longest texts the two fields take; deleting always passes.
    static constexpr int kMaxCardLength = 18;
    static constexpr int kMaxNameLength = 30;

    void nextBtnClick();
    void backBtn();
    void skipBtnclick();
    void manButtonClick();
    void womanBtnClick();
    void telButton();

protected:
    void viewDidLoad() override;

private:
    void setSexImages();
    void verified();
    void requestEnded();

    QString m_from;
    QString m_IDNum;
    bool m_isMan = true;
    RequestGuard m_request{this};
};
