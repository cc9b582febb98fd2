/*
 * Shows the about page as a two-row list drawn entirely by a delegate. Row 0 paints the header
 * picture; row 1 paints "当前版本" on the left and, on the right, the version text held in the model,
 * which comes from versionText.
 */
#include "content/more/KVTAboutUsViewController.h"

#include "platform/NamedImage.h"
#include "platform/PaintedRowDelegate.h"
#include "platform/RowListModel.h"
#include "platform/Storyboard.h"
#include "service/AppConfig.h"
#include "ui/ListViews.h"

#include <QListView>
#include <QPainter>
#include <QVBoxLayout>

namespace {
Storyboard::Registration registration(QStringLiteral("More"), QStringLiteral("aboutus"),
                                      [] { return new KVTAboutUsViewController; });

// Row 0 the header picture (153 high), row 1 the version (44 high).
class AboutRow : public PaintedRowDelegate
{
public:
    using PaintedRowDelegate::PaintedRowDelegate;

protected:
    // Row 0 is 153 high for the header picture; row 1 is 44 high for the version.
    int rowHeight(const QModelIndex &index, int) const override { return index.row() == 0 ? 153 : 44; }

    void paintRow(QPainter *p, const QRect &rect, const QModelIndex &index) const override
    {
        p->save();
        p->fillRect(rect, Qt::white);
        if (index.row() == 0) {
            const QPixmap header = NamedImage::pixmap(QStringLiteral("about_header"));
            if (!header.isNull()) {
                // Scales the picture's device-independent size to fit the row, keeping its aspect
                // ratio, then centres it; for example, 300×200 in a 375×153 row becomes 229×153. A
                // missing picture leaves a plain white row.
                const QSize size = header.deviceIndependentSize().toSize().scaled(rect.size(), Qt::KeepAspectRatio);
                p->drawPixmap(QRect(QPoint(rect.center().x() - size.width() / 2, rect.center().y() - size.height() / 2),
                                    size),
                              header);
            }
        } else {
            p->setFont(font(15));
            p->setPen(QColor(53, 53, 53));
            // Both texts use the same rect, inset by 15 on each side, one aligned left and the
            // other right.
            p->drawText(rect.adjusted(15, 0, -15, 0), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("当前版本"));
            p->setPen(QColor(153, 153, 153));
            p->drawText(rect.adjusted(15, 0, -15, 0), Qt::AlignRight | Qt::AlignVCenter,
                        index.data(RowListModel::RowRole).toString());
            // 1px lines at the top and bottom of the version row.
            p->fillRect(QRect(rect.x(), rect.y(), rect.width(), 1), QColor(234, 234, 234));
            p->fillRect(QRect(rect.x(), rect.bottom(), rect.width(), 1), QColor(234, 234, 234));
        }
        p->restore();
    }
};
} // namespace

KVTAboutUsViewController::KVTAboutUsViewController(QObject *parent)
    : KVTBaseViewController(parent)
{
    setTitle(QStringLiteral("关于我们"));
}

QString KVTAboutUsViewController::versionText(const QString &shortVersion)
{
    return QStringLiteral("v") + shortVersion;
}

void KVTAboutUsViewController::viewDidLoad()
{
    KVTBaseViewController::viewDidLoad();
    auto *layout = new QVBoxLayout(view());
    layout->setContentsMargins(0, 0, 0, 0);
    m_tableView = ListViews::plainList(view(), QColor(241, 242, 246));
    m_rows = new RowListModel(this);
    // Row 0's text stays empty because the delegate draws the picture there; row 1 gets, for
    // example, "v1.0.0".
    m_rows->setRows({QString(), versionText(AppConfig::shortVersion())});
    m_tableView->setModel(m_rows);
    new AboutRow(m_tableView);
    layout->addWidget(m_tableView);
}
