#pragma once

#include "member/booking/NuvraDateModel.h"

#include <QPointer>
#include <QWidget>

class NuvraPickViewDelegate;
#include <QLineEdit>
class QPropertyAnimation;
class QPushButton;
class WheelPicker;

// The booking form's date-time picker: a bar with "取消" and "确定" over
// five wheels (year, month, day, hour, minute). It slides up in a view and
// away again; "确定" reports the chosen minute to its delegate at once.
// The delegate is not owned.
class NuvraPickerView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kHeight = 200;
    static constexpr int kBarHeight = 40;
    static constexpr int kSlideMs = 600;

    explicit NuvraPickerView(QWidget *parent = nullptr);

    // delegateObject is watched, so a delegate that is gone gets nothing.
    void setDelegate(QObject *delegateObject, NuvraPickViewDelegate *delegate);
    void setMyTextField(QLineEdit *field) { m_myTextField = field; }

    void setCurDate(const QDateTime &date);
    // Slides up to the bottom of view (in this picker's parent).
    void showInView(QWidget *view);
    // Cancel: slides down and goes.
    void hiddenPickerView();
    // Confirm: reports the chosen minute at once, then slides down and goes.
    void hiddenPickerViewRight();
    // Gone at once: no slide, out of its parent.
    void removeFromSuperview();

    static int isAllDay(int year, int month) { return NuvraDateModel::isAllDay(year, month); }

    const NuvraDateModel &model() const { return m_model; }
    QString string() const { return m_model.text(); }
    WheelPicker *pickerView() const { return m_pickerView; }
    QPushButton *cancelButton() const { return m_cancelButton; }
    QPushButton *chooseButton() const { return m_chooseButton; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    // Return confirms and Escape cancels, from the wheels too.
    void keyPressEvent(QKeyEvent *event) override;

private:
    void turned(int wheel, int row);
    void showSelection(bool animated);
    void slideAway();

    NuvraDateModel m_model;
    WheelPicker *m_pickerView = nullptr;
    QWidget *m_bar = nullptr;
    QPushButton *m_cancelButton = nullptr;
    QPushButton *m_chooseButton = nullptr;
    QPropertyAnimation *m_slide = nullptr;
    QPointer<QObject> m_delegateObject;
    NuvraPickViewDelegate *m_delegate = nullptr;
    QPointer<QLineEdit> m_myTextField;
};
