#pragma once

#include <QScrollArea>

// A horizontal scroll area that rests on whole pages, each the width of
// the viewport. Dragging, the wheel and the arrow keys turn pages.
class PagingScrollArea : public QScrollArea
{
    Q_OBJECT
public:
    explicit PagingScrollArea(QWidget *parent = nullptr);

    int pageCount() const;
    int currentPage() const;
    void setCurrentPage(int page);

Q_SIGNALS:
    void pageChanged(int page);

protected:
    bool viewportEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    int m_dragStartX = -1;
    int m_dragStartValue = 0;
};
