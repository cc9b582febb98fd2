#pragma once

#include "ui/KVTBaseTableViewController.h"

class QLabel;
class QStandardItemModel;

// The member's points: the total and the activity picture, with the ways
// to the ledger, the exchange records, the activities, the rules and back
// to the mall. Asks for the total each time it is about to appear.
class KVTMineGradesViewController : public KVTBaseTableViewController
{
    Q_OBJECT
public:
    explicit KVTMineGradesViewController(QObject *parent = nullptr);

    // The total as shown: whole number, always with group separators in the
    // given locale's style, without any "$".
    static QString totalText(const QString &totalIntegral, const QLocale &locale);

    QLabel *totalGradesLabel() const { return m_totalGradesLabel; }
    QLabel *activityImage() const { return m_activityImage; }

    void gradesDetail();
    void convertsRecord();
    void convertGoods();
    void gradesRuleBtnClick();
    // A tap on a row: section 1 opens the activity list; every row is
    // deselected half a second later.
    void didSelectRow(int section);

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void getTotalIntegral();
    void push(Screen *screen);

    QStandardItemModel *m_rows = nullptr;
    QLabel *m_totalGradesLabel = nullptr;
    QLabel *m_activityImage = nullptr;
    bool m_ruleOut = false;
};
