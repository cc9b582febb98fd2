/*
 * Runs the exchange confirmation page, which is registered with the storyboard under two names.
 * The product page's properties and the server response are read once in `viewDidLoad`. The
 * section/row model (address, product, optional vouchers, points sum) is then flattened by
 * `reloadData` into `m_rows`. The custom row delegate paints from `m_rows`, and taps come back
 * through `didSelectRow`. Submitting goes from a confirm alert to `sendOrder` and then to
 * `orderAnswered`, and ends in a success alert that leads to the member's orders or back to the
 * first screen. `m_orderOut` and `m_successAlertUp` keep that sequence from repeating or being
 * lost.
 */
#include "mall/exchange/KVTViewConMarkMantroller.h"

#include "mall/address/KVTAddAddressController.h"
#include "mall/address/KVTChooseAddressController.h"
#include "mall/facade/KVTModelView.h"
#include "platform/ImageButton.h"
#include "platform/NamedImage.h"
#include "platform/NavigationContainer.h"
#include "platform/PaintedRowDelegate.h"
#include "platform/RowListModel.h"
#include "platform/Storyboard.h"
#include "service/JsonMapper.h"
#include "service/KVTExtension.h"
#include "service/KVTUserModel.h"
#include "ui/STAlertView.h"

#include <QJsonArray>
#include <QListView>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <QtNumeric>

#include <functional>
#include <limits>

namespace {
// The storyboard builds this page on demand from the factory, with no parent object.
const Storyboard::Registration registration(QStringLiteral("PointMarket"), QStringLiteral("markManm"),
                                             [] { return new KVTViewConMarkMantroller; });

const QColor kPageBackground(241, 242, 246);
const QColor kText(53, 53, 53);
const QColor kQuantity(245, 93, 118);
const QColor kOrange(255, 138, 15);

constexpr int kFooterHeight = 80;

qint64 integerValue(const QJsonValue &value)
{
    return JsonMapper::wholeNumber(value);
}

QString giftIdOf(const QJsonObject &gift)
{
    return JsonMapper::textOf(gift.value(QStringLiteral("giftId")));
}
} // namespace

// Paints every row of the confirmation from what the page says it shows.
class KVTViewConMarkRowDelegate : public PaintedRowDelegate
{
public:
    // The page is held through a `QPointer` (see `m_page`), so painting after the page is deleted
    // draws nothing.
    KVTViewConMarkRowDelegate(QAbstractItemView *view, KVTViewConMarkMantroller *page)
        : PaintedRowDelegate(view)
        , m_page(page)
    {
    }

protected:
    void paintRow(QPainter *painter, const QRect &rect, const QModelIndex &index) const override
    {
        // Model rows beyond `m_rows` are skipped, so the delegate never reads past the flat list.
        if (!m_page || index.row() >= m_page->m_rows.size())
            return;
        const auto &ref = m_page->m_rows.at(index.row());
        switch (ref.kind) {
        case KVTViewConMarkMantroller::RowRef::Header:
        case KVTViewConMarkMantroller::RowRef::Footer:
            painter->fillRect(rect, kPageBackground);
            break;
        case KVTViewConMarkMantroller::RowRef::Address:
            m_page->addressCell().paint(painter, rect);
            break;
        case KVTViewConMarkMantroller::RowRef::Product:
            m_page->productCell().paint(painter, rect, this);
            break;
        case KVTViewConMarkMantroller::RowRef::GiftTitle:
            paintGiftTitle(painter, rect);
            break;
        case KVTViewConMarkMantroller::RowRef::Gift:
            // Row 0 of the voucher section is the title, so section row 3 paints `m_gifts[2]`.
            m_page->giftCell(ref.row - 1).paint(painter, rect);
            break;
        case KVTViewConMarkMantroller::RowRef::PointSum:
            painter->fillRect(rect, Qt::white);
            m_page->pointSumText().paint(painter, rect.adjusted(15, 0, -15, 0), PaintedRowDelegate::font(13), kText,
                                         Qt::AlignRight | Qt::AlignVCenter);
            break;
        }
    }

    // The height was fixed when `reloadData` built the row: 10 or 1 for headers, 80 for the
    // footer, and 35 to 106 for content rows.
    int rowHeight(const QModelIndex &index, int) const override
    {
        if (!m_page || index.row() >= m_page->m_rows.size())
            return 0;
        return m_page->m_rows.at(index.row()).height;
    }

private:
    void paintGiftTitle(QPainter *painter, const QRect &rect) const
    {
        painter->fillRect(rect, Qt::white);
        painter->setPen(kText);
        painter->setFont(PaintedRowDelegate::font(14));
        painter->drawText(rect.adjusted(15, 0, -40, 0), Qt::AlignLeft | Qt::AlignVCenter,
                          QStringLiteral("使用积分抵用券"));
        // The arrow points down while open and is turned half a turn while collapsed.
        painter->save();
        // The origin is moved to 22 px left of the right edge, just under the vertical centre, so
        // the chevron below can be drawn and rotated about that point.
        painter->translate(rect.right() - 22, rect.center().y() + 1);
        if (!m_page->isGiftSectionOpen())
            painter->rotate(180);
        painter->setPen(QPen(QColor(170, 170, 170), 1.5));
        // The two strokes form a V 10 px wide and 5 px tall.
        painter->drawLine(QPointF(-5, -2.5), QPointF(0, 2.5));
        painter->drawLine(QPointF(0, 2.5), QPointF(5, -2.5));
        painter->restore();
        painter->setPen(QColor(236, 236, 238));
        painter->drawLine(rect.left() + 15, rect.bottom(), rect.right(), rect.bottom());
    }

    QPointer<KVTViewConMarkMantroller> m_page;
};

namespace {
// The page's list; keeps the footer's button on the footer row whenever
// rows are laid out, scrolled or resized.
class KVTViewConMarkList : public QListView
{
public:
    using QListView::QListView;
    // Set by `loadView` to `placeSubmitButton` and cleared in the page's destructor.
    std::function<void()> onGeometryChange;

protected:
    void updateGeometries() override
    {
        // The base relayout runs first, so the hook sees current item rects.
        QListView::updateGeometries();
        if (onGeometryChange)
            onGeometryChange();
    }
    void scrollContentsBy(int dx, int dy) override
    {
        QListView::scrollContentsBy(dx, dy);
        if (onGeometryChange)
            onGeometryChange();
    }
};
} // namespace

KVTViewConMarkMantroller::KVTViewConMarkMantroller(QObject *parent)
    : KVTBaseViewController(parent)
{
    setTitle(QStringLiteral("确认订单"));
}

// `m_tableView` is only ever set in `loadView`, to a `KVTViewConMarkList`, which is what the cast
// below relies on.
KVTViewConMarkMantroller::~KVTViewConMarkMantroller()
{
    // The base deletes the view later; the list must not call back into a page that is gone.
    if (m_tableView)
        static_cast<KVTViewConMarkList *>(m_tableView.data())->onGeometryChange = nullptr;
}

QListView *KVTViewConMarkMantroller::tableView() const
{
    return m_tableView;
}

QWidget *KVTViewConMarkMantroller::loadView()
{
    QWidget *v = KVTBaseViewController::loadView();
    QPalette pal = v->palette();
    // The page and the list base share one background colour, so header and footer gaps look like
    // the page behind them.
    pal.setColor(QPalette::Window, kPageBackground);
    v->setPalette(pal);
    auto *layout = new QVBoxLayout(v);
    layout->setContentsMargins(0, 0, 0, 0);

    auto *list = new KVTViewConMarkList(v);
    m_tableView = list;
    m_tableView->setFrameShape(QFrame::NoFrame);
    m_tableView->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_tableView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Selection and focus are off; row taps arrive only through the delegate's `rowTapped` signal.
    m_tableView->setSelectionMode(QAbstractItemView::NoSelection);
    m_tableView->setFocusPolicy(Qt::NoFocus);
    // Row heights range from 1 to 106 px, so uniform sizes must stay off.
    m_tableView->setUniformItemSizes(false);
    QPalette listPal = m_tableView->palette();
    listPal.setColor(QPalette::Base, kPageBackground);
    m_tableView->setPalette(listPal);
    // The model lives under the list and holds only each row's kind; all other row data stays in
    // `m_rows`.
    m_model = new RowListModel(m_tableView);
    m_tableView->setModel(m_model);
    auto *delegate = new KVTViewConMarkRowDelegate(m_tableView, this);
    connect(delegate, &PaintedRowDelegate::rowTapped, this, [this](const QModelIndex &index) {
        // The flat index is mapped back to (section, row); taps on header and footer rows are
        // dropped.
        if (index.row() < m_rows.size()) {
            const RowRef ref = m_rows.at(index.row());
            if (ref.kind != RowRef::Header && ref.kind != RowRef::Footer)
                didSelectRow(ref.section, ref.row);
        }
    });
    layout->addWidget(m_tableView);

    // The footer's button lives on the viewport and follows the footer row.
    m_submitButton = new ImageButton(m_tableView->viewport());
    m_submitButton->setText(QStringLiteral("提交订单"));
    m_submitButton->setTitleColor(Qt::white);
    m_submitButton->setFont(PaintedRowDelegate::font(16));
    connect(m_submitButton, &QAbstractButton::clicked, this, &KVTViewConMarkMantroller::submitProduct);
    // This is installed after the button exists, so the first relayout can already place it.
    list->onGeometryChange = [this] { placeSubmitButton(); };
    return v;
}

void KVTViewConMarkMantroller::viewDidLoad()
{
    KVTBaseViewController::viewDidLoad();
    // The order matters. `readResponse` sets `m_address` and the voucher count, then the button
    // state depends on the address, and the rows depend on the voucher count.
    readResponse();
    updateSubmitButton();
    reloadData();
}

void KVTViewConMarkMantroller::readResponse()
{
    // On an error the toast is shown and nothing is read, so the address and voucher fields keep
    // their previous values.
    if (KVTExtension::errorCode(m_responseDic) != 0) {
        makeToastTip(KVTExtension::errorMessage(m_responseDic));
        return;
    }
    const QJsonObject data = m_responseDic.value(QStringLiteral("data")).toObject();
    const QJsonValue defaultAddress = data.value(QStringLiteral("defaultAddress"));
    // An address is taken only when it is an object with a non-empty addrId text; otherwise the
    // page starts with no address and submit stays disabled.
    if (defaultAddress.isObject() && !JsonMapper::textOf(defaultAddress.toObject().value(QStringLiteral("addrId"))).isEmpty())
        m_address = JsonMapper::fromJson<KVTAddressModel>(defaultAddress.toObject());
    else
        m_address.reset();

    m_gifts.clear();
    for (const QJsonValue &gift : data.value(QStringLiteral("giftList")).toArray()) {
        if (gift.isObject())
            m_gifts.append(gift.toObject());
    }
    // A title row plus one row per voucher means the section starts open; with 3 vouchers this is
    // 4. No vouchers gives 0 and removes the section.
    m_giftRowCount = m_gifts.isEmpty() ? 0 : int(m_gifts.size()) + 1;
}

// Sections

int KVTViewConMarkMantroller::numberOfSections() const
{
    // A collapsed voucher section still counts as 1, so only an empty voucher list drops the
    // section and moves the points sum to section 2.
    return m_giftRowCount > 0 ? 4 : 3;
}

KVTViewConMarkMantroller::SectionKind KVTViewConMarkMantroller::kindOfSection(int section) const
{
    switch (section) {
    case 0:
        return AddressSection;
    case 1:
        return ProductSection;
    case 2:
        return m_giftRowCount > 0 ? GiftSection : PointSumSection;
    default:
        return PointSumSection;
    }
}

int KVTViewConMarkMantroller::numberOfRowsInSection(int section) const
{
    if (section < 0 || section >= numberOfSections())
        return 0;
    // Out-of-range sections have no rows; the voucher section has `m_giftRowCount` rows and every
    // other section has one.
    return kindOfSection(section) == GiftSection ? m_giftRowCount : 1;
}

int KVTViewConMarkMantroller::heightForRow(int section, int row) const
{
    switch (kindOfSection(section)) {
    case AddressSection:
        return 75;
    case ProductSection:
        return 106;
    case GiftSection:
        return row == 0 ? 35 : 44;
    case PointSumSection:
        // The points sum row is 44 px under a voucher section and 35 px without one.
        return m_giftRowCount > 0 ? 44 : 35;
    }
    return 0;
}

int KVTViewConMarkMantroller::heightForHeaderInSection(int section) const
{
    const SectionKind kind = kindOfSection(section);
    // A 10 px gap goes above the address and product sections and a 1 px line above the others.
    return kind == AddressSection || kind == ProductSection ? 10 : 1;
}

void KVTViewConMarkMantroller::didSelectRow(int section, int row)
{
    switch (kindOfSection(section)) {
    case AddressSection:
        openAddressChooser();
        return;
    case ProductSection:
    case PointSumSection:
        return;
    case GiftSection:
        break;
    }
    // Tapping the voucher title toggles between collapsed (1) and open (vouchers + 1). The chosen
    // voucher is kept while collapsed, so the total still counts it.
    if (row == 0) {
        m_giftRowCount = isGiftSectionOpen() ? 1 : int(m_gifts.size()) + 1;
        reloadData();
        return;
    }
    const int giftIndex = row - 1;
    if (giftIndex < 0 || giftIndex >= m_gifts.size())
        return;
    const QJsonObject &gift = m_gifts.at(giftIndex);
    // Vouchers are matched by giftId text: tapping the chosen one clears the choice, and any other
    // becomes the new choice.
    if (m_selectedGift && giftIdOf(*m_selectedGift) == giftIdOf(gift))
        m_selectedGift.reset();
    else
        m_selectedGift = gift;
    reloadData();
}

// Rows

KVTAddressMarkTableViewCell KVTViewConMarkMantroller::addressCell() const
{
    return KVTAddressMarkTableViewCell::withAddress(m_address);
}

KVTOrdersTableViewCell KVTViewConMarkMantroller::productCell() const
{
    KVTOrdersTableViewCell cell;
    // Only the first picture's picUrl is used; no pictures leaves the address empty, and the
    // product cell then draws an empty box.
    if (!m_productModel.picsList.isEmpty())
        cell.productImageView = JsonMapper::textOf(m_productModel.picsList.first().toObject().value(QStringLiteral("picUrl")));
    cell.titleLabel = m_productModel.name;
    cell.pointLabel = KVTOrdersTableViewCell::pointText(m_detailModel.points);
    cell.detailLabel = optionsText(m_listArray, m_detailModel);
    return cell;
}

// Each title adds one "name:value " part with a trailing space. Any title other than the three
// known names is shown as the pattern part, so ["颜色", "尺寸"] yields "颜色:<color> 尺寸:<size> ".
QString KVTViewConMarkMantroller::optionsText(const QStringList &titles, const KVTSecondProductModel &variant)
{
    QString text;
    for (const QString &title : titles) {
        if (title == QStringLiteral("颜色"))
            text += QStringLiteral("颜色:%1 ").arg(variant.color.bizdesc);
        else if (title == QStringLiteral("尺寸"))
            text += QStringLiteral("尺寸:%1 ").arg(variant.pSize.bizdesc);
        else if (title == QStringLiteral("规格"))
            text += QStringLiteral("规格:%1 ").arg(variant.standard.bizdesc);
        else
            text += QStringLiteral("图案:%1 ").arg(variant.pattern.bizdesc);
    }
    return text;
}

KVTGiftTableViewCell KVTViewConMarkMantroller::giftCell(int giftIndex) const
{
    // An index outside `m_gifts` yields an empty object.
    const QJsonObject gift = m_gifts.value(giftIndex);
    // Every voucher whose giftId text equals the chosen one's draws as chosen.
    const bool selected = m_selectedGift && giftIdOf(*m_selectedGift) == giftIdOf(gift);
    return KVTGiftTableViewCell::withGift(gift, selected);
}

qint64 KVTViewConMarkMantroller::pointsTotal(const QString &numbers, const QString &points,
                                              const std::optional<QJsonObject> &gift)
{
    qint64 product = 0;
    // Absurd figures saturate instead of wrapping round.
    if (qMulOverflow(integerValue(numbers), integerValue(points), &product))
        product = (integerValue(numbers) < 0) != (integerValue(points) < 0) ? std::numeric_limits<qint64>::min()
                                                                          : std::numeric_limits<qint64>::max();
    const qint64 voucher = gift ? integerValue(gift->value(QStringLiteral("giftValue"))) : 0;
    qint64 total = 0;
    // A voucher worth at least the product gives 0. Subtraction can only overflow when the voucher
    // is negative and the product is large, and that case is capped at the maximum.
    if (product > voucher && qSubOverflow(product, voucher, &total))
        total = std::numeric_limits<qint64>::max();
    return total;
}

StyledText KVTViewConMarkMantroller::pointSumText(const QString &numbers, qint64 total)
{
    const QString totalText = QString::number(total);
    // The fixed part " 件商品  积分总计：" is 11 characters, so after "共 " and the quantity the total
    // starts at 13 + quantity length.
    const QString text = QStringLiteral("共 %1 件商品  积分总计：%2积分").arg(numbers, totalText);
    const int quantityLength = int(numbers.size());
    StyledText styled(text);
    // With quantity "2" and total 200 the text is 19 characters long. "共" gets 13 px, "2" at index
    // 2 gets 14 px pink, indices 4–13 get 13 px, "200" from 14 gets 15 px orange, and the last two
    // characters get 12 px orange.
    styled.setPixelSize(0, 1, 13).setColor(0, 1, kText);
    styled.setPixelSize(2, quantityLength, 14).setColor(2, quantityLength, kQuantity);
    styled.setPixelSize(3 + quantityLength, 10, 13).setColor(3 + quantityLength, 10, kText);
    const int totalStart = 13 + quantityLength;
    styled.setPixelSize(totalStart, int(totalText.size()), 15).setColor(totalStart, int(totalText.size()), kOrange);
    styled.setPixelSize(int(text.size()) - 2, 2, 12).setColor(int(text.size()) - 2, 2, kOrange);
    return styled;
}

StyledText KVTViewConMarkMantroller::pointSumText() const
{
    // This is recomputed on every paint, so changes to the voucher choice or the quantity show
    // without any cached state.
    return pointSumText(m_numbers, pointsTotal(m_numbers, m_detailModel.points, m_selectedGift));
}

// The list

void KVTViewConMarkMantroller::reloadData()
{
    // `m_rows` lists each section's header followed by its rows, then one footer. Without vouchers
    // that is 7 entries: header, address, header, product, header, points sum, footer.
    m_rows.clear();
    for (int section = 0; section < numberOfSections(); ++section) {
        m_rows.append({RowRef::Header, section, -1, heightForHeaderInSection(section)});
        for (int row = 0; row < numberOfRowsInSection(section); ++row) {
            RowRef::Kind kind = RowRef::PointSum;
            switch (kindOfSection(section)) {
            case AddressSection:
                kind = RowRef::Address;
                break;
            case ProductSection:
                kind = RowRef::Product;
                break;
            case GiftSection:
                kind = row == 0 ? RowRef::GiftTitle : RowRef::Gift;
                break;
            case PointSumSection:
                kind = RowRef::PointSum;
                break;
            }
            m_rows.append({kind, section, row, heightForRow(section, row)});
        }
    }
    m_rows.append({RowRef::Footer, -1, -1, kFooterHeight});
    // Before `loadView` there is no model, so only `m_rows` is built.
    if (!m_model)
        return;
    QVariantList kinds;
    for (const RowRef &ref : std::as_const(m_rows))
        kinds.append(int(ref.kind));
    // The model and `m_rows` are replaced together, because the delegate indexes `m_rows` by model
    // row.
    m_model->setRows(kinds);
    // Layout is forced now, so the footer rect read by `placeSubmitButton` is already current.
    m_tableView->doItemsLayout();
    placeSubmitButton();
}

int KVTViewConMarkMantroller::flatRow(int section, int row) const
{
    // Headers are skipped. The footer carries section -1 and row -1, so (-1, -1) finds it.
    for (int i = 0; i < m_rows.size(); ++i) {
        if (m_rows.at(i).kind != RowRef::Header && m_rows.at(i).section == section && m_rows.at(i).row == row)
            return i;
    }
    return -1;
}

QRect KVTViewConMarkMantroller::rectForRow(int section, int row) const
{
    const int flat = flatRow(section, row);
    // An unknown (section, row), or a call before the view exists, gives an empty rect.
    if (flat < 0 || !m_tableView)
        return {};
    return m_tableView->visualRect(m_model->index(flat));
}

void KVTViewConMarkMantroller::placeSubmitButton()
{
    if (!m_submitButton || !m_tableView || m_rows.isEmpty())
        return;
    // The footer is always the last entry in `m_rows`.
    const QRect footer = m_tableView->visualRect(m_model->index(int(m_rows.size()) - 1));
    const int width = m_tableView->viewport()->width();
    // The button is inset 15 px on each side and sits 30 px into the 80 px footer at 40 px high,
    // leaving 10 px below it.
    m_submitButton->setGeometry(15, footer.top() + 30, std::max(0, width - 30), 40);
    QPainterPath rounded;
    rounded.addRoundedRect(QRectF(0, 0, m_submitButton->width(), m_submitButton->height()), 3, 3);
    // The mask is rebuilt from the current size so the 3 px rounded corners follow width changes.
    m_submitButton->setMask(QRegion(rounded.toFillPolygon().toPolygon()));
    // The button is hidden while the list reports no valid rect for the footer.
    m_submitButton->setVisible(footer.isValid());
}

void KVTViewConMarkMantroller::updateSubmitButton()
{
    if (!m_submitButton)
        return;
    // Submitting is only possible with an address; otherwise the button is disabled and shows the
    // greyed image.
    if (m_address) {
        m_submitButton->setEnabled(true);
        m_submitButton->setBackgroundImage(NamedImage::pixmap(QStringLiteral("login@2_68")),
                                           NamedImage::pixmap(QStringLiteral("loginClicked")));
    } else {
        m_submitButton->setEnabled(false);
        m_submitButton->setBackgroundImage(NamedImage::pixmap(QStringLiteral("mall@2_101")));
    }
}

// The address

void KVTViewConMarkMantroller::openAddressChooser()
{
    NavigationContainer *nav = navigationController();
    if (!nav)
        return;
    Screen *screen = Storyboard::instantiate(QStringLiteral("ManageAddress"), QStringLiteral("ChooseAddress"));
    // The chooser is pushed first and then given the current address and this page as its
    // delegate. If the screen is not a `KVTChooseAddressController`, it is pushed with neither.
    nav->pushViewController(screen, true);
    if (auto *chooser = qobject_cast<KVTChooseAddressController *>(screen)) {
        if (m_address)
            chooser->setAddress(m_address);
        chooser->setDelegate(this);
    }
}

void KVTViewConMarkMantroller::KVTChooseAddressControllerDIdChooseAddress(
    const std::optional<KVTAddressModel> &address, qint64 index)
{
    Q_UNUSED(index);
    // The chooser may report no address, which disables submit again; the index is not used.
    m_address = address;
    updateSubmitButton();
    reloadData();
}

// Submitting

void KVTViewConMarkMantroller::submitProduct()
{
    // The three checks run in order: no address, an address without an id, and an order already
    // sent.
    if (!m_address) {
        makeToastTip(QStringLiteral("请选择要寄送的地址"));
        return;
    }
    if (!m_address->hasAddrId()) {
        makeToastTip(KVTAddAddressController::kIncompleteAddress);
        return;
    }
    if (m_orderOut)
        return;
    // The confirm handler runs later, so it goes through a `QPointer` and does nothing if the page
    // has been deleted.
    QPointer<KVTViewConMarkMantroller> self(this);
    setAlert(new STAlertView(QStringLiteral("确认提交订单?"), QString(), QStringLiteral("取消"),
                             QStringLiteral("确定"), {}, [self] {
                                 if (self)
                                     self->sendOrder();
                             }));
}

void KVTViewConMarkMantroller::sendOrder()
{
    // The form ends at a missing value, so an address without id never goes out.
    if (!m_address || !m_address->hasAddrId()) {
        makeToastTip(KVTAddAddressController::kIncompleteAddress);
        return;
    }
    if (m_orderOut)
        return;
    // The member must see how the order went: the page stays until then.
    m_orderOut = true;
    // Closing and resubmitting are blocked until one of the two callbacks resets `m_orderOut` and
    // the modal state.
    setModalInPresentation(true);
    if (m_submitButton)
        m_submitButton->setEnabled(false);
    showProgressOverlay();
    // The three unused request fields are sent as empty text.
    const QString empty = QStringLiteral("");
    // A chosen voucher without an id still orders without one.
    QString giftId = empty;
    if (m_selectedGift && !giftIdOf(*m_selectedGift).isNull())
        giftId = giftIdOf(*m_selectedGift);
    QPointer<KVTViewConMarkMantroller> self(this);
    KVTModelView::getSubmitOrderWithUserid(
        KVTUserModel::sharedUserModel()->uid(), m_detailModel.productDetailId, m_numbers, m_address->addrId, empty,
        empty, empty, giftId,
        [self](const QJsonObject &answer) {
            if (self)
                self->orderAnswered(answer);
        },
        [self](const RequestError &error) {
            if (!self)
                return;
            // The failure path undoes the same state that `orderAnswered` resets, then shows the
            // request error.
            self->m_orderOut = false;
            self->setModalInPresentation(false);
            self->updateSubmitButton();
            self->hideProgressOverlay();
            self->makeToastTip(error.description);
        },
        this);
}

void KVTViewConMarkMantroller::orderAnswered(const QJsonObject &answer)
{
    // The page is made usable again before the error code is checked, so a refused order can be
    // retried.
    m_orderOut = false;
    setModalInPresentation(false);
    updateSubmitButton();
    hideProgressOverlay();
    if (KVTExtension::errorCode(answer) != 0) {
        makeToastTip(KVTExtension::errorMessage(answer));
        return;
    }
    // A missing order number reads as the empty text.
    const QJsonValue data = answer.value(QStringLiteral("data"));
    showSuccessAlert(JsonMapper::textOf(data.toObject().value(QStringLiteral("orderno"))));
}

void KVTViewConMarkMantroller::showSuccessAlert(const QString &orderNo)
{
    QPointer<KVTViewConMarkMantroller> self(this);
    // `m_successAlertUp` stays true until a button is pressed or `viewDidDisappear` closes the
    // alert. Both handlers clear it before navigating, so the disappearance that their own
    // navigation causes does not count as unanswered.
    m_successAlertUp = true;
    setAlert(new STAlertView(QStringLiteral("兑换成功，我们会尽快发货，订单号：%1").arg(orderNo), QString(),
                             QStringLiteral("查看我的订单"), QStringLiteral("返回我的商城"),
                             [self] {
                                 if (!self)
                                     return;
                                 self->m_successAlertUp = false;
                                 self->showMyOrders();
                             },
                             [self] {
                                 if (!self)
                                     return;
                                 self->m_successAlertUp = false;
                                 self->backToFirstPage();
                             }));
}

void KVTViewConMarkMantroller::closeSuccessAlertUnanswered()
{
    m_successAlertUp = false;
    if (STAlertView *held = alert()) {
        if (AlertPanel *panel = held->alertView()) {
            // Closing sends no answer, so neither handler runs.
            panel->close();
        }
    }
    // The page's alert is dropped after the panel is closed.
    setAlert(nullptr);
}

void KVTViewConMarkMantroller::backToFirstPage()
{
    if (NavigationContainer *nav = navigationController())
        nav->popToRootViewControllerAnimated(true);
}

void KVTViewConMarkMantroller::showMyOrders()
{
    showOrdersOverFirst(navigationController());
}

void KVTViewConMarkMantroller::showOrdersOverFirst(NavigationContainer *nav)
{
    // With an empty stack nothing happens; otherwise the first screen is kept and the orders
    // screen is pushed on it with the bottom bar hidden.
    if (!nav || nav->viewControllers().isEmpty())
        return;
    nav->popToViewController(nav->viewControllers().constFirst(), true);
    Screen *orders = Storyboard::instantiate(QStringLiteral("Mine"), QStringLiteral("orders"));
    orders->setHidesBottomBarWhenPushed(true);
    nav->pushViewController(orders, true);
}

void KVTViewConMarkMantroller::viewDidDisappear(bool animated)
{
    KVTBaseViewController::viewDidDisappear(animated);
    // This only acts when the page left while the success alert was still unanswered; the member
    // is then sent to the orders screen anyway.
    if (!m_successAlertUp)
        return;
    closeSuccessAlertUnanswered();
    // The container is still finishing the transition that hid this page.
    QPointer<NavigationContainer> nav = navigationController();
    if (!nav)
        return;
    QPointer<Screen> first = nav->viewControllers().value(0);
    // The queued call runs after the current transition. It only shows orders if the container
    // still exists and its first screen is the same one recorded here.
    QMetaObject::invokeMethod(
        nav,
        [nav, first] {
            if (nav && first && nav->viewControllers().value(0) == first)
                showOrdersOverFirst(nav);
        },
        Qt::QueuedConnection);
}
