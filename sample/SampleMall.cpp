// The sample service's mall paths in one place: they answer from one shared
// state (the products, and each member's orders, favourites and address book).

#include "SampleMall.h"

#include "SampleTabs.h"

#include "service/JsonMapper.h"

#include <QDateTime>
#include <QFile>
#include <QJsonDocument>
#include <QRegularExpression>
#include <limits>

namespace {

// Content type that every envelope, refusal and whole answer carries.
const QByteArray kJson = QByteArrayLiteral("application/json;charset=UTF-8");
// The four variant dimensions in one fixed order. Index d must mean the same dimension here, in
// kDimensionKeys (the form key) and in kDimensionTitles (the spec-page heading), so a new
// dimension has to be added to all three lists at the same position.
const QStringList kDimensions{QStringLiteral("color"), QStringLiteral("pSize"), QStringLiteral("pattern"),
                              QStringLiteral("standard")};
// The form key each dimension is sent under.
const QStringList kDimensionKeys{QStringLiteral("colour"), QStringLiteral("psize"), QStringLiteral("pattern"),
                                 QStringLiteral("standard")};
// Headings for the "norm" page rows, one per dimension at the same index as kDimensions.
const QStringList kDimensionTitles{QStringLiteral("颜色"), QStringLiteral("尺寸"), QStringLiteral("图案"),
                                   QStringLiteral("规格")};

// Renders a JSON value as text through JsonMapper::textFromJson. It starts from an empty string,
// so when the mapper writes nothing the caller gets "", which the handlers below treat as an
// absent field.
QString text(const QJsonValue &value)
{
    QString out;
    JsonMapper::textFromJson(value, &out);
    return out;
}

// Success wrapper: errorCode 0, the message, and the payload under "data". A null message is sent
// as an empty string.
FakeService::Answer envelope(const QJsonValue &data, const QString &message = QString())
{
    const QJsonObject object{{QStringLiteral("errorCode"), 0},
                             {QStringLiteral("errorMessage"), message.isNull() ? QStringLiteral("") : message},
                             {QStringLiteral("data"), data}};
    return FakeService::Answer::raw(QJsonDocument(object).toJson(QJsonDocument::Compact), kJson);
}

// Failure wrapper with "data" set to JSON null. The code defaults to 1; exchangeRefusal uses 2 for
// the per-member purchase limit.
FakeService::Answer refusal(const QString &message, int code = 1)
{
    const QJsonObject object{{QStringLiteral("errorCode"), code},
                             {QStringLiteral("errorMessage"), message},
                             {QStringLiteral("data"), QJsonValue::Null}};
    return FakeService::Answer::raw(QJsonDocument(object).toJson(QJsonDocument::Compact), kJson);
}

// Sends an object as it stands, with no envelope added, so a fixture keeps its own errorCode and
// errorMessage.
FakeService::Answer whole(const QJsonObject &object)
{
    return FakeService::Answer::raw(QJsonDocument(object).toJson(QJsonDocument::Compact), kJson);
}

// Every mall handler refuses an unknown or missing member with the answer SampleMembers builds.
FakeService::Answer notLoggedIn()
{
    return SampleMembers::notLoggedIn();
}

// Parses a form number. A non-integer, zero or negative value gives the fallback: "abc", "0" and
// "-3" all give the fallback, while "7" gives 7.
int positive(const QString &value, int fallback)
{
    bool ok = false;
    const int number = value.toInt(&ok);
    return ok && number > 0 ? number : fallback;
}

// Page pageIndex (from 1) of pageSize elements.
QJsonArray page(const QJsonArray &all, const FakeService::Request &request, int defaultSize)
{
    // A missing or non-positive pageIndex becomes 1, and a missing or non-positive pageSize
    // becomes the caller's default.
    const int index = positive(request.value(QStringLiteral("pageIndex")), 1);
    const int size = positive(request.value(QStringLiteral("pageSize")), defaultSize);
    QJsonArray out;
    // The offset is computed in 64 bits, so a huge index times size cannot overflow int. For
    // example, index 3 with size 20 takes elements 40 to 59. A page past the end gives an empty
    // array rather than an error.
    const qint64 first = qint64(index - 1) * size;
    for (qint64 i = first; i < all.size() && i < first + size; ++i)
        out.append(all.at(i));
    return out;
}

// The product's name with the variant's options, as orders and favourites show it.
QString mergeName(const QJsonObject &product, const QJsonObject &variant)
{
    // Collects the bizdesc of each dimension in kDimensions order and skips empty ones. Name "Mug"
    // with colour "Red" and no size gives "Mug Red"; with no options, trimmed() drops the trailing
    // space and leaves "Mug".
    QStringList options;
    for (const QString &dimension : kDimensions) {
        const QString desc = text(variant.value(dimension).toObject().value(QStringLiteral("bizdesc")));
        if (!desc.isEmpty())
            options << desc;
    }
    return (text(product.value(QStringLiteral("name"))) + QLatin1Char(' ') + options.join(QLatin1Char(' '))).trimmed();
}

// Copies only the address fields the list and confirmation screens show. A key missing from the
// source reads as undefined, and Qt drops a key inserted with an undefined value, so it stays
// missing in the entry.
QJsonObject listEntry(const QJsonObject &address)
{
    QJsonObject out;
    for (const char *key : {"status", "mobile", "addrId", "fullAddress", "postCode", "userId", "name"})
        out.insert(QLatin1String(key), address.value(QLatin1String(key)));
    return out;
}

} // namespace

// Accepts only 1 to 64 ASCII letters, digits, underscores and hyphens. Such a name holds no dot or
// slash, so once it is joined into a file name the result names one entry directly inside the
// given directory.
bool SampleMall::isSafeFileName(const QString &name)
{
    // Anchored as a whole: "$" alone also matches before a final newline.
    static const QRegularExpression safe(QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z0-9_-]{1,64}")));
    return safe.match(name).hasMatch();
}

// The home, message, avatar and pack handlers all receive the same SampleMembers reference as the
// mall itself, so the balances and gifts they change are the ones the mall reads.
SampleMall::SampleMall(const QDir &fixtures, const QDir &images, const QDir &pages, const QString &variant,
                       SampleMembers &members)
    : m_fixtures(fixtures)
    , m_images(images)
    , m_pages(pages)
    , m_variant(variant)
    , m_members(members)
    , m_home(fixtures, members)
    , m_messages(members)
    , m_avatar(members)
    , m_packs(fixtures, members)
{
}

// Looks up the member named by the form's userId through SampleMembers::byUid. Every handler here
// treats a null result as not logged in.
SampleMembers::Member *SampleMall::member(const FakeService::Request &request) const
{
    return m_members.byUid(request.value(QStringLiteral("userId")));
}

// Returns the member's favourite variant ids, newest first. Once the member has changed them,
// m_favorites holds the list. Until then the list is rebuilt on each call: from the
// productFavoriteList fixture for members with fixtureHistory, skipping empty and repeated ids,
// and empty for everyone else.
QStringList SampleMall::favourites(const SampleMembers::Member &member) const
{
    const auto changed = m_favorites.constFind(member.uid);
    if (changed != m_favorites.constEnd())
        return *changed;
    QStringList start;
    if (member.fixtureHistory) {
        for (const QJsonValue &row : fixture(QStringLiteral("productFavoriteList")).value(QStringLiteral("data")).toArray()) {
            const QString id = text(row.toObject().value(QStringLiteral("productDetailId")));
            if (!id.isEmpty() && !start.contains(id))
                start << id;
        }
    }
    return start;
}

// Returns the text flag the variant objects carry. A null member, meaning a guest, always gets
// "false".
QString SampleMall::favorited(const SampleMembers::Member *member, const QString &productDetailId) const
{
    return member && favourites(*member).contains(productDetailId) ? QStringLiteral("true") : QStringLiteral("false");
}

// Builds one favourites-list row from the current product fixture, with stock reduced by this
// session's orders. It returns an empty object when no variant has the id, and favoriteList drops
// such rows.
QJsonObject SampleMall::favouriteRow(const QString &productDetailId) const
{
    QJsonObject productData, variant;
    if (!findVariant(productDetailId, &productData, &variant))
        return {};
    const QJsonArray pictures = productData.value(QStringLiteral("picsList")).toArray();
    return QJsonObject{
        {QStringLiteral("productDetailId"), productDetailId},
        {QStringLiteral("productId"), productData.value(QStringLiteral("productId"))},
        {QStringLiteral("mergeName"), mergeName(productData, variant)},
        {QStringLiteral("score"), variant.value(QStringLiteral("points"))},
        {QStringLiteral("stock"), withStock(variant).value(QStringLiteral("leftNum"))},
        {QStringLiteral("pic1Url"),
         pictures.isEmpty() ? QString() : text(pictures.first().toObject().value(QStringLiteral("picUrl")))}};
}

// The first handler that answers wins, so order matters: account paths, then GET files, then
// variant fixtures, then packs, home, tabs and messages, and only then the mall's own paths.
// nullopt means no mall path matched.
std::optional<FakeService::Answer> SampleMall::answer(const FakeService::Request &request)
{
    if (auto account = m_avatar.answer(request))
        return account;
    // All leading slashes are dropped, so "/productInfo", "//productInfo" and "productInfo" are
    // routed alike.
    QString path = request.path;
    while (path.startsWith(QLatin1Char('/')))
        path.remove(0, 1);

    if (request.method == "GET") {
        // GET serves only images/<stem>.png, pages/<stem>.html and
        // pages/product/<productId>/<page>, and each stem or id must pass isSafeFileName. For
        // example, "images/a.png" checks "a" and reads a.png from m_images.
        const QStringList parts = path.split(QLatin1Char('/'));
        if (parts.size() == 2 && parts[0] == QLatin1String("images") && parts[1].endsWith(QLatin1String(".png"))
            && isSafeFileName(parts[1].chopped(4)))
            return file(m_images, parts[1], "image/png");
        if (parts.size() == 2 && parts[0] == QLatin1String("pages") && parts[1].endsWith(QLatin1String(".html"))
            && isSafeFileName(parts[1].chopped(5)))
            return file(m_pages, parts[1], "text/html;charset=UTF-8");
        if (parts.size() == 4 && parts[0] == QLatin1String("pages") && parts[1] == QLatin1String("product")
            && isSafeFileName(parts[2]))
            return productPage(parts[2], parts[3]);
        // Any other GET path is left to the caller.
        return std::nullopt;
    }

    // A variant file is served as it is, whatever the form.
    if (hasVariantFixture(path))
        return std::nullopt;

    // The packs handler gets the slash-stripped path; the home and tabs handlers get the raw
    // request.
    if (auto packs = m_packs.answer(path, request))
        return packs;
    if (auto home = m_home.answer(request))
        return home;
    if (auto tabs = SampleTabs::answer(m_fixtures, request))
        return tabs;
    if (auto messages = m_messages.answer(path, request))
        return messages;
    if (path == QLatin1String("productInfo"))
        return productInfo(request);
    if (path == QLatin1String("productDetailInfo"))
        return productDetailInfo(request);
    if (path == QLatin1String("productFavorite"))
        return productFavorite(request);
    if (path == QLatin1String("promptlyExchange"))
        return promptlyExchange(request);
    if (path == QLatin1String("submitOrder"))
        return submitOrder(request);
    if (path == QLatin1String("orderList"))
        return orderList(request);
    if (path == QLatin1String("logisticDetails"))
        return logisticDetails(request);
    if (path == QLatin1String("productList"))
        return productList(request);
    if (path == QLatin1String("productCategoryDetail"))
        return productCategoryDetail(request);
    if (path == QLatin1String("productCategoryDetailPic"))
        return productCategoryDetailPic(request);
    if (path == QLatin1String("boutiquePage"))
        return boutiquePage(request);
    if (path == QLatin1String("specialProduct"))
        return specialProduct(request);
    if (path == QLatin1String("productFavoriteList"))
        return favoriteList(request);
    if (path == QLatin1String("getExchangeRecord"))
        return exchangeRecord(request);
    if (path == QLatin1String("myPages"))
        return myPages(request);
    if (path == QLatin1String("getlntegralRecord"))
        return integralRecord(request);
    if (path == QLatin1String("getTotalntegral"))
        return totalIntegral(request);
    // All address-book paths go to addressBook, which tells them apart by the last path segment.
    static const QStringList book{QStringLiteral("myaddress"), QStringLiteral("addAddress"),
                                  QStringLiteral("editAddress"), QStringLiteral("modifyAddress"),
                                  QStringLiteral("deleteAddr"), QStringLiteral("setDefaultAddr")};
    if (book.contains(path))
        return addressBook(request);
    return std::nullopt;
}

// True only when a variant name is set, the path passes isSafeFileName and "<path>.<variant>.json"
// exists. Because of the name check, a path containing a slash never matches.
bool SampleMall::hasVariantFixture(const QString &path) const
{
    return !m_variant.isEmpty() && isSafeFileName(path)
        && QFile::exists(m_fixtures.filePath(path + QLatin1Char('.') + m_variant + QStringLiteral(".json")));
}

// Tries "<path>.<key>.json" when the key is a non-empty safe name, then "<path>.json". A file that
// cannot be opened moves on to the next name, and if neither opens the result is an empty object.
// For example, ("productInfo", "p12") tries productInfo.p12.json and then productInfo.json.
QJsonObject SampleMall::fixture(const QString &path, const QString &key) const
{
    QStringList names;
    if (!key.isEmpty() && isSafeFileName(key))
        names << path + QLatin1Char('.') + key + QStringLiteral(".json");
    names << path + QStringLiteral(".json");
    for (const QString &name : names) {
        QFile file(m_fixtures.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            return QJsonDocument::fromJson(file.readAll()).object();
    }
    return {};
}

// Answers 404 with plain text when the file cannot be opened; otherwise sends the bytes unchanged
// under the given content type.
SampleMall::Answer SampleMall::file(const QDir &dir, const QString &name, const QByteArray &contentType) const
{
    QFile file(dir.filePath(name));
    if (!file.open(QIODevice::ReadOnly))
        return FakeService::Answer::raw("not found\n", "text/plain", 404);
    return FakeService::Answer::raw(file.readAll(), contentType);
}

// Builds the product pages in code. "depict" shows the name, a fixed text and every picture;
// "norm" shows a table of option values per dimension plus the product id. An unknown product or
// any other page name gives 404. Fixture text is HTML-escaped before it is inserted.
SampleMall::Answer SampleMall::productPage(const QString &productId, const QString &page) const
{
    const QJsonObject data = product(productId);
    if (data.isEmpty() || (page != QLatin1String("depict") && page != QLatin1String("norm")))
        return FakeService::Answer::raw("not found\n", "text/plain", 404);

    const QString name = text(data.value(QStringLiteral("name"))).toHtmlEscaped();
    QString body;
    if (page == QLatin1String("depict")) {
        body = QStringLiteral("<h3>%1</h3><p>精选好物，积分即可兑换。图片仅供参考，请以收到的实物为准。</p>").arg(name);
        for (const QJsonValue &picture : data.value(QStringLiteral("picsList")).toArray())
            body += QStringLiteral("<img src=\"%1\" alt=\"\">")
                        .arg(text(picture.toObject().value(QStringLiteral("picUrl"))).toHtmlEscaped());
    } else {
        body = QStringLiteral("<h3>%1</h3><table>").arg(name);
        // For each dimension, gathers the distinct bizdesc values across all variants in
        // first-seen order and joins them with "、". A dimension that no variant uses gets no row.
        for (qsizetype d = 0; d < kDimensions.size(); ++d) {
            QStringList values;
            for (const QJsonValue &variant : data.value(QStringLiteral("details")).toArray()) {
                const QString desc = text(variant.toObject().value(kDimensions[d]).toObject().value(QStringLiteral("bizdesc")));
                if (!desc.isEmpty() && !values.contains(desc))
                    values << desc;
            }
            if (!values.isEmpty())
                body += QStringLiteral("<tr><th>%1</th><td>%2</td></tr>")
                            .arg(kDimensionTitles[d], values.join(QStringLiteral("、")).toHtmlEscaped());
        }
        body += QStringLiteral("<tr><th>商品编号</th><td>%1</td></tr></table>").arg(productId.toHtmlEscaped());
    }
    // The "100%" in the stylesheet is followed by ";" rather than a digit, so arg() leaves it
    // alone and fills only %1 with the body.
    const QString html = QStringLiteral(
        "<!DOCTYPE html><html><head><meta charset=\"utf-8\">"
        "<meta name=\"viewport\" content=\"width=device-width\">"
        "<style>body{font-family:sans-serif;color:#353535;margin:12px}img{width:100%;margin-top:8px}"
        "th{text-align:left;padding:6px 12px 6px 0;color:#888;font-weight:normal}</style></head>"
        "<body>%1</body></html>").arg(body);
    return FakeService::Answer::raw(html.toUtf8(), "text/html;charset=UTF-8");
}

// Returns the "data" object of productInfo.<id>.json. An empty or unsafe id, or a file that cannot
// be opened, gives an empty object, which callers read as "no such product".
QJsonObject SampleMall::product(const QString &productId) const
{
    if (productId.isEmpty() || !isSafeFileName(productId))
        return {};
    QFile file(m_fixtures.filePath(QStringLiteral("productInfo.%1.json").arg(productId)));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("data")).toObject();
}

// Reads every productInfo.<id>.json in file-name order and stops at the first variant whose
// productDetailId matches. The id is the second dot-separated section, so "productInfo.p12.json"
// gives "p12". Both outputs are left untouched when it returns false.
bool SampleMall::findVariant(const QString &productDetailId, QJsonObject *productOut, QJsonObject *variantOut) const
{
    const QStringList files = m_fixtures.entryList({QStringLiteral("productInfo.*.json")}, QDir::Files, QDir::Name);
    for (const QString &name : files) {
        const QString id = name.section(QLatin1Char('.'), 1, 1);
        const QJsonObject data = product(id);
        for (const QJsonValue &variant : data.value(QStringLiteral("details")).toArray()) {
            if (text(variant.toObject().value(QStringLiteral("productDetailId"))) == productDetailId) {
                *productOut = data;
                *variantOut = variant.toObject();
                return true;
            }
        }
    }
    return false;
}

// Starts from productInfo.<parentId>.json, or the generic productInfo.json. When the data has
// details, each variant gets its current stock and the caller's favourite flag. A fixture without
// details is sent unchanged.
SampleMall::Answer SampleMall::productInfo(const FakeService::Request &request) const
{
    QJsonObject answer = fixture(QStringLiteral("productInfo"), request.value(QStringLiteral("parentId")));
    QJsonObject data = answer.value(QStringLiteral("data")).toObject();
    if (data.contains(QStringLiteral("details"))) {
        // Favourites are the member's, when the form names one.
        const SampleMembers::Member *m = member(request);
        QJsonArray details;
        for (const QJsonValue &value : data.value(QStringLiteral("details")).toArray()) {
            // withStock keeps leftNum in the fixture's own kind, so the client sees the same JSON
            // type as before.
            QJsonObject variant = withStock(value.toObject());
            variant.insert(QStringLiteral("favorited"), favorited(m, text(variant.value(QStringLiteral("productDetailId")))));
            details.append(variant);
        }
        data.insert(QStringLiteral("details"), details);
        answer.insert(QStringLiteral("data"), data);
    }
    return whole(answer);
}

// Returns the first variant, in fixture order, that passes every dimension test. For example,
// colour "red" with psize empty takes the first red variant of any size. The product's pictures
// are added to it. When no product or variant matches, the generic productDetailInfo fixture is
// sent.
SampleMall::Answer SampleMall::productDetailInfo(const FakeService::Request &request) const
{
    const QJsonObject data = product(request.value(QStringLiteral("parentId")));
    // An empty option in the form matches any value of that dimension.
    for (const QJsonValue &value : data.value(QStringLiteral("details")).toArray()) {
        QJsonObject variant = value.toObject();
        bool matches = true;
        for (qsizetype d = 0; d < kDimensions.size() && matches; ++d) {
            const QString wanted = request.value(kDimensionKeys[d]);
            // Matching compares the form with the variant's bizvalue, while the names shown
            // elsewhere use bizdesc.
            const QString own = text(variant.value(kDimensions[d]).toObject().value(QStringLiteral("bizvalue")));
            matches = wanted.isEmpty() || wanted == own;
        }
        if (!matches)
            continue;
        // Favourited exactly when the member's favourites list holds it.
        variant.insert(QStringLiteral("favorited"),
                       favorited(member(request), text(variant.value(QStringLiteral("productDetailId")))));
        variant.insert(QStringLiteral("picsList"), data.value(QStringLiteral("picsList")));
        return envelope(withStock(variant));
    }
    return whole(fixture(QStringLiteral("productDetailInfo")));
}

// Status "1" adds the variant and any other status removes it. The id must name a variant in some
// product fixture, otherwise the request is refused. The reply is the productFavorite fixture
// unchanged.
SampleMall::Answer SampleMall::productFavorite(const FakeService::Request &request)
{
    const SampleMembers::Member *m = member(request);
    if (!m)
        return notLoggedIn();
    QJsonObject productData, variant;
    const QString id = request.value(QStringLiteral("productDetailId"));
    if (!findVariant(id, &productData, &variant))
        return refusal(QStringLiteral("商品不存在或已下架"));
    // One row per variant, newest first: adding again changes nothing,
    // removing takes that variant's row alone.
    QStringList ids = favourites(*m);
    if (request.value(QStringLiteral("status")) != QLatin1String("1"))
        ids.removeAll(id);
    else if (!ids.contains(id))
        ids.prepend(id);
    // The list is stored even when it did not change, so from now on favourites() no longer reads
    // the fixture for this member.
    m_favorites.insert(m->uid, ids);
    return whole(fixture(QStringLiteral("productFavorite")));
}

// Returns a quantity from 1 to kMaxQuantity, or 0 for anything invalid. Leading zeros pass: "0007"
// gives 7, "+3" gives 0 and "0" gives 0.
int SampleMall::quantity(const QString &text)
{
    // Digits only: no sign, blank, point or exponent; short enough not to overflow.
    static const QRegularExpression digits(QRegularExpression::anchoredPattern(QStringLiteral("[0-9]{1,9}")));
    if (!digits.match(text).hasMatch())
        return 0;
    const int number = text.toInt();
    return number >= 1 && number <= kMaxQuantity ? number : 0;
}

// Fixture leftNum minus the units ordered in this session (m_taken), floored at 0. For example,
// "5" with 3 taken gives 2, and "5" with 7 taken gives 0. A missing or non-numeric leftNum counts
// as 0.
qint64 SampleMall::stockLeft(const QJsonObject &variant) const
{
    const qint64 start = text(variant.value(QStringLiteral("leftNum"))).toLongLong();
    return qMax<qint64>(0, start - m_taken.value(text(variant.value(QStringLiteral("productDetailId")))));
}

// A variant without leftNum is returned untouched.
QJsonObject SampleMall::withStock(QJsonObject variant) const
{
    if (!variant.contains(QStringLiteral("leftNum")))
        return variant;
    const qint64 left = stockLeft(variant);
    // In the fixture's own kind (text or number).
    if (variant.value(QStringLiteral("leftNum")).isString())
        variant.insert(QStringLiteral("leftNum"), QString::number(left));
    else
        variant.insert(QStringLiteral("leftNum"), left);
    return variant;
}

// Sums num over the member's orders for one product, including the fixture history when the member
// has it. A num that is not a number adds 0.
qint64 SampleMall::ordered(const SampleMembers::Member &member, const QString &productId) const
{
    qint64 count = 0;
    for (const QJsonValue &value : orders(&member)) {
        const QJsonObject order = value.toObject();
        if (text(order.value(QStringLiteral("productId"))) == productId)
            count += text(order.value(QStringLiteral("num"))).toLongLong();
    }
    return count;
}

// Runs the checks in this order: product and variant exist, product status "5", valid quantity,
// buyLimit, stock, voucher, balance. The first failure returns its refusal and leaves *exchange
// untouched. When all pass, *exchange is filled and an empty answer is returned.
SampleMall::Answer SampleMall::exchangeRefusal(const FakeService::Request &request, const SampleMembers::Member &buyer,
                                               Exchange *exchange) const
{
    Exchange out;
    if (!findVariant(request.value(QStringLiteral("productDetailId")), &out.product, &out.variant))
        return refusal(QStringLiteral("商品不存在或已下架"));
    if (text(out.product.value(QStringLiteral("status"))) != QLatin1String("5"))
        return refusal(QStringLiteral("该商品暂不支持兑换"));
    out.num = quantity(request.value(QStringLiteral("num")));
    if (out.num == 0)
        return refusal(QStringLiteral("请选择兑换数量"));
    // The allowance counts what the member's orders (the history included) hold.
    if (out.product.contains(QStringLiteral("buyLimit"))) {
        const QString limit = text(out.product.value(QStringLiteral("buyLimit")));
        // For example, with a limit of "2", one unit already ordered and num 2, the sum 3 exceeds
        // 2 and the request is refused with code 2.
        if (ordered(buyer, text(out.product.value(QStringLiteral("productId")))) + out.num > limit.toLongLong())
            return refusal(QStringLiteral("该商品每人限兑%1件，您已达到兑换上限").arg(limit), 2);
    }
    if (out.num > stockLeft(out.variant))
        return refusal(QStringLiteral("库存不足"));
    out.giftId = request.value(QStringLiteral("giftId"));
    qint64 voucher = 0;
    if (!out.giftId.isEmpty()) {
        // Only a voucher still offered to this member: each is used once.
        bool known = false;
        // Matches the form's giftId against vouchers(buyer). If several rows share the id, the
        // last one's value is used.
        for (const QJsonValue &gift : vouchers(buyer)) {
            if (text(gift.toObject().value(QStringLiteral("giftId"))) != out.giftId)
                continue;
            known = true;
            voucher = text(gift.toObject().value(QStringLiteral("giftValue"))).toLongLong();
        }
        if (!known)
            return refusal(QStringLiteral("抵用券不可用"));
    }
    // The total the confirmation shows: quantity × points less the voucher, never below 0.
    const qint64 points = text(out.variant.value(QStringLiteral("points"))).toLongLong();
    // If points times num overflows, the total is clamped to the largest qint64 instead of
    // wrapping.
    if (qMulOverflow(points, qint64(out.num), &out.total))
        out.total = std::numeric_limits<qint64>::max();
    // For example, 120 points times 3 with a 50-point voucher gives 310. A voucher of 500 gives 0,
    // not a negative total.
    out.total = out.total > voucher ? out.total - voucher : 0;
    if (out.total > buyer.points)
        return refusal(QStringLiteral("积分不足，当前积分%1，本次兑换需%2积分").arg(buyer.points).arg(out.total));
    *exchange = out;
    return std::nullopt;
}

// Offers only gifts with giftType "2" and status "1", both compared as strings, and renames
// giftNumber to giftId and name to giftName for the exchange screen.
QJsonArray SampleMall::vouchers(const SampleMembers::Member &member) const
{
    QJsonArray offered;
    for (const QJsonValue &value : m_members.gifts(member)) {
        const QJsonObject gift = value.toObject();
        if (gift.value(QStringLiteral("giftType")).toString() != QLatin1String("2")
            || gift.value(QStringLiteral("status")).toString() != QLatin1String("1"))
            continue;
        offered.append(QJsonObject{{QStringLiteral("giftId"), gift.value(QStringLiteral("giftNumber"))},
                                   {QStringLiteral("giftValue"), gift.value(QStringLiteral("giftValue"))},
                                   {QStringLiteral("validEndTime"), gift.value(QStringLiteral("validEndTime")).toString()},
                                   {QStringLiteral("giftName"), gift.value(QStringLiteral("name"))}});
    }
    return offered;
}

// Only confirms; nothing is spent, reserved or stored. The reply is the promptlyExchange fixture
// with the member's vouchers and default address.
SampleMall::Answer SampleMall::promptlyExchange(const FakeService::Request &request)
{
    const SampleMembers::Member *buyer = member(request);
    if (!buyer)
        return notLoggedIn();
    // Refused exactly as the order would be (without a voucher unless the form names one).
    Exchange exchange;
    if (Answer refused = exchangeRefusal(request, *buyer, &exchange))
        return refused;

    QJsonObject answer = fixture(QStringLiteral("promptlyExchange"));
    QJsonObject data = answer.value(QStringLiteral("data")).toObject();
    data.insert(QStringLiteral("giftList"), vouchers(*buyer));
    QJsonObject defaultAddress;
    // The last address with status "1" wins. With no default address, defaultAddress is an empty
    // object.
    for (const QJsonObject &address : std::as_const(book(*buyer))) {
        if (address.value(QStringLiteral("status")).toString() == QLatin1String("1"))
            defaultAddress = listEntry(address);
    }
    data.insert(QStringLiteral("defaultAddress"), defaultAddress);
    answer.insert(QStringLiteral("data"), data);
    return whole(answer);
}

// Checks run in this order: member, variant, address in the member's book, exchangeRefusal, then
// spend. The order counter, stock, voucher use, order list and message change only after spend
// succeeds, so any refusal leaves the session state as it was.
SampleMall::Answer SampleMall::submitOrder(const FakeService::Request &request)
{
    SampleMembers::Member *buyer = member(request);
    if (!buyer)
        return notLoggedIn();
    // The variant is looked up here too because the order row needs the product and the variant.
    // exchangeRefusal finds the same first match for the same id.
    QJsonObject productData, variant;
    if (!findVariant(request.value(QStringLiteral("productDetailId")), &productData, &variant))
        return refusal(QStringLiteral("商品不存在或已下架"));
    if (bookIndex(book(*buyer), request.value(QStringLiteral("addrId"))) < 0)
        return refusal(QStringLiteral("收货地址不存在，请重新选择"));
    Exchange exchange;
    if (Answer refused = exchangeRefusal(request, *buyer, &exchange))
        return refused;
    // The balance is tested again through spend(). If spend reports failure, the member gets the
    // same insufficient-points refusal.
    if (!SampleMembers::spend(*buyer, exchange.total, QStringLiteral("兑换商品")))
        return refusal(QStringLiteral("积分不足，当前积分%1，本次兑换需%2积分").arg(buyer->points).arg(exchange.total));

    QStringList options;
    for (const QString &dimension : kDimensions) {
        const QString desc = text(variant.value(dimension).toObject().value(QStringLiteral("bizdesc")));
        if (!desc.isEmpty())
            options << desc;
    }
    const QString score = text(variant.value(QStringLiteral("points")));
    const QDateTime now = QDateTime::currentDateTime();
    // The order number is "KVT", today's yyyyMMdd, then m_nextOrder padded to four digits; counter
    // 7 gives "...0007". Counters above 9999 simply grow longer.
    const QString orderno = QStringLiteral("KVT%1%2").arg(now.toString(QStringLiteral("yyyyMMdd"))).arg(m_nextOrder, 4, 10, QLatin1Char('0'));
    const QJsonArray pictures = productData.value(QStringLiteral("picsList")).toArray();
    const QString detailId = text(variant.value(QStringLiteral("productDetailId")));
    // score, totalScore and num are stored as strings, and ordered() and exchangeRecord read them
    // back through text(). "color" holds all option descriptions joined, not only the colour.
    const QJsonObject order{
        {QStringLiteral("orderId"), QStringLiteral("n%1").arg(m_nextOrder)},
        {QStringLiteral("orderno"), orderno},
        {QStringLiteral("orderTime"), now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))},
        {QStringLiteral("picUrl"), pictures.isEmpty() ? QString() : text(pictures.first().toObject().value(QStringLiteral("picUrl")))},
        {QStringLiteral("score"), score},
        {QStringLiteral("totalScore"), QString::number(exchange.total)},
        {QStringLiteral("mergeName"), mergeName(productData, variant)},
        {QStringLiteral("num"), QString::number(exchange.num)},
        {QStringLiteral("productDetailId"), detailId},
        {QStringLiteral("color"), options.join(QLatin1Char(' '))},
        {QStringLiteral("productId"), text(productData.value(QStringLiteral("productId")))},
        {QStringLiteral("isDelivered"), QStringLiteral("0")},
    };
    // The counter advances only after the row is built, so orderId "n<k>" and orderno share the
    // same k.
    ++m_nextOrder;
    // The taken units lower stockLeft for every later answer about this variant.
    m_taken[detailId] += exchange.num;
    if (!exchange.giftId.isEmpty())
        buyer->usedGifts.insert(exchange.giftId);
    // Prepending keeps each member's session orders newest first.
    m_placedOrders[buyer->uid].prepend(order);
    m_messages.exchanged(*buyer, text(order.value(QStringLiteral("mergeName"))));
    return envelope(QJsonObject{{QStringLiteral("orderno"), orderno}});
}

// Collects session orders from m_placedOrders, then appends the orderList fixture history. A null
// member takes every member's orders plus the history, which is how logisticDetails finds any
// order by id.
QJsonArray SampleMall::orders(const SampleMembers::Member *member) const
{
    QJsonArray all;
    for (auto it = m_placedOrders.cbegin(); it != m_placedOrders.cend(); ++it) {
        if (!member || it.key() == member->uid) {
            for (const QJsonValue &order : it.value())
                all.append(order);
        }
    }
    if (!member || member->fixtureHistory) {
        for (const QJsonValue &order : fixture(QStringLiteral("orderList")).value(QStringLiteral("data")).toArray())
            all.append(order);
    }
    return all;
}

SampleMall::Answer SampleMall::orderList(const FakeService::Request &request) const
{
    if (!member(request))
        return notLoggedIn();
    // 50 orders per page unless the form asks otherwise.
    return envelope(page(orders(member(request)), request, 50));
}

// Rows follow the favourites order. Ids that no longer resolve to a variant are dropped before
// paging, so page sizes count only the rows shown.
SampleMall::Answer SampleMall::favoriteList(const FakeService::Request &request) const
{
    const SampleMembers::Member *m = member(request);
    if (!m)
        return notLoggedIn();
    QJsonArray all;
    for (const QString &id : favourites(*m)) {
        const QJsonObject row = favouriteRow(id);
        if (!row.isEmpty())
            all.append(row);
    }
    return envelope(page(all, request, 50));
}

// Records follow orders(), so session orders come before the fixture history.
SampleMall::Answer SampleMall::exchangeRecord(const FakeService::Request &request) const
{
    if (!member(request))
        return notLoggedIn();
    QJsonArray records;
    for (const QJsonValue &value : orders(member(request))) {
        const QJsonObject order = value.toObject();
        const QString time = text(order.value(QStringLiteral("orderTime")));
        // orderTime "<date> <time>" splits at the first space: section 0 is the date and
        // everything after it is the time.
        records.append(QJsonObject{{QStringLiteral("name"), order.value(QStringLiteral("mergeName"))},
                                   {QStringLiteral("exchangeDate"), time.section(QLatin1Char(' '), 0, 0)},
                                   {QStringLiteral("exchangeTime"), time.section(QLatin1Char(' '), 1)},
                                   {QStringLiteral("usepoint"), order.value(QStringLiteral("totalScore"))},
                                   {QStringLiteral("num"), order.value(QStringLiteral("num"))}});
    }
    return envelope(page(records, request, 50));
}

SampleMall::Answer SampleMall::myPages(const FakeService::Request &request)
{
    // The fixture's userInfo is always removed, so only the caller's own record is ever shown.
    QJsonObject answer = fixture(QStringLiteral("myPages"));
    QJsonObject data = answer.value(QStringLiteral("data")).toObject();
    data.remove(QStringLiteral("userInfo"));
    // A guest gets the pictures only; an unknown member is refused.
    const SampleMembers::Member *m = member(request);
    // An empty userId is a guest; a userId naming no member is refused.
    if (!m && !request.value(QStringLiteral("userId")).isEmpty())
        return notLoggedIn();
    if (m) {
        data.insert(QStringLiteral("userInfo"), SampleMembers::record(*m));
        data.insert(QStringLiteral("unreadMessageNum"), QString::number(m_messages.unread(*m)));
        // The badge counts the favourites the list holds.
        data.insert(QStringLiteral("newProductFavoriteNum"), QString::number(favourites(*m).size()));
    } else {
        data.insert(QStringLiteral("unreadMessageNum"), QStringLiteral("0"));
        data.insert(QStringLiteral("newProductFavoriteNum"), QStringLiteral("0"));
    }
    answer.insert(QStringLiteral("data"), data);
    return whole(answer);
}

// Sends the fixture's data with totalIntegral replaced by the live balance, written as text.
SampleMall::Answer SampleMall::totalIntegral(const FakeService::Request &request) const
{
    const SampleMembers::Member *m = member(request);
    if (!m)
        return notLoggedIn();
    QJsonObject data = fixture(QStringLiteral("getTotalntegral")).value(QStringLiteral("data")).toObject();
    data.insert(QStringLiteral("totalIntegral"), QString::number(m->points));
    return envelope(data);
}

// Pages the member's points ledger, 50 entries per page by default.
SampleMall::Answer SampleMall::integralRecord(const FakeService::Request &request) const
{
    const SampleMembers::Member *m = member(request);
    if (!m)
        return notLoggedIn();
    return envelope(page(m_members.ledger(*m), request, 50));
}

// Searches every member's orders and the history, with no login check. The logistics fixture is
// sent with productid set to that order's product. An unknown orderId is refused.
SampleMall::Answer SampleMall::logisticDetails(const FakeService::Request &request) const
{
    const QString orderId = request.value(QStringLiteral("orderId"));
    for (const QJsonValue &value : orders(nullptr)) {
        const QJsonObject order = value.toObject();
        if (text(order.value(QStringLiteral("orderId"))) != orderId)
            continue;
        QJsonObject answer = fixture(QStringLiteral("logisticDetails"));
        QJsonObject data = answer.value(QStringLiteral("data")).toObject();
        data.insert(QStringLiteral("productid"), order.value(QStringLiteral("productId")));
        answer.insert(QStringLiteral("data"), data);
        return whole(answer);
    }
    return refusal(QStringLiteral("订单不存在"));
}

// A top-level category id takes the products of all its second-level categories; a second-level id
// takes only its own. Ids are distinct and kept in first-seen order.
QStringList SampleMall::productsOfCategory(const QString &categoryId) const
{
    QStringList ids;
    const QJsonArray tops = fixture(QStringLiteral("productCategoryDetail")).value(QStringLiteral("data")).toArray();
    for (const QJsonValue &top : tops) {
        const bool wholeTop = text(top.toObject().value(QStringLiteral("productcategoryid"))) == categoryId;
        for (const QJsonValue &second : top.toObject().value(QStringLiteral("secondlevelcategory")).toArray()) {
            if (!wholeTop && text(second.toObject().value(QStringLiteral("productcategoryid"))) != categoryId)
                continue;
            for (const QJsonValue &product : second.toObject().value(QStringLiteral("products")).toArray()) {
                const QString id = text(product.toObject().value(QStringLiteral("productid")));
                if (!ids.contains(id))
                    ids << id;
            }
        }
    }
    return ids;
}

// Filters the productList fixture by category (an empty or "0" id means all) and by a
// case-insensitive substring of name or title, 20 per page by default.
SampleMall::Answer SampleMall::productList(const FakeService::Request &request) const
{
    const QString categoryId = request.value(QStringLiteral("id"));
    const QString name = request.value(QStringLiteral("productName")).trimmed();
    const bool byCategory = !categoryId.isEmpty() && categoryId != QLatin1String("0");
    const QStringList inCategory = byCategory ? productsOfCategory(categoryId) : QStringList();
    QJsonArray found;
    for (const QJsonValue &value : fixture(QStringLiteral("productList")).value(QStringLiteral("data")).toArray()) {
        const QJsonObject product = value.toObject();
        if (byCategory && !inCategory.contains(text(product.value(QStringLiteral("productid")))))
            continue;
        if (!name.isEmpty() && !text(product.value(QStringLiteral("name"))).contains(name, Qt::CaseInsensitive)
            && !text(product.value(QStringLiteral("title"))).contains(name, Qt::CaseInsensitive))
            continue;
        found.append(product);
    }
    return envelope(page(found, request, 20));
}

// An empty or "0" id sends the whole fixture. Otherwise only top-level categories with that id are
// kept, so a second-level id gives an empty list.
SampleMall::Answer SampleMall::productCategoryDetail(const FakeService::Request &request) const
{
    const QJsonObject answer = fixture(QStringLiteral("productCategoryDetail"));
    const QString id = request.value(QStringLiteral("id"));
    if (id.isEmpty() || id == QLatin1String("0"))
        return whole(answer);
    QJsonArray picked;
    for (const QJsonValue &top : answer.value(QStringLiteral("data")).toArray()) {
        if (text(top.toObject().value(QStringLiteral("productcategoryid"))) == id)
            picked.append(top);
    }
    return envelope(picked);
}

// Takes the products of the category in productList order, plus that category's pictures. When
// both are empty, the fixture is sent without its categoryPictures map.
SampleMall::Answer SampleMall::productCategoryDetailPic(const FakeService::Request &request) const
{
    const QString id = request.value(QStringLiteral("id"));
    const QStringList ids = productsOfCategory(id);
    QJsonArray products;
    for (const QJsonValue &value : fixture(QStringLiteral("productList")).value(QStringLiteral("data")).toArray()) {
        if (ids.contains(text(value.toObject().value(QStringLiteral("productid")))))
            products.append(value);
    }
    // The carousel of each category: "categoryPictures" of the fixture by id.
    const QJsonObject fallback = fixture(QStringLiteral("productCategoryDetailPic"));
    const QJsonArray pictures = fallback.value(QStringLiteral("categoryPictures")).toObject().value(id).toArray();
    if (products.isEmpty() && pictures.isEmpty()) {
        QJsonObject answer = fallback;
        answer.remove(QStringLiteral("categoryPictures"));
        return whole(answer);
    }
    return envelope(QJsonObject{{QStringLiteral("products"), products}, {QStringLiteral("categorypic"), pictures}});
}

// hotList is paged 10 per page by default. rollImageList comes only with page 1, and an empty page
// carries the "no more" message.
SampleMall::Answer SampleMall::boutiquePage(const FakeService::Request &request) const
{
    const QJsonObject data = fixture(QStringLiteral("boutiquePage")).value(QStringLiteral("data")).toObject();
    const bool first = positive(request.value(QStringLiteral("pageIndex")), 1) == 1;
    const QJsonArray hot = page(data.value(QStringLiteral("hotList")).toArray(), request, 10);
    // Pictures come with the first page only: later pages append theirs.
    return envelope(QJsonObject{{QStringLiteral("rollImageList"), first ? data.value(QStringLiteral("rollImageList")) : QJsonArray()},
                                {QStringLiteral("hotList"), hot}},
                    hot.isEmpty() ? QStringLiteral("没有更多商品了") : QString());
}

// Uses specialProduct.<type>.json or the generic fixture, and pages its data array 20 per page
// while keeping the fixture's other keys.
SampleMall::Answer SampleMall::specialProduct(const FakeService::Request &request) const
{
    QJsonObject answer = fixture(QStringLiteral("specialProduct"), request.value(QStringLiteral("type")));
    answer.insert(QStringLiteral("data"), page(answer.value(QStringLiteral("data")).toArray(), request, 20));
    return whole(answer);
}

// Returns a reference into m_books, creating the member's book on first use. Members with
// fixtureHistory start from the myaddress fixture with userId set to them; everyone else starts
// empty.
QList<QJsonObject> &SampleMall::book(const SampleMembers::Member &member)
{
    auto it = m_books.find(member.uid);
    if (it == m_books.end()) {
        QList<QJsonObject> start;
        if (member.fixtureHistory) {
            for (const QJsonValue &address : fixture(QStringLiteral("myaddress")).value(QStringLiteral("data")).toArray()) {
                QJsonObject own = address.toObject();
                own.insert(QStringLiteral("userId"), member.uid);
                start.append(own);
            }
        }
        it = m_books.insert(member.uid, start);
    }
    return *it;
}

QJsonArray SampleMall::bookList(const QList<QJsonObject> &book)
{
    QJsonArray list;
    for (const QJsonObject &address : book)
        list.append(listEntry(address));
    return list;
}

// An empty addrId never matches, even when some entry has an empty addrId.
qsizetype SampleMall::bookIndex(const QList<QJsonObject> &book, const QString &addrId)
{
    for (qsizetype i = 0; i < book.size(); ++i) {
        if (!addrId.isEmpty() && book.at(i).value(QStringLiteral("addrId")).toString() == addrId)
            return i;
    }
    return -1;
}

// The city must be listed under the named province in getSSQ. The name outputs are written only
// when the function returns true.
bool SampleMall::region(const QString &provinceId, const QString &cityId, QString *provinceName, QString *cityName) const
{
    for (const QJsonValue &value : fixture(QStringLiteral("getSSQ")).value(QStringLiteral("data")).toArray()) {
        const QJsonObject province = value.toObject();
        if (text(province.value(QStringLiteral("provinceId"))) != provinceId)
            continue;
        for (const QJsonValue &city : province.value(QStringLiteral("list")).toArray()) {
            if (text(city.toObject().value(QStringLiteral("cityId"))) == cityId) {
                *provinceName = text(province.value(QStringLiteral("name")));
                *cityName = text(city.toObject().value(QStringLiteral("name")));
                return true;
            }
        }
    }
    return false;
}

// New addresses get id "s<n>" and become the default only when the book has none; their county
// fields are empty. Modify keeps the existing addrId, status and county fields and overwrites the
// rest.
SampleMall::Answer SampleMall::addressBook(const FakeService::Request &request)
{
    const QString path = request.path.section(QLatin1Char('/'), -1);
    const SampleMembers::Member *owner = member(request);
    if (!owner)
        return notLoggedIn();
    const QString userId = owner->uid;
    QList<QJsonObject> &addresses = book(*owner);

    if (path == QLatin1String("myaddress"))
        return envelope(bookList(addresses));

    if (path == QLatin1String("addAddress") || path == QLatin1String("modifyAddress")) {
        const bool adding = path == QLatin1String("addAddress");
        const qsizetype index = adding ? -1 : bookIndex(addresses, request.value(QStringLiteral("addrId")));
        if (!adding && index < 0)
            return refusal(QStringLiteral("地址不存在"));
        QString provinceName, cityName;
        if (!region(request.value(QStringLiteral("province")), request.value(QStringLiteral("city")), &provinceName, &cityName))
            return refusal(QStringLiteral("请选择所在省市"));
        const QString name = request.value(QStringLiteral("shr")).trimmed();
        const QString street = request.value(QStringLiteral("address")).trimmed();
        // The phone is checked by length alone, so any 11 characters pass.
        if (name.isEmpty() || street.isEmpty() || request.value(QStringLiteral("phone")).size() != 11)
            return refusal(QStringLiteral("收货信息不完整"));

        QJsonObject address = adding ? QJsonObject() : addresses.at(index);
        if (adding) {
            bool hasDefault = false;
            for (const QJsonObject &other : std::as_const(addresses))
                hasDefault = hasDefault || other.value(QStringLiteral("status")).toString() == QLatin1String("1");
            // m_nextAddress is shared by all members, so no two addresses created in a session get
            // the same id.
            address.insert(QStringLiteral("addrId"), QStringLiteral("s%1").arg(m_nextAddress++));
            address.insert(QStringLiteral("status"), hasDefault ? QStringLiteral("0") : QStringLiteral("1"));
            address.insert(QStringLiteral("countyId"), QStringLiteral(""));
            address.insert(QStringLiteral("countyName"), QStringLiteral(""));
        }
        address.insert(QStringLiteral("userId"), userId);
        address.insert(QStringLiteral("name"), name);
        address.insert(QStringLiteral("mobile"), request.value(QStringLiteral("phone")));
        address.insert(QStringLiteral("postCode"), request.value(QStringLiteral("postCode")));
        address.insert(QStringLiteral("provinceId"), request.value(QStringLiteral("province")));
        address.insert(QStringLiteral("provinceName"), provinceName);
        address.insert(QStringLiteral("cityId"), request.value(QStringLiteral("city")));
        address.insert(QStringLiteral("cityName"), cityName);
        address.insert(QStringLiteral("address"), street);
        address.insert(QStringLiteral("fullAddress"), provinceName + cityName + street);
        if (adding)
            addresses.append(address);
        else
            addresses[index] = address;
        // The reply is the addAddress or modifyAddress fixture, chosen by the path.
        return whole(fixture(path));
    }

    // editAddress, deleteAddr and setDefaultAddr all need an addrId that is in the book.
    const qsizetype index = bookIndex(addresses, request.value(QStringLiteral("addrId")));
    if (index < 0)
        return refusal(QStringLiteral("地址不存在"));
    if (path == QLatin1String("editAddress"))
        return envelope(addresses.at(index));
    // Deleting the default leaves no default. The next add then becomes the default because
    // hasDefault is false.
    if (path == QLatin1String("deleteAddr")) {
        addresses.removeAt(index);
        return envelope(bookList(addresses));
    }
    // setDefaultAddr
    for (qsizetype i = 0; i < addresses.size(); ++i)
        addresses[i].insert(QStringLiteral("status"), i == index ? QStringLiteral("1") : QStringLiteral("0"));
    // After the loop exactly one address, the chosen one, has status "1", and the setDefaultAddr
    // fixture is the reply.
    return whole(fixture(path));
}
