#pragma once

#include "member/booking/NuvraPickViewDelegate.h"
#include "member/booking/NuvraPickerView.h"
#include "member/card/KVTVipTicketsModel.h"
#include "platform/NavigationContainer.h"
#include "platform/ToastGate.h"
#include "ui/KVTBaseTableViewController.h"
#include "ui/STAlertView.h"

#include <QDateTime>
#include <QPointer>
#include <QStringList>
#include <functional>

class FilteredLineEdit;
class NavigationContainer;
class NuvraPickerView;
class QLabel;
class QLineEdit;
class QPushButton;
class STAlertView;
class QWidget;

// The booking form of a usable service ticket: time of use, passenger,
// document, phone, service kind, terminal, flight and special needs, sent
// as one reservation. Both times come from the date-time picker only.
class KVTAddOrderController : public KVTBaseTableViewController, public NuvraPickViewDelegate
{
    Q_OBJECT
public:
    struct CardKind
    {
        QString name;
        QString code;
    };
    static const QList<CardKind> &cardKinds();
    static constexpr int kPhoneLimit = 11;
    static constexpr int kPopDelayMs = 2500;

    explicit KVTAddOrderController(QObject *parent = nullptr);
    ~KVTAddOrderController() override;

    // The time rule: the chosen minute must lie at least one calendar day
    // after now; a text that reads as no date is too soon.
    static bool isAtLeastOneDayAhead(const QString &text, const QDateTime &now);
    // Where "now" comes from; tests set their own.
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }

    void setModel(const KVTVipTicketsModel &model) { m_model = model; }
    const KVTVipTicketsModel &model() const { return m_model; }
    void setMemberNum(const QString &memberNum);
    QString memberNum() const { return m_memberNum; }
    QString cardType() const { return m_cardType; }
    QString flyServceType() const { return m_flyServceType; }
    QString flyNumType() const { return m_flyNumType; }
    bool isUseTime() const { return m_isUseTime; }
    bool isShowToast() const { return m_toastGate.isOpen(); }
    bool isSubmitted() const { return m_submitted; }
    bool isSending() const { return m_sending; }

    // Actions.
    void chooseCard();
    void cardsBtnClick(int tag);
    void dateBtnClick();
    void flyTimeBtnClick();
    void nationalBtnClick();
    void internationalBtnClick();
    void t1BtnClick();
    void t2BtnClick();
    void t3BtnClick();
    void confirmBtnClick();

    void didFinishPickView(const QString &date) override;

    // The form's own toast: on the key window, one at a time.
    void makeFormToast(const QString &text);

    QLineEdit *useTimeF() const { return m_useTimeF; }
    QLineEdit *nameTextF() const { return m_nameTextF; }
    QLineEdit *cardsNumF() const { return m_cardsNumF; }
    FilteredLineEdit *phoneNumF() const { return m_phoneNumF; }
    QLineEdit *flyNumF() const { return m_flyNumF; }
    QLineEdit *startCityF() const { return m_startCityF; }
    QLineEdit *endCltyF() const { return m_endCltyF; }
    QLineEdit *startFlyTimeF() const { return m_startFlyTimeF; }
    QLineEdit *needsF() const { return m_needsF; }
    QLabel *cardsLabel() const { return m_cardsLabel; }
    QLabel *vipNumLabel() const { return m_vipNumLabel; }
    QPushButton *nationalBtn() const { return m_nationalBtn; }
    QPushButton *internationalBtn() const { return m_internationalBtn; }
    QPushButton *t1Btn() const { return m_t1Btn; }
    QPushButton *t2Btn() const { return m_t2Btn; }
    QPushButton *t3Btn() const { return m_t3Btn; }
    QPushButton *confirmBtn() const { return m_confirmBtn; }
    QWidget *cards() const { return m_cards; }
    NuvraPickerView *nuvraPickerView() const { return m_picker; }
    STAlertView *alertView() const { return m_alertView; }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void openPicker(bool useTime);
    // While a booking is out (and after it went through) the member stays
    // to see its outcome: no back button, no swipe back.
    void setLeavable(bool leavable);
    void send();
    void selectOne(QPushButton *chosen, const QList<QPushButton *> &group);

    KVTVipTicketsModel m_model;
    QString m_memberNum;
    QString m_cardType = QStringLiteral("1");
    QString m_flyServceType = QStringLiteral("2");
    QString m_flyNumType = QStringLiteral("T1");
    bool m_isUseTime = true;
    ToastGate m_toastGate;
    bool m_filled = false;
    bool m_sending = false;
    bool m_submitted = false;
    std::function<QDateTime()> m_clock;

    QPointer<NuvraPickerView> m_picker;
    // The stack whose swipe back is held off while the booking is out.
    QPointer<NavigationContainer> m_heldNav;
    QPointer<STAlertView> m_alertView;
    QLineEdit *m_useTimeF = nullptr;
    QLineEdit *m_nameTextF = nullptr;
    QLineEdit *m_cardsNumF = nullptr;
    FilteredLineEdit *m_phoneNumF = nullptr;
    QLineEdit *m_flyNumF = nullptr;
    QLineEdit *m_startCityF = nullptr;
    QLineEdit *m_endCltyF = nullptr;
    QLineEdit *m_startFlyTimeF = nullptr;
    QLineEdit *m_needsF = nullptr;
    QLabel *m_cardsLabel = nullptr;
    QLabel *m_vipNumLabel = nullptr;
    QPushButton *m_nationalBtn = nullptr;
    QPushButton *m_internationalBtn = nullptr;
    QPushButton *m_t1Btn = nullptr;
    QPushButton *m_t2Btn = nullptr;
    QPushButton *m_t3Btn = nullptr;
    QPushButton *m_confirmBtn = nullptr;
    QWidget *m_cards = nullptr;
    // The document-type row the menu opens under.
    QPointer<QWidget> m_cardsRow;
    bool m_cardsRowPressed = false;
};
