/*
 * Serves the sample service's avatars. A multipart upload to uploadimg carrying a member's uid and
 * a JPEG is decoded and checked, then kept in memory under a fresh numbered name, and that
 * member's userPic in the shared store is pointed at it. A GET under avatars/ returns the kept
 * bytes. The pictures, each member's current picture name and the name counter live on this object
 * for the run.
 */
#include "SampleAvatar.h"

#include "MultipartForm.h"

#include <QBuffer>
#include <QImage>

namespace {
// A refused upload: null data, error code 1 and the given message.
FakeService::Answer refusal(const QString &message)
{
    return FakeService::Answer::envelope(QJsonValue::Null, 1, message);
}
} // namespace

SampleAvatar::SampleAvatar(SampleMembers &members)
    : m_members(members)
{
}

std::optional<FakeService::Answer> SampleAvatar::answer(const FakeService::Request &request)
{
    QString path = request.path;
    while (path.startsWith(QLatin1Char('/')))
        path.remove(0, 1);

    if (request.method == "GET") {
        if (!path.startsWith(QLatin1String("avatars/")))
            return std::nullopt;
        // Eight is the length of "avatars/", so "avatars/3.jpg" looks up "3.jpg".
        const QString name = path.mid(8);
        if (!m_pictures.contains(name))
            return FakeService::Answer::raw("not found", "text/plain", 404);
        return FakeService::Answer::raw(m_pictures.value(name), "image/jpeg");
    }
    // Any method other than GET reaches the upload.
    if (path == QLatin1String("uploadimg"))
        return upload(request);
    return std::nullopt;
}

std::optional<FakeService::Answer> SampleAvatar::upload(const FakeService::Request &request)
{
    const QList<MultipartForm::Part> parts = MultipartForm::decode(request.contentType, request.body);
    QString uid;
    QByteArray picture;
    // A plain field named uid names the member and a file part named fieldName carries the
    // picture; when a part repeats, the last one wins.
    for (const MultipartForm::Part &part : parts) {
        if (part.name == QLatin1String("uid") && part.fileName.isEmpty())
            uid = QString::fromUtf8(part.data);
        else if (part.name == QLatin1String("fieldName") && !part.fileName.isEmpty())
            picture = part.data;
    }
    SampleMembers::Member *member = m_members.byUid(uid);
    if (!member)
        return SampleMembers::notLoggedIn();
    QImage image;
    // An empty picture or bytes that do not decode as JPEG are refused before anything is stored,
    // so a member keeps the earlier avatar.
    if (picture.isEmpty() || !image.loadFromData(picture, "JPEG"))
        return refusal(QStringLiteral("图片格式不正确"));
    // Names count up from 1.jpg and are never reused, so a new upload gets a new address.
    const QString name = QStringLiteral("%1.jpg").arg(m_next++);
    // The member's earlier picture is dropped, so each member holds at most one.
    m_pictures.remove(m_nameOf.value(member->uid));
    m_pictures.insert(name, picture);
    m_nameOf.insert(member->uid, name);
    // The fixtures' origin: the service rewrites it to its own port.
    member->userPic = QStringLiteral("http://127.0.0.1:8888/avatars/") + name;
    return FakeService::Answer::envelope(member->userPic);
}
