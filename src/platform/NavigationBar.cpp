#include "platform/NavigationBar.h"

#include <QLabel>
#include <QPainter>
#include <QTextDocument>

NavigationBar::NavigationBar(QWidget *parent)
    : QWidget(parent)
    , m_titleLabel(new QLabel(this))
{
    setFixedHeight(kHeight);
    m_titleLabel->setObjectName(QStringLiteral("navigationTitle"));
    m_titleLabel->setAlignment(Qt::AlignCenter);
    // Titles may come from the service (a category's name): never markup.
    m_titleLabel->setTextFormat(Qt::PlainText);
    QFont f = font();
    f.setPixelSize(17);
    f.setBold(true);
    m_titleLabel->setFont(f);
    setTitleColor(m_titleColor);
}

void NavigationBar::setTitle(const QString &title)
{
    m_title = title;
    updateTitleText();
}

QString NavigationBar::title() const
{
    return m_title;
}

void NavigationBar::setTitleFont(const QFont &font)
{
    m_titleLabel->setFont(font);
    updateTitleText();
}

void NavigationBar::updateTitleText()
{
    // A title wider than its room ends in an ellipsis; a centred label
    // would cut it at both ends.
    // A title view replaces the label: no text layout for a label not
    // drawn (setting the view back to none lays the title out again).
    const int room = m_titleView ? 0 : m_titleLabel->width();
    m_titleLabel->setText(room > 0 ? m_titleLabel->fontMetrics().elidedText(m_title, Qt::ElideRight, room) : m_title);
    // Tool tips read markup on their own; a title is text.
    m_titleLabel->setToolTip(m_titleLabel->text() == m_title ? QString() : Qt::convertFromPlainText(m_title));
}

void NavigationBar::setTitleColor(const QColor &color)
{
    m_titleColor = color;
    QPalette pal = m_titleLabel->palette();
    pal.setColor(QPalette::WindowText, color);
    m_titleLabel->setPalette(pal);
}

void NavigationBar::setBackgroundImage(const QPixmap &image)
{
    m_background = image;
    update();
}

void NavigationBar::setShadowImage(const QPixmap &image)
{
    m_shadow = !image.isNull();
    update();
}

void NavigationBar::setTitleView(QWidget *view)
{
    if (m_titleView && m_titleView != view) {
        m_titleView->hide();
        m_titleView->setParent(nullptr);
    }
    m_titleView = view;
    if (view) {
        view->setParent(this);
        view->show();
    }
    m_titleLabel->setVisible(!view);
    layoutItems();
}

void NavigationBar::setLeftItem(QWidget *item)
{
    if (m_left && m_left != item) {
        m_left->hide();
        m_left->setParent(nullptr);
    }
    m_left = item;
    if (item) {
        item->setParent(this);
        item->show();
    }
    layoutItems();
}

void NavigationBar::setRightItems(const QList<QWidget *> &items)
{
    for (const auto &old : std::as_const(m_right))
        if (old && !items.contains(old.data())) {
            old->hide();
            old->setParent(nullptr);
        }
    m_right.clear();
    for (QWidget *item : items) {
        item->setParent(this);
        item->show();
        m_right << item;
    }
    layoutItems();
}

void NavigationBar::layoutItems()
{
    const int top = kHeight - kBarHeight;
    int left = 8;
    if (m_left) {
        m_left->adjustSize();
        const QSize s = m_left->size();
        // The item's contents rect starts at the margin; what it draws
        // beyond (an image moved by its insets) reaches into the margin.
        const QMargins overhang = m_left->contentsMargins();
        m_left->move(left - overhang.left(), top + (kBarHeight - s.height()) / 2);
        left += s.width() - overhang.left();
    }
    int right = width() - 8;
    for (const auto &item : std::as_const(m_right)) {
        if (!item)
            continue;
        item->adjustSize();
        const QSize s = item->size();
        right -= s.width();
        item->move(right, top + (kBarHeight - s.height()) / 2);
        right -= 6;
    }
    // Keep the title centred on the bar, clear of the items.
    const int side = qMax(left, width() - right) + 4;
    m_titleLabel->setGeometry(side, top, qMax(0, width() - 2 * side), kBarHeight);
    updateTitleText();
    if (m_titleView) {
        QSize s = m_titleView->sizeHint().isValid() ? m_titleView->sizeHint() : m_titleView->size();
        s = s.boundedTo(QSize(qMax(0, width() - 2 * side), kBarHeight));
        m_titleView->setGeometry((width() - s.width()) / 2, top + (kBarHeight - s.height()) / 2, s.width(), s.height());
    }
}

void NavigationBar::resizeEvent(QResizeEvent *)
{
    layoutItems();
}

void NavigationBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (m_background.isNull())
        p.fillRect(rect(), Qt::white);
    else
        p.drawPixmap(rect(), m_background);
    if (m_shadow)
        p.fillRect(0, height() - 1, width(), 1, QColor(0, 0, 0, 50));
}
