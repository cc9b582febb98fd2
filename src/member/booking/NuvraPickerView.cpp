/*
 * Wraps a NuvraDateModel in a WheelPicker below a bar with cancel and confirm buttons, and slides
 * the whole widget with one animation of its position. The wheel picker pulls row counts and
 * titles from the model through lambdas, and each rowSelected signal goes back into the model
 * through turned. Cancel, Escape, confirm and Return all end in slideAway, whose finished signal
 * hides the picker and takes it out of its parent. Only a confirm passes the model's text to the
 * delegate.
 */
#include "member/booking/NuvraPickerView.h"

#include "member/booking/NuvraPickViewDelegate.h"
#include "platform/MainScreen.h"
#include "platform/TapGuard.h"
#include "platform/WheelPicker.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPropertyAnimation>
#include <QPushButton>

// The model's start year is the current year, so the year wheel covers this year and the next 29.
NuvraPickerView::NuvraPickerView(QWidget *parent)
    : QWidget(parent)
    , m_model(QDate::currentDate().year())
{
    setObjectName(QStringLiteral("nuvraPickerView"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("NuvraPickerView { background: white; }"));
    const int w = MainScreen::width();
    resize(w, kHeight);

    m_bar = new QWidget(this);
    m_bar->setAttribute(Qt::WA_StyledBackground);
    m_bar->setStyleSheet(QStringLiteral("background: rgb(150, 150, 150);"));
    m_cancelButton = new QPushButton(QStringLiteral("取消"), m_bar);
    m_chooseButton = new QPushButton(QStringLiteral("确定"), m_bar);
    for (QPushButton *b : {m_cancelButton, m_chooseButton}) {
        b->setStyleSheet(QStringLiteral("QPushButton { color: white; background: transparent; border: none;"
                                        " font-size: 15px; }"));
        b->setFocusPolicy(Qt::NoFocus);
    }
    m_cancelButton->setObjectName(QStringLiteral("cancelButton"));
    m_chooseButton->setObjectName(QStringLiteral("chooseButton"));
    connect(m_cancelButton, &QPushButton::clicked, this, &NuvraPickerView::hiddenPickerView);
    connect(m_chooseButton, &QPushButton::clicked, this, &NuvraPickerView::hiddenPickerViewRight);

    m_pickerView = new WheelPicker(this);
    m_pickerView->setObjectName(QStringLiteral("pickerView"));
    m_pickerView->setSource(
        NuvraDateModel::kWheels, [this](int wheel) { return m_model.rowCount(wheel); },
        [this](int wheel, int row) { return m_model.title(wheel, row); });
    m_pickerView->setColumn(0, {5, w / 4, Qt::AlignCenter});
    m_pickerView->setColumn(1, {w / 4, w / 8, Qt::AlignCenter});
    m_pickerView->setColumn(2, {3 * w / 8, w / 8, Qt::AlignCenter});
    m_pickerView->setColumn(3, {3 * w / 6, w / 6, Qt::AlignRight});
    m_pickerView->setColumn(4, {4 * w / 6, w / 6, Qt::AlignRight});
    connect(m_pickerView, &WheelPicker::rowSelected, this, &NuvraPickerView::turned);

    m_slide = new QPropertyAnimation(this, "pos", this);
    m_slide->setDuration(kSlideMs);
    // The wheels are put on the model's initial selection without animation before the widget is
    // hidden.
    showSelection(false);
    hide();
}

void NuvraPickerView::resizeEvent(QResizeEvent *)
{
    // The bar reaches 2 px past each side of the widget, so its background covers the edges.
    m_bar->setGeometry(-2, 0, width() + 4, kBarHeight);
    m_cancelButton->setGeometry(12, 0, 40, kBarHeight);
    m_chooseButton->setGeometry(width() - 50, 0, 40, kBarHeight);
    m_pickerView->setGeometry(0, kBarHeight, width(), height() - kBarHeight);
}

void NuvraPickerView::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        hiddenPickerViewRight();
        break;
    case Qt::Key_Escape:
        hiddenPickerView();
        break;
    default:
        // Keys other than Return, Enter and Escape go to the base handler and are not accepted
        // here.
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void NuvraPickerView::setDelegate(QObject *delegateObject, NuvraPickViewDelegate *delegate)
{
    m_delegateObject = delegateObject;
    m_delegate = delegate;
}

void NuvraPickerView::setCurDate(const QDateTime &date)
{
    m_model.setCurDate(date);
    showSelection(true);
}

void NuvraPickerView::showSelection(bool animated)
{
    m_pickerView->reloadAllWheels();
    // All wheels are reloaded first, so the day wheel already has the current month's rows when
    // its row is selected.
    for (int wheel = 0; wheel < NuvraDateModel::kWheels; ++wheel)
        m_pickerView->selectRow(wheel, m_model.selectedRow(wheel), animated);
}

void NuvraPickerView::turned(int wheel, int row)
{
    m_model.turn(wheel, row);
    // A year or month turn can change both the day count and the day, so the day wheel is reloaded
    // and set back on the model's day without animation.
    if (wheel == NuvraDateModel::Year || wheel == NuvraDateModel::Month) {
        m_pickerView->reloadWheel(NuvraDateModel::Day);
        m_pickerView->selectRow(NuvraDateModel::Day, m_model.selectedRow(NuvraDateModel::Day), false);
    }
    m_pickerView->reloadAllWheels();
}

void NuvraPickerView::showInView(QWidget *view)
{
    // Without a parent there is no coordinate space to map view into, so nothing happens. This
    // also covers a picker that removeFromSuperview has detached.
    if (!view || !parentWidget())
        return;
    const QPoint bottom = view->mapTo(parentWidget(), QPoint(0, view->height()));
    resize(view->width(), kHeight);
    m_slide->stop();
    // Dropping the finished connection keeps a slide-away that was cut short from removing the
    // picker after it has been shown again.
    disconnect(m_slide, &QPropertyAnimation::finished, this, nullptr);
    m_slide->setStartValue(pos());
    // The end position puts the picker's bottom edge on view's bottom: for a view that ends at y
    // 600, the picker ends at y 400.
    m_slide->setEndValue(QPoint(bottom.x(), bottom.y() - kHeight));
    m_slide->start();
    raise();
    m_pickerView->setFocus();
}

void NuvraPickerView::slideAway()
{
    m_slide->stop();
    disconnect(m_slide, &QPropertyAnimation::finished, this, nullptr);
    m_slide->setStartValue(pos());
    // Slides down by its own height, 200 px, starting from wherever it stands now.
    m_slide->setEndValue(pos() + QPoint(0, height()));
    connect(m_slide, &QPropertyAnimation::finished, this, &NuvraPickerView::removeFromSuperview);
    m_slide->start();
    // The rest of a double tap on its buttons lands on nothing while it goes.
    TapGuard::absorbTransition(kSlideMs);
    if (m_myTextField)
        m_myTextField->clearFocus();
}

void NuvraPickerView::hiddenPickerView()
{
    slideAway();
}

void NuvraPickerView::hiddenPickerViewRight()
{
    slideAway();
    // The delegate is called only while its watched object still exists. The slide has only just
    // started, so the delegate gets the text before the picker is gone.
    if (m_delegateObject && m_delegate)
        m_delegate->didFinishPickView(m_model.text());
}

void NuvraPickerView::removeFromSuperview()
{
    m_slide->stop();
    disconnect(m_slide, &QPropertyAnimation::finished, this, nullptr);
    hide();
    // Once detached, the picker needs a new parent before showInView does anything again.
    setParent(nullptr);
}
