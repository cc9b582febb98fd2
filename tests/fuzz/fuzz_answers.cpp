// Arbitrary bytes down the road every service answer takes: the body read
// as a JSON object, the envelope's status fields, "data" and whatever it
// nests mapped into the app's records and back, and every product found
// counting down from the answer's "currentTime" on a clock moved by hand.
// Built with libFuzzer and the sanitizers (see CMakeLists.txt beside it).
#include "ManualCountdownClock.h"
#include "content/messages/KVTMyMessageModel.h"
#include "ui/KVTNewsModel.h"
#include "mall/address/KVTAddressModel.h"
#include "mall/address/KVTCityModel.h"
#include "mall/address/KVTProvinceModel.h"
#include "mall/facade/KVTModuleProductModel.h"
#include "mall/facade/KVTProCategoryModel.h"
#include "mall/facade/KVTProductCountdown.h"
#include "mall/facade/KVTProductModel.h"
#include "mall/facade/KVTRollImageModel.h"
#include "mall/lists/KVTCanConvertModel.h"
#include "mall/lists/KVTCareGoodsModel.h"
#include "mall/lists/KVTConvertRecordModel.h"
#include "mall/orders/KVTMyOderModel.h"
#include "mall/product/KVTProductDetailsModel.h"
#include "mall/product/KVTSecondProductModel.h"
#include "ui/KVTBanner.h"
#include "member/card/KVTVipTicketsModel.h"
#include "member/gifts/KVTGiftModel.h"
#include "member/points/KVTGradesDetailModel.h"
#include "service/JsonMapper.h"
#include "service/KVTExtension.h"
#include "service/KVTUser.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kMaxDepth = 8;
constexpr int kMaxCountdowns = 64;
constexpr qint64 kLatestSeconds = JsonMapper::kLatestServiceTimeMs / 1000;

void check(bool condition)
{
    if (!condition)
        std::abort();
}

// A record filled the way its screens fill it, then written back.
template <class T>
void mapRecord(const QJsonObject &object)
{
    T record;
    if constexpr (requires { T::fromJson(object); })
        record = T::fromJson(object);
    else
        record = JsonMapper::fromJson<T>(object);
    (void)JsonMapper::toJson(record);
}

template <class... T>
void mapRecords(const QJsonObject &object)
{
    (mapRecord<T>(object), ...);
}

void mapAll(const QJsonObject &object)
{
    mapRecords<KVTProductModel, KVTProCategoryModel, KVTModuleProductModel, KVTRollImageModel, KVTCanConvertModel,
               KVTCareGoodsModel, KVTConvertRecordModel, KVTMyOderModel, KVTProductDetailsModel,
               KVTSecondProductModel, KVTAddressModel, KVTCityModel, KVTProvinceModel, KVTBanner,
               KVTVipTicketsModel, KVTGiftModel, KVTGradesDetailModel, KVTMyMessageModel, KVTNewsModel,
               KVTUser>(object);
}

struct Walk
{
    QString currentTime;
    QList<KVTProductModel> offers;

    void visit(const QJsonValue &value, int depth)
    {
        if (depth > kMaxDepth)
            return;
        if (value.isArray()) {
            const QJsonArray array = value.toArray();
            (void)JsonMapper::listFromJson<KVTProductModel>(array);
            (void)KVTProvinceModel::listFromData(array);
            for (const QJsonValue &element : array)
                visit(element, depth + 1);
            return;
        }
        if (!value.isObject())
            return;
        const QJsonObject object = value.toObject();
        mapAll(object);
        if (offers.size() < kMaxCountdowns) {
            KVTProductModel offer = KVTProductModel::fromJson(object);
            offer.currentTime = currentTime;
            offers.append(offer);
        }
        for (auto it = object.constBegin(); it != object.constEnd(); ++it)
            visit(it.value(), depth + 1);
    }
};

void checkShown(const KVTProductCountdown *countdown)
{
    const qint64 shown = countdown->secondsShown();
    check(shown >= -1 && shown <= kLatestSeconds);
    if (countdown->state() == KVTProductCountdown::Ended)
        check(shown == 0);
    if (shown >= 0)
        check(countdown->text() == KVTProductCountdown::textForSeconds(shown));
}

void countDown(Walk &walk, const uint8_t *data, size_t size)
{
    ManualCountdownClock clock;
    for (const KVTProductModel &offer : std::as_const(walk.offers)) {
        const qint64 left = KVTProductCountdown::millisecondsLeft(offer.currentTime, offer.endTime);
        check(left >= -JsonMapper::kLatestServiceTimeMs && left <= JsonMapper::kLatestServiceTimeMs);
        offer.addTimer();
    }
    // Steps taken from the input's own bytes: pauses, resumptions and
    // moves of the clock (huge ones are the raw arithmetic's).
    for (size_t i = 0; i < size && i < 16; ++i) {
        const uint8_t step = data[i];
        if (!walk.offers.isEmpty() && step % 7 == 0)
            walk.offers.at(step % walk.offers.size()).pauseTime();
        else if (!walk.offers.isEmpty() && step % 7 == 1)
            walk.offers.at(step % walk.offers.size()).startTimes();
        clock.advance(qint64(step) * 37);
    }
    clock.advance(1000);
    for (const KVTProductModel &offer : std::as_const(walk.offers)) {
        checkShown(offer.countdown());
        offer.stopTime();
    }
    // A ticker let go inside its own tick goes with the deferred deletions.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    check(clock.tickers() == 0);
}

// The countdown's arithmetic on raw 64-bit values.
void rawArithmetic(const uint8_t *data, size_t size)
{
    if (size < 16)
        return;
    qint64 left = 0;
    qint64 elapsed = 0;
    std::memcpy(&left, data, 8);
    std::memcpy(&elapsed, data + 8, 8);
    const qint64 seconds = KVTProductCountdown::secondsLeft(left, elapsed);
    check(seconds >= 0 && (left <= 0 ? seconds == 0 : seconds <= left / 1000));
    const QString text = QString::fromLatin1(reinterpret_cast<const char *>(data), qsizetype(size));
    if (const std::optional<qint64> time = JsonMapper::serviceTime(text))
        check(*time >= 0 && *time <= JsonMapper::kLatestServiceTimeMs);
    (void)JsonMapper::wholeNumber(text);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    // The road logs what it refuses; at thousands of inputs a second that
    // is only noise (fatal messages still abort).
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    rawArithmetic(data, size);

    const QByteArray body = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    // Only a JSON object is an answer.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return 0;
    const QJsonObject answer = document.object();
    (void)KVTExtension::errorCode(answer);
    (void)KVTExtension::errorMessage(answer);

    Walk walk;
    JsonMapper::textFromJson(answer.value(QStringLiteral("currentTime")), &walk.currentTime);
    walk.visit(answer, 0);
    countDown(walk, data, size);
    walk.offers.clear();
    // Countdowns and tickers let go inside a tick go now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}
