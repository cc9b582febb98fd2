// The sample service as one world: what a member does in the run shows in
// every answer that carries that member.
#include "SampleMall.h"
#include "SampleService.h"

#include "ResidentMemory.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDate>
#include <QDeadlineTimer>
#include <QHttpMultiPart>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTest>
#include <QUrlQuery>
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace {
using Form = QList<std::pair<QString, QString>>;

const QString kDemo = QStringLiteral("10001");         // 13800138000, verified, 58000 points
// The unverified member's 12000 points are what the short-balance rows measure orders against,
// e.g. 5 × 2990 = 14950.
const QString kUnverified = QStringLiteral("10002");   // 13800138001, 12000 points

// Passwords go to the service as the lower-case hex MD5 of the plain password, as the register and
// login forms take them.
QString md5(const QByteArray &password)
{
    return QString::fromLatin1(QCryptographicHash::hash(password, QCryptographicHash::Md5).toHex());
}
} // namespace

// Each case talks to its own SampleService on localhost. Form posts go through
// QNetworkAccessManager (post, data, list and the helpers built on them). rawHead, flood and
// readAnswer write bytes to a QTcpSocket when the exact target, headers or pacing matter. Holdings
// gathers what a member holds, so a refused request can be shown to change nothing.
class tst_SampleService : public QObject
{
    Q_OBJECT

    std::unique_ptr<SampleService> m_sample;
    // One manager for every request of a case; the replies it makes are owned and deleted by send.
    QNetworkAccessManager m_network;

    // Calls post and waits up to 10 s for finished. The spy exists before isFinished is checked,
    // so a reply finishing in between is not missed. On a timeout, or a body that is not a JSON
    // object, the result is an empty object with no errorCode.
    static QJsonObject send(const QString &path, const std::function<QNetworkReply *()> &post)
    {
        std::unique_ptr<QNetworkReply> reply(post());
        QSignalSpy finished(reply.get(), &QNetworkReply::finished);
        if (!reply->isFinished() && !finished.wait(10000)) {
            qWarning() << "no answer for" << path;
            return {};
        }
        return QJsonDocument::fromJson(reply->readAll()).object();
    }

    // The whole envelope of path for the form.
    QJsonObject post(const QString &path, const Form &form)
    {
        // Each value is percent-encoded first, so characters a form decoder reads specially, such
        // as '+', '&' and '=', reach the service as data.
        QUrlQuery query;
        for (const auto &[key, value] : form)
            query.addQueryItem(key, QString::fromLatin1(QUrl::toPercentEncoding(value)));
        QNetworkRequest request(QUrl(m_sample->service().urlForPath(path)));
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
        // FullyEncoded keeps those escapes; the query string has no leading '?', so it is the body
        // as it stands.
        const QByteArray body = query.toString(QUrl::FullyEncoded).toUtf8();
        // The lambda captures by reference, which holds because send calls it at once.
        return send(path, [&] { return m_network.post(request, body); });
    }

    QJsonObject data(const QString &path, const Form &form)
    {
        const QJsonObject answer = post(path, form);
        // QCOMPARE returns from the function it is in, so it sits in a lambda. A non-zero or
        // missing errorCode (read as -1) records the failure, and data still returns the answer's
        // data, empty when absent.
        [&] { QCOMPARE(answer.value("errorCode").toInt(-1), 0); }();
        return answer.value("data").toObject();
    }

    QJsonArray list(const QString &path, const Form &form)
    {
        const QJsonObject answer = post(path, form);
        [&] { QCOMPARE(answer.value("errorCode").toInt(-1), 0); }();
        return answer.value("data").toArray();
    }

    // The member's balance as the member page, the points page and the
    // account page give it; all three must agree.
    qint64 balance(const QString &uid)
    {
        // Three pages are read separately. If they differ, a warning names all three values and -1
        // is returned.
        const QString page = data("myPages", {{"userId", uid}, {"phoneModel", "2"}})
                                 .value("userInfo").toObject().value("totalIntegral").toString();
        const QString points = data("getTotalntegral", {{"userId", uid}, {"phoneModel", "2"}})
                                   .value("totalIntegral").toString();
        const QString account = data("accountManagement", {{"userId", uid}}).value("totalIntegral").toString();
        if (page != points || points != account) {
            qWarning() << "balances differ:" << page << points << account;
            return -1;
        }
        // Balances come as strings; toLongLong gives 0 for text that is no number.
        return points.toLongLong();
    }

    QJsonArray ledger(const QString &uid)
    {
        // One page of 50; the cases read at(0) as the newest entry and at(1) as the one before it.
        return list("getlntegralRecord", {{"userId", uid}, {"pageIndex", "1"}, {"pageSize", "50"}});
    }

    QJsonArray records(const QString &uid)
    {
        return list("getExchangeRecord", {{"userId", uid}, {"pageIndex", "1"}, {"pageSize", "50"}});
    }

    QJsonObject order(const QString &uid, const QString &detailId, const QString &num, const QString &giftId)
    {
        // Always the address a101 with empty status and reason fields; an empty giftId means no
        // voucher.
        return post("submitOrder", {{"userId", uid}, {"productDetailId", detailId}, {"num", num}, {"addrId", "a101"},
                                    {"status", ""}, {"returnReason", ""}, {"invalidReason", ""}, {"giftId", giftId}});
    }

    // The status line and header lines of the answer to one request sent as
    // it is written: the request target reaches the service without a
    // client tidying it.
    QByteArray rawHead(const QByteArray &method, const QByteArray &target, const QByteArray &body = QByteArray())
    {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, m_sample->service().port());
        // No connection gives an empty head, which statusOf turns into -1.
        if (!socket.waitForConnected(10000))
            return {};
        // The request carries a Content-Length equal to the body, 0 when empty, and Connection:
        // close, so the service is asked to close after this one answer.
        socket.write(method + ' ' + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                     "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: "
                     + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
        return answerHead(socket);
    }

    int rawStatus(const QByteArray &method, const QByteArray &target, const QByteArray &body = QByteArray())
    {
        return statusOf(rawHead(method, target, body));
    }

    // What the socket is answered, up to the end of the header lines (or
    // all that came before it closed); nothing past them is read.
    static QByteArray answerHead(QTcpSocket &socket)
    {
        QByteArray head;
        // The service answers from this thread's event loop.
        QSignalSpy gone(&socket, &QTcpSocket::disconnected);
        while (!head.endsWith("\r\n\r\n")) {
            // Each wait lasts up to 10 s, for another whole line or for the service to close; a
            // timeout stops reading with what came.
            if (!socket.canReadLine()
                && !QTest::qWaitFor([&] { return socket.canReadLine() || !gone.isEmpty(); }, 10000))
                break;
            // The service closed mid-line, so the partial bytes are taken as they are and reading
            // ends.
            if (!socket.canReadLine()) {
                head += socket.readAll();
                break;
            }
            head += socket.readLine();
        }
        // Drops the blank line's CRLF, so a whole head ends with its last header's CRLF; a head
        // cut short comes back as it was read.
        return head.endsWith("\r\n\r\n") ? head.chopped(2) : head;
    }

    // Reads one whole answer, its body by its length; the status code.
    static int readAnswer(QTcpSocket &socket)
    {
        const QByteArray head = answerHead(socket);
        // With no Content-Length the length reads as 0, so such an answer counts as having no
        // body.
        const qint64 length = headerOf(head, "content-length").toLongLong();
        if (!QTest::qWaitFor([&] { return socket.bytesAvailable() >= length; }, 10000))
            return -1;
        // The body is read and dropped, so the next answer on the same socket starts at its status
        // line.
        socket.read(length);
        return statusOf(head);
    }

    // The status line's code; -1 for none.
    static int statusOf(const QByteArray &head)
    {
        // E.g. "HTTP/1.1 405 Method Not Allowed" splits on blanks into four words, and the second
        // gives 405. An empty head gives one empty word and so -1.
        const QList<QByteArray> status = head.left(head.indexOf("\r\n")).split(' ');
        return status.size() >= 2 ? status.at(1).toInt() : -1;
    }

    // The value of the header line name (lower case) of an answer head.
    static QByteArray headerOf(const QByteArray &head, const QByteArray &name)
    {
        // Splitting on '\n' and trimming drops each line's '\r'. Names are lower-cased before
        // comparing, so "Retry-After" matches "retry-after", and the first matching line wins. A
        // status line has no colon and is passed over.
        for (const QByteArray &line : head.split('\n')) {
            const qsizetype colon = line.indexOf(':');
            if (colon > 0 && line.left(colon).trimmed().toLower() == name)
                return line.mid(colon + 1).trimmed();
        }
        return {};
    }

    QJsonArray vouchers(const QString &uid)
    {
        // The confirmation of one 100101 lists, in giftList, the vouchers offered for it.
        return data("promptlyExchange", {{"userId", uid}, {"productDetailId", "100101"}, {"num", "1"}})
            .value("giftList").toArray();
    }

    static QStringList voucherIds(const QJsonArray &list)
    {
        QStringList ids;
        for (const QJsonValue &voucher : list)
            ids << voucher.toObject().value("giftId").toString();
        return ids;
    }

    QJsonObject confirm(const QString &uid, const QString &detailId, const QString &num, const QString &giftId)
    {
        // Unlike order, no address is sent, and the voucher field is left out when giftId is
        // empty.
        Form form{{"userId", uid}, {"productDetailId", detailId}, {"num", num}};
        if (!giftId.isEmpty())
            form.append({"giftId", giftId});
        return post("promptlyExchange", form);
    }

    // The member's gifts (我的礼品).
    QJsonArray gifts(const QString &uid)
    {
        return data("giftList", {{"userId", uid}}).value("giftList").toArray();
    }

    // The numbers of the member's usable mall vouchers.
    QStringList usableVouchers(const QString &uid)
    {
        QStringList numbers;
        for (const QJsonValue &value : gifts(uid)) {
            const QJsonObject gift = value.toObject();
            if (gift.value("giftType").toString() == "2" && gift.value("status").toString() == "1")
                numbers << gift.value("giftNumber").toString();
        }
        return numbers;
    }

    // A variant's stock as the product page gives it; -1 when not found.
    qint64 stock(const QString &productId, const QString &detailId)
    {
        // Read as the demo member; each variant's leftNum comes as a string.
        const QJsonObject product = data("productInfo", {{"parentId", productId}, {"userId", kDemo}});
        for (const QJsonValue &value : product.value("details").toArray()) {
            if (value.toObject().value("productDetailId").toString() == detailId)
                return value.toObject().value("leftNum").toString().toLongLong();
        }
        return -1;
    }

    // What a member holds and is told, to tell that nothing moved.
    struct Holdings
    {
        // Compared as a whole by the defaulted ==, so a refused request must leave every field
        // equal, the JSON arrays entry by entry.
        qint64 balance;
        QJsonArray ledger;
        QJsonArray records;
        QJsonArray gifts;
        QString unread;
        bool operator==(const Holdings &) const = default;
    };
    // Five reads, of which balance alone makes three requests.
    Holdings holdings(const QString &uid) { return {balance(uid), ledger(uid), records(uid), gifts(uid), unread(uid)}; }

    // Sends head, then up to fill bytes as the socket takes them, until the
    // service answers or closes. The status code answered (-1 for none);
    // *grew: how far this process's memory grew meanwhile; *answered, when
    // given: the answer's status and header lines.
    int flood(const QByteArray &head, qint64 fill, qint64 *grew, QByteArray *answered = nullptr)
    {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, m_sample->service().port());
        if (!socket.waitForConnected(10000))
            return -1;
        // The peak of heldBytes over the whole exchange is kept, not the last value, so memory
        // freed before the answer still counts.
        const qint64 before = heldBytes();
        qint64 peak = before;
        // 256 KiB chunks, topped up only while fewer than four are queued, so the fill goes as
        // fast as the service reads instead of piling up in this socket.
        static const QByteArray chunk(256 * 1024, 'x');
        socket.write(head);
        qint64 sent = 0;
        QByteArray answer;
        // At most 60 s; the loop ends sooner when an answer's blank line arrives or the connection
        // goes.
        const QDeadlineTimer deadline(60000);
        while (!answer.contains("\r\n\r\n") && socket.state() == QAbstractSocket::ConnectedState && !deadline.hasExpired()) {
            while (sent < fill && socket.bytesToWrite() < 4 * chunk.size()) {
                socket.write(chunk);
                sent += chunk.size();
            }
            // Each 5 ms round of events also lets the in-process service read and answer.
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            answer += socket.readAll();
            peak = qMax(peak, heldBytes());
        }
        // Picks up any bytes that came with the close.
        answer += socket.readAll();
        *grew = peak - before;
        if (answered) {
            // Keeps the answer through the last header's CRLF, as answerHead does; with no blank
            // line, it keeps all that came.
            const qsizetype end = answer.indexOf("\r\n\r\n");
            *answered = end < 0 ? answer : answer.left(end + 2);
        }
        // Works on a partial answer too, as long as its status line came.
        return statusOf(answer);
    }

    QString unread(const QString &uid)
    {
        // The unread count comes as a string.
        return data("myPages", {{"userId", uid}, {"phoneModel", "2"}}).value("unreadMessageNum").toString();
    }

private Q_SLOTS:
    void init()
    {
        // A new service each case: each starts from the fixtures.
        m_sample = std::make_unique<SampleService>();
        QVERIFY(m_sample->isListening());
    }

    // Destroys the service, so the next init starts from the fixtures again; cases that need other
    // limits replace the one init made.
    void cleanup() { m_sample.reset(); }

    void registeredMemberIsThatMemberEverywhere()
    {
        const QString mobile = "13912345678";
        const QString password = md5("secret99");
        // Registers in two steps: first the mobile with its code, then the password twice with no
        // card.
        QCOMPARE(post("firstRegister", {{"mobile", mobile}, {"phoneCode", "123456"}}).value("errorCode").toInt(), 0);
        const QString uid = data("secondRegister", {{"mobile", mobile}, {"password", password},
                                                    {"repeatPassword", password}, {"cardId", ""}})
                                .value("uid").toString();
        QVERIFY(!uid.isEmpty());
        // A new uid, neither fixture member's.
        QVERIFY(uid != kDemo && uid != kUnverified);

        // A wrong password answers errorCode 1.
        QCOMPARE(post("login", {{"mobile", mobile}, {"password", md5("wrong")}}).value("errorCode").toInt(), 1);
        const QJsonObject login = data("login", {{"mobile", mobile}, {"password", password}});
        QCOMPARE(login.value("uid").toString(), uid);

        const QJsonObject page = data("myPages", {{"userId", uid}, {"phoneModel", "2"}}).value("userInfo").toObject();
        const QJsonObject account = data("accountManagement", {{"userId", uid}});
        for (const QJsonObject &shown : {page, account}) {
            // Both screens must give the login's data object field for field, so the member reads
            // the same everywhere.
            QCOMPARE(shown, login);
            QCOMPARE(shown.value("mobile").toString(), mobile);
            // The name given ends in the mobile's last four digits, 5678 of 13912345678.
            QCOMPARE(shown.value("userName").toString(), QString("会员5678"));
            QCOMPARE(shown.value("isVerify").toString(), QString("0"));
            QCOMPARE(shown.value("totalIntegral").toString(), QString("0"));
        }
        QCOMPARE(ledger(uid), QJsonArray());
        QCOMPARE(records(uid), QJsonArray());
        // A new member starts with no ledger, records, favourites or addresses.
        QCOMPARE(list("productFavoriteList", {{"userId", uid}, {"pageIndex", "1"}, {"pageSize", "50"}}), QJsonArray());
        QCOMPARE(list("myaddress", {{"userId", uid}}), QJsonArray());
        // No card yet: the card page is refused, not given someone else's.
        QCOMPARE(post("memberInfo", {{"userId", uid}}).value("errorCode").toInt(), 1);

        // The real-name check shows in the next answers.
        QCOMPARE(post("realnameVerify", {{"name", "王五"}, {"identify", "110101199003070011"}, {"uid", uid}})
                     .value("errorCode").toInt(), 0);
        const QJsonObject verified = data("accountManagement", {{"userId", uid}});
        QCOMPARE(verified.value("isVerify").toString(), QString("1"));
        QCOMPARE(verified.value("realName").toString(), QString("王五"));
        QCOMPARE(verified.value("cardNumber").toString(), QString("110101199003070011"));
        // After the check, the member page must carry the same object as the account page, new
        // fields included.
        QCOMPARE(data("myPages", {{"userId", uid}, {"phoneModel", "2"}}).value("userInfo").toObject(), verified);

        // The demo member is untouched and keeps one name on every screen.
        const QJsonObject demo = data("accountManagement", {{"userId", kDemo}});
        QCOMPARE(demo.value("mobile").toString(), QString("13800138000"));
        QCOMPARE(data("myPages", {{"userId", kDemo}, {"phoneModel", "2"}}).value("userInfo").toObject(), demo);
        // The card page names the demo member by the account's realName.
        QCOMPARE(data("memberInfo", {{"userId", kDemo}}).value("userName").toString(),
                 demo.value("realName").toString());
    }

    void cardActivationBringsCardAndPoints()
    {
        const QString password = md5("secret99");
        // A cardId given at registration brings a card and opening points.
        const QString uid = data("secondRegister", {{"mobile", "13912340000"}, {"password", password},
                                                    {"repeatPassword", password}, {"cardId", "110101199003070011"}})
                                .value("uid").toString();
        QVERIFY(!uid.isEmpty());
        const qint64 points = balance(uid);
        QVERIFY(points > 0);
        // The newest ledger entry books the whole balance, with a leading '+'.
        QCOMPARE(ledger(uid).at(0).toObject().value("point").toString(), QString("+%1").arg(points));
        const QJsonObject card = data("memberInfo", {{"userId", uid}});
        QVERIFY(!card.value("cardId").toString().isEmpty());
        // The new card's number differs from the demo member's.
        QVERIFY(card.value("cardId").toString() != data("memberInfo", {{"userId", kDemo}}).value("cardId").toString());
    }

    // A card is activated once: then it answers as an activated card, and
    // activating it again is refused and adds no member, card or points.
    void cardActivatesOnce_data()
    {
        QTest::addColumn<QString>("cardId");
        QTest::addColumn<int>("codeBefore");  // of the card check before any activation
        QTest::addColumn<QString>("mobile");  // of the first activation; empty: the card's own
        QTest::addColumn<QString>("holder");  // who the first activation registers
        QTest::newRow("identity card") << "110101199003070011" << 0 << "13911110001" << "13911110001";
        // An empty mobile activates with the mobile bound to the card, and that mobile then logs
        // in as holder. Before activation, the check answers 4 for such a card.
        QTest::newRow("bound to a mobile") << "11010119900307002X" << 4 << "" << "13800138002";
        QTest::newRow("passport") << "E12345678" << 0 << "13911110001" << "13911110001";
        // Activated before the run: there is no first activation and no holder, and the first
        // check already answers 2.
        QTest::newRow("activated before the run") << "110101199003070038" << 2 << "13911110001" << "";
    }
    void cardActivatesOnce()
    {
        QFETCH(QString, cardId);
        QFETCH(int, codeBefore);
        QFETCH(QString, mobile);
        QFETCH(QString, holder);
        const QString password = md5("secret99");
        // Activation is secondRegister with business "activation" and the row's card.
        auto activate = [&](const QString &with) {
            return post("secondRegister", {{"mobile", with}, {"password", password}, {"repeatPassword", password},
                                           {"business", "activation"}, {"cardId", cardId}});
        };
        const QJsonObject checked = post("verifyCardInCIS", {{"cardType", "1"}, {"cardId", cardId}, {"registPhone", ""}});
        QCOMPARE(checked.value("errorCode").toInt(-1), codeBefore);
        const QString cardType = checked.value("data").toObject().value("cardType").toString();
        // Every check names a card type, which the check after activation must repeat.
        QVERIFY(!cardType.isEmpty());

        if (!holder.isEmpty()) {
            const QJsonObject first = activate(mobile);
            QCOMPARE(first.value("errorCode").toInt(-1), 0);
            const QString uid = first.value("data").toObject().value("uid").toString();
            QVERIFY(!uid.isEmpty());
            // The holder's mobile logs in to the uid the activation returned.
            QCOMPARE(data("login", {{"mobile", holder}, {"password", password}}).value("uid").toString(), uid);
            // An activation here brings 5000 points.
            QCOMPARE(balance(uid), 5000);
        }
        const QString holderUid = holder.isEmpty() ? QString()
            : data("login", {{"mobile", holder}, {"password", password}}).value("uid").toString();
        // The holder's ledger before the refused activation, to show that the refusal books
        // nothing.
        const QJsonArray holderLedger = holderUid.isEmpty() ? QJsonArray() : ledger(holderUid);

        // Checked again: activated, the alert that only informs.
        const QJsonObject again = post("verifyCardInCIS", {{"cardType", "1"}, {"cardId", cardId}, {"registPhone", ""}});
        QCOMPARE(again.value("errorCode").toInt(-1), 2);
        QCOMPARE(again.value("errorMessage").toString(), QString("该会员卡已激活，请直接登录"));
        QCOMPARE(again.value("data").toObject().value("cardType").toString(), cardType);

        // Activated again, by another mobile: refused, nobody added.
        const QJsonObject twice = activate("13911110002");
        QCOMPARE(twice.value("errorCode").toInt(-1), 2);
        QCOMPARE(twice.value("errorMessage").toString(), QString("该会员卡已激活，请直接登录"));
        // A refusal carries no data.
        QVERIFY(twice.value("data").isNull());
        // checkMobile and login both still treat the second mobile as unknown, so no member was
        // made for it.
        QCOMPARE(post("checkMobile", {{"mobile", "13911110002"}}).value("errorCode").toInt(-1), 1);
        QCOMPARE(post("login", {{"mobile", "13911110002"}, {"password", password}}).value("errorCode").toInt(-1), 1);
        if (!holderUid.isEmpty()) {
            QCOMPARE(balance(holderUid), 5000);
            QCOMPARE(ledger(holderUid), holderLedger);
        }
    }

    void exchangeMovesEveryPointsAnswer()
    {
        // The demo member starts with points, ledger entries and exchange records.
        const qint64 before = balance(kDemo);
        QVERIFY(before > 0);
        const QJsonArray ledgerBefore = ledger(kDemo);
        const QJsonArray recordsBefore = records(kDemo);
        QVERIFY(!ledgerBefore.isEmpty() && !recordsBefore.isEmpty());
        const int unreadBefore = unread(kDemo).toInt();

        // 2 × 2990 less the 100-point voucher.
        const QJsonObject answer = order(kDemo, "100101", "2", "g101");
        QCOMPARE(answer.value("errorCode").toInt(-1), 0);
        // That is 5880 points.
        const qint64 total = 2 * 2990 - 100;

        QCOMPARE(balance(kDemo), before - total);
        const QJsonArray entries = ledger(kDemo);
        // The new entry goes on top, so the old newest is now second.
        QCOMPARE(entries.at(1), ledgerBefore.at(0)); // on top of what was there
        QCOMPARE(entries.at(0).toObject().value("lx").toString(), QString("支出"));
        // The ledger books it as "-5880", the record as "5880".
        QCOMPARE(entries.at(0).toObject().value("point").toString(), QString("-%1").arg(total));
        const QJsonArray placed = records(kDemo);
        // Records grow the same way, newest first.
        QCOMPARE(placed.at(1), recordsBefore.at(0));
        QCOMPARE(placed.at(0).toObject().value("usepoint").toString(), QString::number(total));
        QCOMPARE(placed.at(0).toObject().value("num").toString(), QString("2"));
        // The exchange notice comes as a new unread message.
        QCOMPARE(unread(kDemo).toInt(), unreadBefore + 1);

        // Nobody else's points or records move.
        QCOMPARE(balance(kUnverified), 12000);
        QCOMPARE(records(kUnverified), recordsBefore);
        // The service keeps no requests, whatever their size.
        QVERIFY(m_sample->service().requests().isEmpty());
    }

    void shortBalanceIsRefusedAndNothingMoves()
    {
        // Everything the member holds and is told, read before, to compare after the refusal.
        const Holdings before = holdings(kUnverified);
        QCOMPARE(before.balance, 12000);

        // 5 × 2990 = 14950 points against 12000.
        const QJsonObject answer = order(kUnverified, "100101", "5", "");
        // 14950 points against 12000: refused with a message naming the shortage.
        QVERIFY(answer.value("errorCode").toInt() != 0);
        QVERIFY(answer.value("errorMessage").toString().contains("积分不足"));

        QCOMPARE(holdings(kUnverified), before);
    }

    void signInAddsIncomeOncePerDay()
    {
        const Form home{{"phoneModel", "2"}, {"userId", kDemo}};
        // isSign is "0" before signIn and "1" after; a second sign-in the same day answers 2 and
        // books nothing.
        QCOMPARE(data("homePages", home).value("isSign").toString(), QString("0"));
        const qint64 before = balance(kDemo);

        QCOMPARE(post("signIn", {{"userId", kDemo}}).value("errorCode").toInt(-1), 0);
        QCOMPARE(data("homePages", home).value("isSign").toString(), QString("1"));
        const qint64 after = balance(kDemo);
        QVERIFY(after > before);
        const QJsonObject entry = ledger(kDemo).at(0).toObject();
        QCOMPARE(entry.value("lx").toString(), QString("收入"));
        // The income entry books exactly the balance's rise.
        QCOMPARE(entry.value("point").toString(), QString("+%1").arg(after - before));

        // Once a day; another member has not signed in.
        QCOMPARE(post("signIn", {{"userId", kDemo}}).value("errorCode").toInt(), 2);
        QCOMPARE(balance(kDemo), after);
        // The sign-in flag is kept per member.
        QCOMPARE(data("homePages", {{"phoneModel", "2"}, {"userId", kUnverified}}).value("isSign").toString(),
                 QString("0"));
    }

    void unreadCountFollowsReadingAndDeleting()
    {
        const int before = unread(kDemo).toInt();
        QVERIFY(before >= 2);
        QStringList unreadIds;
        // Ids come from the first page of 10 messages of type 0; status "0" marks the unread ones
        // there.
        for (const QJsonValue &m : data("readALLMes", {{"userId", kDemo}, {"mesType", "0"}, {"pageIndex", "1"},
                                                       {"pageSize", "10"}}).value("msgList").toArray()) {
            if (m.toObject().value("status").toString() == "0")
                unreadIds << m.toObject().value("message_id").toString();
        }
        QVERIFY(unreadIds.size() >= 2);

        QCOMPARE(post("markMoreRead", {{"userId", kDemo}, {"mesIds", unreadIds[0]}, {"mesType", "0"}})
                     .value("errorCode").toInt(-1), 0);
        // Marking one read takes the count down 1; deleting another unread one takes it down 1
        // more.
        QCOMPARE(unread(kDemo).toInt(), before - 1);
        QCOMPARE(post("deleteMes", {{"userId", kDemo}, {"mesIds", unreadIds[1]}, {"mesType", "0"}})
                     .value("errorCode").toInt(-1), 0);
        QCOMPARE(unread(kDemo).toInt(), before - 2);
        // Each member has their own messages.
        QCOMPARE(unread(kUnverified).toInt(), before);
    }

    void avatarShowsOnTheNextAnswers()
    {
        // An 8 × 8 red JPEG made in memory is the picture uploaded.
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::red);
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(image.save(&buffer, "JPEG"));

        // Created on the heap and handed to the reply by setParent, so it lives as long as the
        // reply, which send deletes.
        auto *parts = new QHttpMultiPart(QHttpMultiPart::FormDataType);
        QHttpPart uidPart;
        uidPart.setHeader(QNetworkRequest::ContentDispositionHeader, "form-data; name=\"uid\"");
        uidPart.setBody(kUnverified.toUtf8());
        QHttpPart file;
        // The file goes in the part named fieldName, beside the uid part.
        file.setHeader(QNetworkRequest::ContentDispositionHeader,
                       "form-data; name=\"fieldName\"; filename=\"avatar.jpg\"");
        file.setHeader(QNetworkRequest::ContentTypeHeader, "image/jpeg");
        file.setBody(jpeg);
        parts->append(uidPart);
        parts->append(file);
        QNetworkRequest request(QUrl(m_sample->service().urlForPath("uploadimg")));
        const QJsonObject answer = send("uploadimg", [&] {
            QNetworkReply *reply = m_network.post(request, parts);
            parts->setParent(reply);
            return reply;
        });
        QCOMPARE(answer.value("errorCode").toInt(-1), 0);
        const QString address = answer.value("data").toString();
        // The answer's data is the picture's address, under /avatars/.
        QVERIFY(address.contains("/avatars/"));

        QCOMPARE(data("accountManagement", {{"userId", kUnverified}}).value("userPic").toString(), address);
        QCOMPARE(data("myPages", {{"userId", kUnverified}, {"phoneModel", "2"}})
                     .value("userInfo").toObject().value("userPic").toString(), address);
        // The demo member's picture is not the new one.
        QVERIFY(data("accountManagement", {{"userId", kDemo}}).value("userPic").toString() != address);
    }

    // The product page's favourite mark, the favourites list and the member
    // page's badge tell the same story, before and after changes.
    void favouritesAgreeEverywhere()
    {
        QStringList products;
        // The products 1001 to 1012, each asked for in turn.
        for (int id = 1001; id <= 1012; ++id)
            products << QString::number(id);
        // Every variant of every product, as the product page asks for it.
        auto marked = [&](const QString &uid) {
            QStringList ids;
            for (const QString &product : products) {
                const QJsonObject info = data("productInfo", {{"parentId", product}});
                for (const QJsonValue &value : info.value("details").toArray()) {
                    const QJsonObject variant = value.toObject();
                    const QString id = variant.value("productDetailId").toString();
                    // Each variant is asked for back by its four option values and the member,
                    // which is how the product page reads the favourite mark.
                    const QJsonObject shown = data("productDetailInfo",
                        {{"parentId", product}, {"colour", variant.value("color").toObject().value("bizvalue").toString()},
                         {"psize", variant.value("pSize").toObject().value("bizvalue").toString()},
                         {"pattern", variant.value("pattern").toObject().value("bizvalue").toString()},
                         {"standard", variant.value("standard").toObject().value("bizvalue").toString()},
                         {"userId", uid}});
                    // A mismatch only warns; the mark is still filed under the variant asked for.
                    if (shown.value("productDetailId").toString() != id)
                        qWarning() << "options of" << id << "show" << shown.value("productDetailId");
                    const QString mark = shown.value("favorited").toString();
                    // Marks other than "false" are kept as "id:mark", so a favourite shows as
                    // "100101:true" and any other mark as itself.
                    if (mark != "false")
                        ids << id + ':' + mark;
                }
            }
            // Sorted, since the product order says nothing about the favourites' order.
            ids.sort();
            return ids;
        };
        auto listed = [&](const QString &uid) {
            QStringList ids;
            for (const QJsonValue &row : list("productFavoriteList", {{"userId", uid}, {"pageIndex", "1"}, {"pageSize", "50"}}))
                ids << row.toObject().value("productDetailId").toString() + ":true";
            return ids;
        };
        auto agree = [&](const QString &uid) {
            QStringList rows = listed(uid);
            const QString badge = data("myPages", {{"userId", uid}, {"phoneModel", "2"}}).value("newProductFavoriteNum").toString();
            // The badge counts the listed rows.
            QCOMPARE(badge, QString::number(rows.size()));
            rows.sort();
            // Compared sorted, so only the sets must agree.
            QCOMPARE(marked(uid), rows);
        };
        auto favourite = [&](const QString &uid, const QString &id, const QString &status) {
            QCOMPARE(post("productFavorite", {{"userId", uid}, {"productDetailId", id}, {"status", status}})
                         .value("errorCode").toInt(-1), 0);
        };

        // The demo member starts with favourites, among them the first variant of 1001.
        agree(kDemo);
        QVERIFY(listed(kDemo).contains("100101:true"));

        // Two variants of one product: one row each; adding again adds no row;
        // removing one leaves the other.
        const QStringList start = listed(kUnverified);
        favourite(kUnverified, "100202", "1");
        favourite(kUnverified, "100205", "1");
        // Adding 100202 again adds no row and does not move it: the list stays 100205, then
        // 100202, then the start.
        favourite(kUnverified, "100202", "1");
        QCOMPARE(listed(kUnverified), QStringList({"100205:true", "100202:true"}) + start); // newest first
        agree(kUnverified);
        // Removing 100202 leaves 100205 and the start.
        favourite(kUnverified, "100202", "0");
        QCOMPARE(listed(kUnverified), QStringList{"100205:true"} + start);
        agree(kUnverified);

        // Removing a demo favourite shows on the product page and the badge.
        favourite(kDemo, "100101", "0");
        QVERIFY(!listed(kDemo).contains("100101:true"));
        agree(kDemo);

        // A guest sees no favourites on any product.
        QCOMPARE(marked(QString()), QStringList());
    }

    // Every news item the home and the invest tab show is in the news
    // centre's list of its type, with the same content; every type the tabs
    // name answers, and the empty one is not on the tabs.
    void tabNewsIsInTheNewsCentre_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("home") << "homePages";
        QTest::newRow("invest") << "investPages";
    }
    void tabNewsIsInTheNewsCentre()
    {
        QFETCH(QString, path);
        const QJsonObject page = data(path, {{"phoneModel", "2"}, {"userId", kDemo}});
        const QJsonArray news = page.value("newsList").toArray();
        const QJsonArray types = page.value("newTypeList").toArray();
        QVERIFY(!news.isEmpty());
        QVERIFY(!types.isEmpty());
        QHash<QString, QJsonArray> centre; // by type name
        for (const QJsonValue &value : types) {
            const QJsonObject type = value.toObject();
            // Each type's centre list is read by its typeValue, up to 100 items on one page, and
            // filed by its name.
            centre.insert(type.value("newsType").toString(),
                          list("newsList", {{"type", type.value("typeValue").toString()}, {"pageIndex", "1"},
                                            {"pageSize", "100"}}));
        }
        for (const QJsonValue &value : news) {
            const QJsonObject item = value.toObject();
            const QString type = item.value("newsType").toString();
            QVERIFY2(centre.contains(type), qPrintable(type));
            // contains compares whole objects, so the tab's item must match the centre's field for
            // field.
            QVERIFY2(centre.value(type).contains(item), qPrintable(item.value("title").toString()));
        }
        // The tabs name each type with items once, and none without.
        for (auto it = centre.cbegin(); it != centre.cend(); ++it) {
            int shown = 0;
            for (const QJsonValue &value : news)
                shown += value.toObject().value("newsType").toString() == it.key();
            // A type with centre items appears exactly once in the tab's news; a type without
            // items does not appear.
            QCOMPARE(shown, it.value().isEmpty() ? 0 : 1);
        }
    }

    // Only plain names become file names: the service's paths and variant
    // names, and the pictures, pages and keys of the mall.
    void safeNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("path");
        QTest::addColumn<bool>("file");
        QTest::newRow("plain") << "productInfo" << true << true;
        QTest::newRow("digits and _") << "p1001_a" << true << true;
        // A dash passes as a file name but not as a service path.
        QTest::newRow("dash") << "home-banner" << false << true;
        QTest::newRow("empty") << "" << false << false;
        // A line break, at either end or inside, fails both checks, as the rows below show.
        QTest::newRow("final newline") << "login\n" << false << false;
        QTest::newRow("leading newline") << "\nlogin" << false << false;
        QTest::newRow("inner newline") << "log\nin" << false << false;
        QTest::newRow("final carriage return") << "login\r" << false << false;
        QTest::newRow("dot") << "login.update" << false << false;
        QTest::newRow("parent") << ".." << false << false;
        QTest::newRow("slash") << "a/b" << false << false;
        QTest::newRow("blank") << "a b" << false << false;
        QTest::newRow("non-ASCII") << "登录" << false << false;
        QTest::newRow("64 characters") << QString(64, 'a') << true << true;
        // 64 characters pass both checks and 65 pass only the path check, so the file-name bound
        // is 64.
        QTest::newRow("65 characters") << QString(65, 'a') << true << false;
    }
    void safeNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, path);
        QFETCH(bool, file);
        // The two checks are asked separately, since some rows expect them to differ.
        QCOMPARE(SampleService::isSafeName(name), path);
        QCOMPARE(SampleMall::isSafeFileName(name), file);
    }

    void guestMemberPageHasNoMember()
    {
        // With an empty userId, the member page answers with no userInfo and two rolling pictures.
        const QJsonObject page = data("myPages", {{"userId", ""}, {"phoneModel", "2"}});
        QVERIFY(!page.contains("userInfo"));
        QCOMPARE(page.value("rollImageList").toArray().size(), 2);
    }

    void unknownOrMissingMemberIsRefused_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("userId");
        const QStringList paths{"myPages", "accountManagement", "memberInfo", "getTotalntegral",
                                "getlntegralRecord", "getExchangeRecord", "orderList", "submitOrder",
                                "signIn", "readALLMes", "markMoreRead", "deleteMes", "myaddress",
                                "receiveGift", "checkPassword"};
        for (const QString &path : paths) {
            if (path != "myPages") // a guest's member page is the pictures alone
                QTest::addRow("%s empty", qPrintable(path)) << path << QString();
            // Every path gets an unknown-member row, with 99999 taken as unknown; rows are named
            // "path empty" and "path unknown".
            QTest::addRow("%s unknown", qPrintable(path)) << path << QStringLiteral("99999");
        }
    }

    // Service names under the base, and the pictures and pages outside it;
    // nothing else, least of all the member seeds.
    void answersOnlyServiceNames_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<bool>("answered");
        QTest::newRow("service name") << QByteArray("POST") << QByteArray("/kvtService/mobile/homePages") << true;
        QTest::newRow("picture") << QByteArray("GET") << QByteArray("/images/news_1.png") << true;
        QTest::newRow("page") << QByteArray("GET") << QByteArray("/pages/news.html") << true;
        QTest::newRow("member seeds") << QByteArray("POST") << QByteArray("/kvtService/mobile/members") << false;
        QTest::newRow("without the base") << QByteArray("POST") << QByteArray("/homePages") << false;
        QTest::newRow("fixture without the base") << QByteArray("POST") << QByteArray("/integralRule") << false;
        // An empty segment does not fall through to homePages.
        QTest::newRow("empty name under the base") << QByteArray("POST") << QByteArray("/kvtService/mobile//homePages") << false;
        QTest::newRow("base alone") << QByteArray("POST") << QByteArray("/kvtService/mobile/") << false;
        QTest::newRow("sub-path under the base") << QByteArray("POST") << QByteArray("/kvtService/mobile/a/homePages") << false;
        // Pictures are answered outside the base only.
        QTest::newRow("picture under the base") << QByteArray("GET") << QByteArray("/kvtService/mobile/images/news_1.png") << false;
        QTest::newRow("other base") << QByteArray("POST") << QByteArray("/kvtService/other/homePages") << false;
        // %0A is a percent-encoded line feed, sent as written, since the raw socket changes
        // nothing.
        QTest::newRow("line break in the name") << QByteArray("POST") << QByteArray("/kvtService/mobile/homePages%0A") << false;
    }
    void answersOnlyServiceNames()
    {
        QFETCH(QByteArray, method);
        QFETCH(QByteArray, target);
        QFETCH(bool, answered);
        // Every row sends the same small form; answered rows get 200 and the rest 404.
        const int status = rawStatus(method, target, "phoneModel=2&userId=");
        if (answered)
            QCOMPARE(status, 200);
        else
            QCOMPARE(status, 404);
    }

    // A service name answers POST alone: any other method gets 405 with
    // Allow: POST and does nothing, though the whole form is in its query
    // and its body.
    void serviceNamesAnswerOnlyPost_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<Form>("form");
        // Forms that, when posted, place an order, sign in or receive a gift pack, plus one that
        // only reads the home page.
        const QList<std::pair<QString, Form>> asked{
            {"submitOrder", {{"userId", kDemo}, {"productDetailId", "100101"}, {"num", "1"}, {"addrId", "a101"}}},
            {"signIn", {{"userId", kDemo}}},
            {"receiveGift", {{"userId", kDemo}, {"giftTypeId", "G100"}}},
            {"homePages", {{"phoneModel", "2"}, {"userId", kDemo}}},
        };
        // Seven methods by four paths make 28 rows.
        for (const QByteArray method : {"GET", "HEAD", "PUT", "DELETE", "OPTIONS", "PATCH", "TRACE"}) {
            for (const auto &[path, form] : asked)
                QTest::addRow("%s %s", method.constData(), qPrintable(path)) << method << path << form;
        }
    }
    void serviceNamesAnswerOnlyPost()
    {
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(Form, form);
        // The gift-pack list form, read before and after.
        const Form packForm{{"userId", kDemo}, {"status", "0"}, {"pageNo", "1"}, {"pageSize", "50"}};
        const Holdings before = holdings(kDemo);
        const QJsonObject packsBefore = data("receiveGiftList", packForm);
        const qint64 stockBefore = stock("1001", "100101");
        QUrlQuery query;
        for (const auto &[key, value] : form)
            query.addQueryItem(key, value);
        // These forms hold only letters and digits, so FullyEncoded leaves them as written and
        // toLatin1 loses nothing.
        const QByteArray encoded = query.toString(QUrl::FullyEncoded).toLatin1();

        const QByteArray head = rawHead(method, "/kvtService/mobile/" + path.toLatin1() + '?' + encoded, encoded);
        QCOMPARE(statusOf(head), 405);
        // headerOf lower-cases the names it reads, so the service's Allow header matches.
        QCOMPARE(headerOf(head, "allow"), QByteArray("POST"));

        // No order, no points, no sign-in, no gift pack.
        QCOMPARE(holdings(kDemo), before);
        QCOMPARE(stock("1001", "100101"), stockBefore);
        // isSign is still "0", so the other method did not sign in.
        QCOMPARE(data("homePages", {{"phoneModel", "2"}, {"userId", kDemo}}).value("isSign").toString(), QString("0"));
        QCOMPARE(data("receiveGiftList", packForm), packsBefore);
        // Posted, the same form is taken.
        QCOMPARE(post(path, form).value("errorCode").toInt(-1), 0);
    }

    // Whatever a request's name holds, its log line stays one line.
    void logQuotesNames_data()
    {
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<QString>("shown"); // as the log line names it
        // shown is the part of the name the log must contain, its breaks still escaped as they
        // came.
        QTest::newRow("line feed") << QByteArray("/kvtService/mobile/homePages%0Akvt.sampleservice:%20POST%20login")
                                   << "homePages%0Akvt.sampleservice";
        QTest::newRow("carriage return and line feed") << QByteArray("/kvtService/mobile/login%0D%0APOST%20myPages")
                                                       << "login%0D%0APOST";
        QTest::newRow("carriage return") << QByteArray("/kvtService/mobile/login%0Dforged") << "login%0Dforged";
        // Outside the base, the whole target is the name.
        QTest::newRow("outside the base") << QByteArray("/images/x%0Aforged.png") << "/images/x%0Aforged.png";
        // %E2%80%A8 is the UTF-8 of U+2028, the line separator; the next row's %E2%80%A9 is
        // U+2029.
        QTest::newRow("line separator") << QByteArray("/kvtService/mobile/login%E2%80%A8forged") << "login%E2%80%A8forged";
        QTest::newRow("paragraph separator") << QByteArray("/kvtService/mobile/login%E2%80%A9forged") << "login%E2%80%A9forged";
        QTest::newRow("answered name") << QByteArray("/kvtService/mobile/homePages") << "homePages";
    }
    void logQuotesNames()
    {
        QFETCH(QByteArray, target);
        QFETCH(QString, shown);
        // Static because the handler is a captureless lambda turned into a function pointer; it is
        // cleared for each row.
        static QStringList logged;
        logged.clear();
        const QtMessageHandler previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext &, const QString &message) { logged << message; });
        const int status = rawStatus("POST", target, "phoneModel=2");
        // The old handler comes back before any check, so the checks' own output is not captured.
        qInstallMessageHandler(previous);
        QVERIFY(status > 0);
        // The request was logged, under the name it came with.
        bool named = false;
        for (const QString &line : std::as_const(logged)) {
            // Each log line is checked for line feed, carriage return, U+2028 and U+2029.
            for (const QChar breaking : {QChar(u'\n'), QChar(u'\r'), QChar(0x2028), QChar(0x2029)})
                QVERIFY2(!line.contains(breaking), qPrintable(line));
            // At least one line must carry the name as shown.
            named = named || line.contains(shown);
        }
        QVERIFY2(named, qPrintable(logged.join(" | ")));
    }

    // A voucher goes with the exchange that used it: it is offered no more
    // and cannot be used again; a refused exchange keeps it.
    void voucherIsUsedOnce()
    {
        const QStringList offered = voucherIds(vouchers(kDemo));
        QVERIFY(offered.contains("g101"));
        QCOMPARE(order(kDemo, "100101", "1", "g101").value("errorCode").toInt(-1), 0);
        QStringList left = offered;
        left.removeAll("g101");
        // After its use, the offer is the old list without g101, in the same order.
        QCOMPARE(voucherIds(vouchers(kDemo)), left);
        // The unverified member is still offered the ids the demo member had before, g101 among
        // them.
        QCOMPARE(voucherIds(vouchers(kUnverified)), offered);

        const Holdings before = holdings(kDemo);
        const QJsonObject again = order(kDemo, "100101", "1", "g101");
        QVERIFY(again.value("errorCode").toInt() != 0);
        // The second use is refused with the voucher message, and nothing moves.
        QCOMPARE(again.value("errorMessage").toString(), QString("抵用券不可用"));
        QCOMPARE(holdings(kDemo), before);
    }

    void exchangeOfWhatCannotBeExchangedIsRefused_data()
    {
        QTest::addColumn<QString>("detailId");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        QTest::newRow("not for exchange") << "100501" << 1 << "该商品暂不支持兑换";
        // A used-up allowance answers code 2; the other refusals answer 1.
        QTest::newRow("allowance used up") << "100601" << 2 << "该商品每人限兑1件，您已达到兑换上限";
        QTest::newRow("out of stock") << "100401" << 1 << "库存不足";
        // 21 are ordered of the 20 in stock.
        QTest::newRow("more than the stock") << "100101" << 1 << "库存不足";
    }
    void exchangeOfWhatCannotBeExchangedIsRefused()
    {
        QFETCH(QString, detailId);
        QFETCH(int, code);
        QFETCH(QString, message);
        const Holdings before = holdings(kDemo);
        // 100101 has 20 in stock.
        const QJsonObject answer = order(kDemo, detailId, detailId == "100101" ? "21" : "1", "g101");
        QCOMPARE(answer.value("errorCode").toInt(), code);
        QCOMPARE(answer.value("errorMessage").toString(), message);
        QCOMPARE(holdings(kDemo), before);
        // g101 is still offered after every refusal.
        QVERIFY(voucherIds(vouchers(kDemo)).contains("g101"));
    }

    void receivingAGiftPack_data()
    {
        QTest::addColumn<QString>("giftTypeId");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        QTest::newRow("on offer") << "G100" << 0 << "";
        // G200 was received by the demo member before the run.
        QTest::newRow("received already") << "G200" << 2 << "该礼包已领取";
        QTest::newRow("unknown") << "G999" << 1 << "该礼包不存在或已下架";
        // An empty id is refused as an unknown one.
        QTest::newRow("empty") << "" << 1 << "该礼包不存在或已下架";
    }
    void receivingAGiftPack()
    {
        QFETCH(QString, giftTypeId);
        QFETCH(int, code);
        QFETCH(QString, message);
        const QJsonObject answer = post("receiveGift", {{"userId", kDemo}, {"giftTypeId", giftTypeId}});
        QCOMPARE(answer.value("errorCode").toInt(-1), code);
        QCOMPARE(answer.value("errorMessage").toString(), message);
        // Only a received pack goes on to the checks below.
        if (code != 0)
            return;
        // Received once: the list says so, and a second time is refused.
        const QJsonArray packs =
            data("receiveGiftList", {{"userId", kDemo}, {"status", "0"}, {"pageNo", "1"}, {"pageSize", "50"}})
                .value("giftList").toArray();
        bool shown = false;
        for (const QJsonValue &pack : packs) {
            // The pack's isExist "1" is what marks it received.
            if (pack.toObject().value("giftTypeId").toString() == giftTypeId)
                shown = pack.toObject().value("isExist").toString() == "1";
        }
        QVERIFY(shown);
        // A second receipt answers 2.
        QCOMPARE(post("receiveGift", {{"userId", kDemo}, {"giftTypeId", giftTypeId}}).value("errorCode").toInt(), 2);
    }

    // Every exchange in a member's ledger is an exchange record of the same
    // day and points, and the other way round, before and after an exchange.
    void ledgerExchangesAreTheRecords_data()
    {
        QTest::addColumn<QString>("uid");
        QTest::newRow("demo") << kDemo;
        QTest::newRow("unverified") << kUnverified;
    }
    void ledgerExchangesAreTheRecords()
    {
        QFETCH(QString, uid);
        auto agree = [&] {
            QStringList spent;
            // 1000 to a page, so one page holds all of them.
            for (const QJsonValue &value : list("getlntegralRecord", {{"userId", uid}, {"pageIndex", "1"}, {"pageSize", "1000"}})) {
                const QJsonObject entry = value.toObject();
                // Only entries remarked 兑换商品 are exchanges. An entry of day D booking "-890" and a
                // record of day D using 890 both become "D -890".
                if (entry.value("pointremark").toString() == "兑换商品")
                    spent << entry.value("acountdate").toString() + ' ' + entry.value("point").toString();
            }
            QStringList exchanged;
            for (const QJsonValue &value : list("getExchangeRecord", {{"userId", uid}, {"pageIndex", "1"}, {"pageSize", "1000"}})) {
                const QJsonObject record = value.toObject();
                exchanged << record.value("exchangeDate").toString() + " -" + record.value("usepoint").toString();
            }
            // Both members have exchange records from the start.
            QVERIFY(!exchanged.isEmpty());
            spent.sort();
            exchanged.sort();
            QCOMPARE(spent, exchanged);
        };
        agree();
        // One 100202 without a voucher adds to both lists.
        QCOMPARE(order(uid, "100202", "1", "").value("errorCode").toInt(-1), 0);
        agree();
    }

    // A news row's thumbnail names its type.
    void newsThumbnailsNameTheirType_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("picture");
        QTest::newRow("平台公告") << "平台公告" << "news_1.png"; // 公告
        QTest::newRow("行业资讯") << "行业资讯" << "news_2.png"; // 资讯
        QTest::newRow("会员动态") << "会员动态" << "news_2.png";
        QTest::newRow("活动专区") << "活动专区" << "news_3.png"; // 活动
        QTest::newRow("理财知识") << "理财知识" << "news_4.png"; // 攻略
        QTest::newRow("积分攻略") << "积分攻略" << "news_4.png";
    }
    void newsThumbnailsNameTheirType()
    {
        QFETCH(QString, type);
        QFETCH(QString, picture);
        int rows = 0;
        // Both tabs are checked, each with its own news and the centre's list of the type.
        for (const char *path : {"homePages", "investPages"}) {
            const QJsonObject page = data(path, {{"phoneModel", "2"}, {"userId", kDemo}});
            QString typeValue;
            for (const QJsonValue &value : page.value("newTypeList").toArray()) {
                if (value.toObject().value("newsType").toString() == type)
                    typeValue = value.toObject().value("typeValue").toString();
            }
            // The tab's items and the centre's items of the type are checked together.
            QJsonArray shown = page.value("newsList").toArray();
            for (const QJsonValue &value : list("newsList", {{"type", typeValue}, {"pageIndex", "1"}, {"pageSize", "100"}}))
                shown.append(value);
            for (const QJsonValue &value : shown) {
                const QJsonObject item = value.toObject();
                if (item.value("newsType").toString() != type)
                    continue;
                ++rows;
                // section('/', -1) is the file name after the last slash.
                QCOMPARE(item.value("smaImageUrl").toString().section('/', -1), picture);
            }
        }
        // At least one item of the type was shown somewhere.
        QVERIFY(rows > 0);
    }

    // A voucher past its last day is neither offered nor taken, judged
    // against today; the date comes from the member's own gift list.
    void expiredVoucherIsNeitherOfferedNorTaken_data()
    {
        QTest::addColumn<QString>("giftId");
        QTest::newRow("past its last day") << "g102";
        QTest::newRow("within its days") << "g101";
    }
    void expiredVoucherIsNeitherOfferedNorTaken()
    {
        QFETCH(QString, giftId);
        QString end;
        for (const QJsonValue &gift : gifts(kDemo)) {
            if (gift.toObject().value("giftNumber").toString() == giftId)
                end = gift.toObject().value("validEndTime").toString();
        }
        // validEndTime is read as yyyy-MM-dd; a date that does not parse fails the row.
        const QDate last = QDate::fromString(end, "yyyy-MM-dd");
        QVERIFY2(last.isValid(), qPrintable(giftId));
        // Usable through its last day, so a voucher ending today still counts.
        const bool usable = last >= QDate::currentDate();

        // Nothing offered is past its day.
        for (const QJsonValue &offered : vouchers(kDemo)) {
            const QDate day = QDate::fromString(offered.toObject().value("validEndTime").toString(), "yyyy-MM-dd");
            // An offered voucher without a parsable end date passes.
            QVERIFY2(!day.isValid() || day >= QDate::currentDate(), qPrintable(offered.toObject().value("giftId").toString()));
        }
        QCOMPARE(voucherIds(vouchers(kDemo)).contains(giftId), usable);

        const Holdings before = holdings(kDemo);
        const QJsonObject answer = order(kDemo, "100202", "1", giftId);
        if (usable) {
            QCOMPARE(answer.value("errorCode").toInt(-1), 0);
            // The usable voucher is taken, and the row ends there.
            return;
        }
        // An expired voucher answers code 1, and nothing moves.
        QCOMPARE(answer.value("errorCode").toInt(), 1);
        QCOMPARE(answer.value("errorMessage").toString(), QString("抵用券不可用"));
        QCOMPARE(holdings(kDemo), before);
    }

    // One rule for the quantity, at the confirmation and the order: a whole
    // number from 1, written in digits only.
    void quantityIsAWholeNumberFromOne_data()
    {
        QTest::addColumn<QString>("num");
        QTest::addColumn<QString>("refusal"); // empty: the order is taken
        const QString quantity = "请选择兑换数量";
        QTest::newRow("1") << "1" << "";
        QTest::newRow("2") << "2" << "";
        // The quantity passes; no variant has the stock for it.
        QTest::newRow("the bound") << "9999" << "库存不足";
        // 10000 is refused as a quantity, so 9999 is the largest allowed.
        QTest::newRow("one past the bound") << "10000" << quantity;
        QTest::newRow("far past the bound") << "100000" << quantity;
        QTest::newRow("0") << "0" << quantity;
        QTest::newRow("negative") << "-2" << quantity;
        QTest::newRow("plus sign") << "+1" << quantity;
        QTest::newRow("letters") << "abc" << quantity;
        QTest::newRow("fraction") << "1.5" << quantity;
        QTest::newRow("exponent") << "1e1" << quantity;
        QTest::newRow("empty") << "" << quantity;
        QTest::newRow("blank before") << " 1" << quantity;
        QTest::newRow("blank after") << "1 " << quantity;
        // A digit, but not an ASCII one.
        QTest::newRow("other digits") << QString::fromUtf8("١") << quantity;
        // A number past the int range is refused as a quantity, not as stock.
        QTest::newRow("past an int") << "99999999999" << quantity;
    }
    void quantityIsAWholeNumberFromOne()
    {
        QFETCH(QString, num);
        QFETCH(QString, refusal);
        const bool taken = refusal.isEmpty();
        const Holdings before = holdings(kDemo);
        const qint64 stockBefore = stock("1002", "100202");
        // Confirmation first, then the order, with the same num. Stock is compared after both, so
        // num "2" must leave it just 2 lower: the confirmation takes none.
        const QJsonObject confirmation = confirm(kDemo, "100202", num, "");
        const QJsonObject placed = order(kDemo, "100202", num, "");
        for (const QJsonObject &answer : {confirmation, placed}) {
            if (taken) {
                QCOMPARE(answer.value("errorCode").toInt(-1), 0);
            } else {
                QCOMPARE(answer.value("errorCode").toInt(), 1);
                QCOMPARE(answer.value("errorMessage").toString(), refusal);
            }
        }
        if (taken) {
            // The record keeps the quantity as written.
            QCOMPARE(records(kDemo).at(0).toObject().value("num").toString(), num);
            QCOMPARE(stock("1002", "100202"), stockBefore - num.toInt());
        } else {
            QCOMPARE(holdings(kDemo), before);
            QCOMPARE(stock("1002", "100202"), stockBefore);
        }
    }

    // Orders take from a variant's stock, whoever places them; one past
    // what is left is refused at the confirmation and the order.
    void ordersTakeFromStock_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("second");
        QTest::addColumn<bool>("secondTaken");
        // 100305 has 2 left.
        QTest::newRow("all, then one more") << 2 << 1 << false;
        // 2 then 2: the second order finds none left.
        QTest::newRow("all twice") << 2 << 2 << false;
        // 1 then 1 takes the last one.
        QTest::newRow("one, then the last") << 1 << 1 << true;
        // 1 then 2 asks for one more than is left.
        QTest::newRow("one, then two") << 1 << 2 << false;
    }
    void ordersTakeFromStock()
    {
        QFETCH(int, first);
        QFETCH(int, second);
        QFETCH(bool, secondTaken);
        // The variant starts with 2 in the fixtures.
        QCOMPARE(stock("1003", "100305"), 2);
        QCOMPARE(order(kDemo, "100305", QString::number(first), "").value("errorCode").toInt(-1), 0);
        QCOMPARE(stock("1003", "100305"), 2 - first);
        // Asked by its standard 750 alone, the product page picks 100305 and shows the new count.
        const QJsonObject variant = data("productDetailInfo", {{"parentId", "1003"}, {"standard", "750"}, {"userId", kDemo}});
        QCOMPARE(variant.value("productDetailId").toString(), QString("100305"));
        QCOMPARE(variant.value("leftNum").toString(), QString::number(2 - first));

        const Holdings before = holdings(kUnverified);
        // The second order is another member's, so stock is shared across members.
        const QJsonObject confirmation = confirm(kUnverified, "100305", QString::number(second), "");
        const QJsonObject placed = order(kUnverified, "100305", QString::number(second), "");
        for (const QJsonObject &answer : {confirmation, placed}) {
            if (secondTaken) {
                QCOMPARE(answer.value("errorCode").toInt(-1), 0);
            } else {
                QCOMPARE(answer.value("errorCode").toInt(), 1);
                QCOMPARE(answer.value("errorMessage").toString(), QString("库存不足"));
            }
        }
        if (!secondTaken)
            QCOMPARE(holdings(kUnverified), before);
        // E.g. 2 − 1 − 1 = 0 for the row taken; a refusal leaves 2 − first.
        QCOMPARE(stock("1003", "100305"), secondTaken ? 2 - first - second : 2 - first);
    }

    // The confirmation answers as the order would: the same refusal, or
    // none when the order goes through.
    void confirmationRefusesAsTheOrderDoes_data()
    {
        QTest::addColumn<QString>("uid");
        QTest::addColumn<QString>("detailId");
        QTest::addColumn<QString>("num");
        QTest::addColumn<QString>("giftId");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        // 5 × 2990 = 14950 against 12000.
        QTest::newRow("short balance") << kUnverified << "100101" << "5" << "" << 1
                                       << "积分不足，当前积分12000，本次兑换需14950积分";
        // With g103 it needs 13950, 1000 less.
        QTest::newRow("short even with a voucher") << kUnverified << "100101" << "5" << "g103" << 1
                                                   << "积分不足，当前积分12000，本次兑换需13950积分";
        // Three at 4590 each make 13770.
        QTest::newRow("short balance, 13770 points") << kUnverified << "100701" << "3" << "" << 1
                                                     << "积分不足，当前积分12000，本次兑换需13770积分";
        QTest::newRow("more than the stock") << kDemo << "100101" << "21" << "" << 1 << "库存不足";
        QTest::newRow("out of stock") << kDemo << "100401" << "1" << "" << 1 << "库存不足";
        QTest::newRow("not for exchange") << kDemo << "100501" << "1" << "" << 1 << "该商品暂不支持兑换";
        QTest::newRow("allowance used up") << kDemo << "100601" << "1" << "" << 2 << "该商品每人限兑1件，您已达到兑换上限";
        QTest::newRow("no quantity") << kDemo << "100101" << "0" << "" << 1 << "请选择兑换数量";
        QTest::newRow("voucher past its day") << kDemo << "100101" << "1" << "g102" << 1 << "抵用券不可用";
        QTest::newRow("voucher not held") << kDemo << "100101" << "1" << "g999" << 1 << "抵用券不可用";
        // A variant that does not exist.
        QTest::newRow("unknown variant") << kDemo << "999999" << "1" << "" << 1 << "商品不存在或已下架";
        QTest::newRow("goes through") << kDemo << "100101" << "2" << "g101" << 0 << "";
        // 12 of 101101 fit in 12000 once g103 is taken off.
        QTest::newRow("balance enough with a voucher") << kUnverified << "101101" << "12" << "g103" << 0 << "";
    }
    void confirmationRefusesAsTheOrderDoes()
    {
        QFETCH(QString, uid);
        QFETCH(QString, detailId);
        QFETCH(QString, num);
        QFETCH(QString, giftId);
        QFETCH(int, code);
        QFETCH(QString, message);
        const Holdings before = holdings(uid);
        const QJsonObject confirmation = confirm(uid, detailId, num, giftId);
        QCOMPARE(confirmation.value("errorCode").toInt(-1), code);
        QCOMPARE(confirmation.value("errorMessage").toString(), message);
        const QJsonObject placed = order(uid, detailId, num, giftId);
        QCOMPARE(placed.value("errorCode").toInt(-1), code);
        // A success only compares codes; a refusal must also repeat the confirmation's message and
        // move nothing.
        if (code != 0) {
            QCOMPARE(placed.value("errorMessage").toString(), message);
            QCOMPARE(holdings(uid), before);
        }
    }

    // A gift pack gives what it names: points booked in the ledger, or
    // vouchers among the member's gifts that the exchange then offers.
    void giftPackGivesWhatItNames_data()
    {
        QTest::addColumn<QString>("giftTypeId");
        QTest::addColumn<qint64>("points");
        QTest::addColumn<qint64>("voucherValue");
        // G100 books 100 points and gives no voucher; G050 gives one voucher worth 50 and no
        // points.
        QTest::newRow("points pack") << "G100" << qint64(100) << qint64(0);
        QTest::newRow("voucher pack") << "G050" << qint64(0) << qint64(50);
    }
    void giftPackGivesWhatItNames()
    {
        QFETCH(QString, giftTypeId);
        QFETCH(qint64, points);
        QFETCH(qint64, voucherValue);
        const qint64 balanceBefore = balance(kDemo);
        const QJsonArray ledgerBefore = ledger(kDemo);
        const QStringList vouchersBefore = usableVouchers(kDemo);
        QCOMPARE(post("receiveGift", {{"userId", kDemo}, {"giftTypeId", giftTypeId}}).value("errorCode").toInt(-1), 0);

        // The balance rises by the pack's points, which is nothing for the voucher pack.
        QCOMPARE(balance(kDemo), balanceBefore + points);
        const QJsonArray entries = ledger(kDemo);
        if (points > 0) {
            QCOMPARE(entries.at(1), ledgerBefore.at(0));
            QCOMPARE(entries.at(0).toObject().value("lx").toString(), QString("收入"));
            QCOMPARE(entries.at(0).toObject().value("point").toString(), QString("+%1").arg(points));
        } else {
            QCOMPARE(entries, ledgerBefore);
        }
        QStringList added = usableVouchers(kDemo);
        // Each voucher held before is removed once, leaving only the new ones.
        for (const QString &held : vouchersBefore)
            added.removeOne(held);
        QCOMPARE(added.size(), voucherValue > 0 ? 1 : 0);
        if (voucherValue == 0)
            return;
        // Offered at the exchange, and it takes its value off.
        QVERIFY(voucherIds(vouchers(kDemo)).contains(added.first()));
        QCOMPARE(order(kDemo, "100202", "1", added.first()).value("errorCode").toInt(-1), 0);
        // 100202 costs 890, so the 50 voucher leaves 840 on the record.
        QCOMPARE(records(kDemo).at(0).toObject().value("usepoint").toString(), QString::number(890 - voucherValue));
        QVERIFY(!usableVouchers(kDemo).contains(added.first()));
    }

    // The vouchers the exchange offers are the member's usable mall
    // vouchers of the gift list, before and after one is used.
    void offeredVouchersAreTheMembersOwn_data()
    {
        QTest::addColumn<QString>("uid");
        QTest::newRow("demo") << kDemo;
        QTest::newRow("unverified") << kUnverified;
    }
    void offeredVouchersAreTheMembersOwn()
    {
        QFETCH(QString, uid);
        QStringList held = usableVouchers(uid);
        QVERIFY(!held.isEmpty());
        // The offer matches the usable vouchers of the gift list, in the same order.
        QCOMPARE(voucherIds(vouchers(uid)), held);
        QCOMPARE(order(uid, "100202", "1", held.first()).value("errorCode").toInt(-1), 0);
        // The first voucher is used, so it goes from both lists.
        held.removeFirst();
        QCOMPARE(usableVouchers(uid), held);
        QCOMPARE(voucherIds(vouchers(uid)), held);
    }

    // The history holds no more of a limited product than its limit.
    void historyKeepsThePurchaseLimit_data()
    {
        QTest::addColumn<QString>("uid");
        QTest::newRow("demo") << kDemo;
        QTest::newRow("unverified") << kUnverified;
    }
    void historyKeepsThePurchaseLimit()
    {
        QFETCH(QString, uid);
        int limited = 0;
        for (int id = 1001; id <= 1012; ++id) {
            const QJsonObject product = data("productInfo", {{"parentId", QString::number(id)}});
            // Only products with a buyLimit count.
            if (!product.contains("buyLimit"))
                continue;
            ++limited;
            qint64 held = 0;
            // 1000 to a page, so one page holds the whole history.
            for (const QJsonValue &value : list("orderList", {{"userId", uid}, {"pageIndex", "1"}, {"pageSize", "1000"}})) {
                if (value.toObject().value("productId").toString() == QString::number(id))
                    held += value.toObject().value("num").toString().toLongLong();
            }
            QVERIFY2(held <= product.value("buyLimit").toString().toLongLong(), qPrintable(QString::number(id)));
        }
        // At least one product has a limit.
        QVERIFY(limited > 0);
    }

    // An exchange books what it took: nothing at all when a voucher paid
    // for all of it.
    void ledgerBooksWhatTheExchangeTook_data()
    {
        QTest::addColumn<QString>("detailId");
        QTest::addColumn<QString>("giftId");
        QTest::addColumn<qint64>("taken");
        // g103 covers all 890 of 100202, so nothing is booked and the ledger stays as it was.
        QTest::newRow("voucher pays all") << "100202" << "g103" << qint64(0);
        // 2990 − 100 = 2890.
        QTest::newRow("voucher pays part") << "100101" << "g101" << qint64(2990 - 100);
        QTest::newRow("no voucher") << "100202" << "" << qint64(890);
    }
    void ledgerBooksWhatTheExchangeTook()
    {
        QFETCH(QString, detailId);
        QFETCH(QString, giftId);
        QFETCH(qint64, taken);
        const qint64 before = balance(kDemo);
        const QJsonArray ledgerBefore = ledger(kDemo);
        QCOMPARE(order(kDemo, detailId, "1", giftId).value("errorCode").toInt(-1), 0);
        QCOMPARE(balance(kDemo), before - taken);
        QCOMPARE(records(kDemo).at(0).toObject().value("usepoint").toString(), QString::number(taken));
        const QJsonArray entries = ledger(kDemo);
        if (taken == 0) {
            QCOMPARE(entries, ledgerBefore);
            return;
        }
        QCOMPARE(entries.at(1), ledgerBefore.at(0));
        QCOMPARE(entries.at(0).toObject().value("point").toString(), QString("-%1").arg(taken));
    }

    // Past a bound the service answers at once and holds no more of the
    // request; within them it answers as ever.
    void boundsAreAnswered_data()
    {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<qint64>("fill"); // bytes sent after the head
        QTest::addColumn<int>("status");
        const QByteArray post = "POST /kvtService/mobile/homePages HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                                "Content-Type: application/x-www-form-urlencoded\r\n";
        // Announces 838860800 bytes, 800 MiB, and sends 200 MiB; the 413 must come while the body
        // is still arriving.
        QTest::newRow("body past its bound") << post + "Content-Length: 838860800\r\n\r\n" << qint64(200) * 1024 * 1024 << 413;
        // A request line that never ends: "GET /" followed by 200 MiB of x's.
        QTest::newRow("request line past its bound") << QByteArray("GET /") << qint64(200) * 1024 * 1024 << 431;
        // A header value that never ends, 50 MiB of it.
        QTest::newRow("header past its bound") << post + "X-Long: " << qint64(50) * 1024 * 1024 << 431;
        // 20000 lines of 8 bytes each, 160000 bytes of headers.
        QTest::newRow("many headers") << post + QByteArray("X-A: 1\r\n").repeated(20000) << qint64(0) << 431;
        // A chunked body with no length is answered 411.
        QTest::newRow("chunked body") << post + "Transfer-Encoding: chunked\r\n\r\n" << qint64(0) << 411;
        // 2 MiB announced and sent: answered.
        QTest::newRow("body within its bound") << post + "Content-Length: 2097152\r\n\r\n" << qint64(2) * 1024 * 1024 << 200;
        // A 10 KiB query makes the request line too long, though the headers are small. The next
        // row's 7000 passes, so the line bound lies between the two.
        QTest::newRow("request line past its bound, small headers")
            << "POST /kvtService/mobile/homePages?" + QByteArray(10 * 1024, 'a')
                   + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 0\r\n\r\n"
            << qint64(0) << 431;
        QTest::newRow("long line within its bound")
            << "POST /kvtService/mobile/homePages?" + QByteArray(7000, 'a') + " HTTP/1.1\r\nContent-Length: 0\r\n\r\n"
            << qint64(0) << 200;
    }
    void boundsAreAnswered()
    {
        QFETCH(QByteArray, head);
        QFETCH(qint64, fill);
        QFETCH(int, status);
        qint64 grew = 0;
        // flood sends the head and fill as fast as the service reads them.
        QCOMPARE(flood(head, fill, &grew), status);
        // Far less than what was sent is ever held.
        QVERIFY2(grew < 64 * 1024 * 1024, qPrintable(QString::number(grew)));
        // The service still answers an ordinary form afterwards.
        QCOMPARE(rawStatus("POST", "/kvtService/mobile/homePages", "phoneModel=2"), 200);
    }

    // Bodies are bounded over all connections together: one that would take
    // them past the total is answered 503 with Retry-After as soon as it is
    // announced, while small forms are still answered. The room comes back
    // when the body held goes: with its connection, or at its next request.
    void bodiesAreBoundedTogether_data()
    {
        QTest::addColumn<QString>("then"); // what the first upload does once refused beside
        QTest::addColumn<int>("status");   // what an upload is answered after that
        QTest::newRow("first dropped mid-body") << "drop" << 200;
        QTest::newRow("first answered, then closed") << "close" << 200;
        QTest::newRow("first answered, then its next request") << "next" << 200;
        QTest::newRow("first answered and kept alive") << "keep" << 503;
    }
    void bodiesAreBoundedTogether()
    {
        QFETCH(QString, then);
        QFETCH(int, status);
        SampleGate::Limits limits;
        limits.bodiesBytes = 4 * 1024 * 1024; // uploads may fill 3 MiB of it
        // Replaces init's service with one built with the limits; the old one is destroyed by the
        // assignment.
        m_sample = std::make_unique<SampleService>(0, QString(), limits);
        QVERIFY(m_sample->isListening());
        // Two 2 MiB bodies are 4 MiB, past the 3 MiB uploads may fill, so the second cannot fit
        // while the first is held.
        const qint64 size = 2 * 1024 * 1024;
        const QByteArray upload = "POST /kvtService/mobile/homePages HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                                  "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: "
                                  + QByteArray::number(size) + "\r\n\r\n";
        const QByteArray small = "POST /kvtService/mobile/homePages HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                                 "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: 12\r\n\r\n"
                                 "phoneModel=2";

        // The first upload, half sent.
        QTcpSocket first;
        first.connectToHost(QHostAddress::LocalHost, m_sample->service().port());
        QVERIFY(first.waitForConnected(10000));
        // The head and 1 MiB, half the body.
        first.write(upload + QByteArray(size / 2, 'a'));
        // Waits until all of it is written, so the service holds it.
        QTRY_COMPARE(first.bytesToWrite(), qint64(0));
        QCOMPARE(rawStatus("POST", "/kvtService/mobile/homePages", "phoneModel=2"), 200);

        // A second one does not fit beside it.
        qint64 grew = 0;
        QByteArray refused;
        // The second upload is refused as soon as its head announces the length, with Retry-After
        // 1.
        QCOMPARE(flood(upload, size, &grew, &refused), 503);
        QCOMPARE(headerOf(refused, "retry-after"), QByteArray("1"));
        QCOMPARE(rawStatus("POST", "/kvtService/mobile/homePages", "phoneModel=2"), 200);

        if (then == "drop") {
            // Dropping the connection mid-body gives the room back.
            first.abort();
        } else {
            // The rest of the body, 1 MiB, completes the first upload.
            first.write(QByteArray(size - size / 2, 'a'));
            QCOMPARE(readAnswer(first), 200);
            if (then == "close")
                first.disconnectFromHost();
            if (then == "next") {
                // A small form goes on the same connection as its next request.
                first.write(small);
                QCOMPARE(readAnswer(first), 200);
            }
        }
        QCOMPARE(rawStatus("POST", "/kvtService/mobile/homePages", "phoneModel=2"), 200);
        // Only "keep" still holds the first body, so the new upload gets 503 there and 200 in the
        // other rows.
        QCOMPARE(flood(upload, size, &grew), status);
    }

    // Many uploads at once: the service holds no more of them than the
    // total, refuses the rest with 503 and answers a small form meanwhile.
    void uploadFloodIsBoundedTogether()
    {
        constexpr int kUploads = 32;
        // 32 × 8 MiB makes 256 MiB offered.
        const qint64 size = 8 * 1024 * 1024;
        const QByteArray head = "POST /kvtService/mobile/homePages HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                                "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: "
                                + QByteArray::number(size) + "\r\n\r\n";
        static const QByteArray chunk(256 * 1024, 'a');
        struct Upload
        {
            QTcpSocket socket;
            bool started = false;
            qint64 left = 0;
            QByteArray answer;
        };
        std::vector<std::unique_ptr<Upload>> uploads;
        const qint64 before = heldBytes();
        qint64 peak = before;
        for (int i = 0; i < kUploads; ++i) {
            auto upload = std::make_unique<Upload>();
            upload->left = size;
            upload->socket.connectToHost(QHostAddress::LocalHost, m_sample->service().port());
            uploads.push_back(std::move(upload));
        }
        // One pass over all sockets: send the head once connected, top up the queue and read the
        // answer. An upload is done once its answer has a line or its socket has closed.
        auto answered = [&] {
            int done = 0;
            for (const auto &u : uploads) {
                // Sending stops at the first line answered.
                if (u->socket.state() == QAbstractSocket::ConnectedState && !u->answer.contains("\r\n")) {
                    if (!u->started)
                        u->socket.write(head);
                    u->started = true;
                    while (u->left > 0 && u->socket.bytesToWrite() < 4 * chunk.size()) {
                        const qint64 n = qMin<qint64>(chunk.size(), u->left);
                        u->socket.write(chunk.constData(), n);
                        u->left -= n;
                    }
                    u->answer += u->socket.readAll();
                }
                done += u->answer.contains("\r\n") || u->socket.state() == QAbstractSocket::UnconnectedState;
            }
            peak = qMax(peak, heldBytes());
            return done;
        };
        bool asked = false;
        const QDeadlineTimer deadline(120000);
        while (answered() < kUploads && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            // Once some are refused, a small form beside the rest.
            if (!asked && std::any_of(uploads.begin(), uploads.end(), [](const auto &u) { return statusOf(u->answer) == 503; })) {
                asked = true;
                QCOMPARE(rawStatus("POST", "/kvtService/mobile/homePages", "phoneModel=2"), 200);
            }
        }
        QVERIFY(asked);
        QMap<int, int> statuses;
        for (const auto &u : uploads)
            ++statuses[statusOf(u->answer)];
        // Every upload ends in 200 or 503, none without a status.
        QCOMPARE(statuses.value(200) + statuses.value(503), kUploads);
        // At least one upload was taken.
        QVERIFY(statuses.value(200) > 0);
        // 256 MiB sent. Uploads take at most 48 MiB of the 64 MiB at once,
        // which costs the service up to about three times that while it
        // reads and decodes them, beside this side's socket buffers.
        QVERIFY2(peak - before < 256 * 1024 * 1024, qPrintable(QString::number(peak - before)));
    }

    // A connection that brings no whole request within the idle time is
    // closed, however it trickles; other clients are answered meanwhile.
    void idleConnectionsAreClosed_data()
    {
        QTest::addColumn<QByteArray>("start");
        QTest::addColumn<QByteArray>("trickle"); // one more byte of it now and then
        const QByteArray head = "POST /kvtService/mobile/homePages HTTP/1.1\r\nHost: 127.0.0.1\r\n";
        QTest::newRow("silent") << QByteArray() << QByteArray();
        QTest::newRow("half a request line") << QByteArray("POST /kvtService") << QByteArray();
        QTest::newRow("headers without their end") << head << QByteArray();
        // 5 of the 100 announced body bytes.
        QTest::newRow("body short of its length") << head + "Content-Length: 100\r\n\r\nphone" << QByteArray();
        // Header bytes trickle in one a round, 400 in all.
        QTest::newRow("header a byte at a time") << head + "X-Slow: " << QByteArray(400, 'a');
        // 399 of the 400 announced body bytes, so the body never completes.
        QTest::newRow("body a byte at a time") << head + "Content-Length: 400\r\n\r\n" << QByteArray(399, 'a');
        // A whole request, answered, and then nothing more.
        QTest::newRow("kept alive after an answer")
            << head + "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: 12\r\n\r\nphoneModel=2" << QByteArray();
    }
    void idleConnectionsAreClosed()
    {
        QFETCH(QByteArray, start);
        QFETCH(QByteArray, trickle);
        SampleGate::Limits limits;
        // 300 ms of idle time.
        limits.idleMs = 300;
        m_sample = std::make_unique<SampleService>(0, QString(), limits);
        QVERIFY(m_sample->isListening());
        QTcpSocket slow;
        slow.connectToHost(QHostAddress::LocalHost, m_sample->service().port());
        QVERIFY(slow.waitForConnected(10000));
        slow.write(start);
        QSignalSpy gone(&slow, &QTcpSocket::disconnected);
        // Each trickled byte comes well within the idle time of the last.
        qsizetype next = 0;
        QDeadlineTimer deadline(20000);
        while (gone.isEmpty() && !deadline.hasExpired()) {
            // One byte a round; each round also sends a whole request on another connection and
            // waits up to 50 ms for the close.
            if (next < trickle.size())
                slow.write(trickle.mid(next++, 1));
            QCOMPARE(rawStatus("POST", "/kvtService/mobile/homePages", "phoneModel=2"), 200);
            gone.wait(50);
        }
        QVERIFY(!gone.isEmpty());
        // The close must come before the last trickled byte, so trickling did not keep the
        // connection open.
        QVERIFY(next < trickle.size() || trickle.isEmpty());
    }

    void unknownOrMissingMemberIsRefused()
    {
        QFETCH(QString, path);
        QFETCH(QString, userId);
        // One form for every path; each path takes the fields it needs.
        const QJsonObject answer = post(path, {{"userId", userId}, {"productDetailId", "100101"}, {"num", "1"},
                                               {"addrId", "a101"}, {"mesIds", "1001"}, {"mesType", "0"},
                                               {"pageIndex", "1"}, {"pageSize", "10"}, {"phoneModel", "2"},
                                               {"giftTypeId", "1"}, {"password", md5("demo1234")}});
        // Code 1 with the log-in message and null data, whatever the path.
        QCOMPARE(answer.value("errorCode").toInt(), 1);
        QCOMPARE(answer.value("errorMessage").toString(), QString("请先登录"));
        QVERIFY(answer.value("data").isNull());
    }
};

QTEST_MAIN(tst_SampleService)
#include "tst_sampleservice.moc"
