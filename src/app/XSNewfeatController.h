#pragma once

#include "platform/Screen.h"

class PagingScrollArea;
class XSNewfeatView;

// The guide pages of the first launch: three pictures side by side, one
// page at a time.
class XSNewfeatController : public Screen
{
    Q_OBJECT
public:
    static constexpr int kPageCount = 3;

    explicit XSNewfeatController(QObject *parent = nullptr);

    PagingScrollArea *collectionView() const { return m_collection; }
    QList<XSNewfeatView *> pages() const;

protected:
    void viewDidLoad() override;

private:
    PagingScrollArea *m_collection = nullptr;
};
