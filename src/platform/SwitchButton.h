#pragma once

#include <QAbstractButton>

// An on/off switch: a rounded track with a knob, toggled by a tap or the
// space key. clicked() reports the member's taps, toggled() every change.
class SwitchButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit SwitchButton(QWidget *parent = nullptr);

    bool isOn() const { return isChecked(); }
    void setOn(bool on) { setChecked(on); }
    QSize sizeHint() const override { return QSize(51, 31); }

protected:
    void paintEvent(QPaintEvent *event) override;
};
