#pragma once

#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTextEdit>
#include <QWidget>

// The update prompt's card: release notes, the new version and the buttons
// of both forms, all buttons hidden until the owner picks a form. It has no
// behaviour of its own: the owner connects the buttons.
class KVTUpdateView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kWidth = 231;
    static constexpr int kHeight = 325;

    static KVTUpdateView *loadFromNib(QWidget *parent = nullptr);

    QPointer<QTextEdit> updateListView;
    QPointer<QLabel> versionLabel;
    QPointer<QPushButton> cancleBtn;
    QPointer<QPushButton> confirmBtn;
    QPointer<QFrame> vLine;
    QPointer<QPushButton> singleUpdateBtn;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    explicit KVTUpdateView(QWidget *parent);
};
