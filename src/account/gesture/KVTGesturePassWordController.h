#pragma once

#include "ui/KVTBaseViewController.h"

#include <QPointer>
#include <memory>

class KVTSetting;
class SwitchButton;
class QPushButton;

// The gesture settings page: the lock switch, the trace switch and the
// change-gesture row. The lock and a new gesture go through the login
// password confirmation; the trace switch is saved at once.
class KVTGesturePassWordController : public KVTBaseViewController
{
    Q_OBJECT
public:
    explicit KVTGesturePassWordController(QObject *parent = nullptr);
    ~KVTGesturePassWordController() override;
    QString pageName() const override { return QStringLiteral("KVTGesturePassWordController"); }

    QPointer<SwitchButton> gesturePassWordSwich;
    QPointer<SwitchButton> gestureLineSwich;
    QPointer<QWidget> gestureLineView;
    QPointer<QPushButton> changeGesturePasswordView;

    KVTSetting *setting() const { return m_setting.get(); }

    void openGestureClick();
    void hiddenLocusClick();
    void changeGesturePassword();

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void pushConfirm(bool isChangeGesture);
    void showRows();

    std::unique_ptr<KVTSetting> m_setting;
};
