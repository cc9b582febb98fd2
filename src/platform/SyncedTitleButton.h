#pragma once

#include <QAbstractButton>

// A tab button of a SyncedTitleBar. The bar selects one button at a time
// and, while the pages under it scroll, tells the two buttons in view how
// far each is scrolled into view.
class SyncedTitleButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit SyncedTitleButton(QWidget *parent = nullptr)
        : QAbstractButton(parent)
    {
    }

    bool isSelected() const { return m_selected; }
    // Subclasses change their look and call the base.
    virtual void setSelected(bool selected) { m_selected = selected; }
    // share: 0 (page out of view) to 1 (page fully in view).
    virtual void adjust(double share) = 0;

private:
    bool m_selected = false;
};
