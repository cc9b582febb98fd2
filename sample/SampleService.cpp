#include "SampleService.h"

#include "SampleGate.h"

#include <QFile>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QUrl>

namespace {
Q_LOGGING_CATEGORY(lcSample, "kvt.sampleservice")

// The service logs under the sample's category from its first line on,
// and listens through the gate that bounds what a client may send.
QTcpServer *listening(quint16 port, const SampleGate::Limits &limits)
{
    FakeService::setLogCategory(lcSample());
    auto *gate = new SampleGate(limits);
    if (!gate->listen(QHostAddress::LocalHost, port))
        qCWarning(lcSample) << "cannot listen on 127.0.0.1 port" << port;
    return gate;
}

// One plain name under the base (FakeService strips the base and its
// slash): a service name, answered by POST alone.
bool isServiceName(const QString &path)
{
    return !path.startsWith(QLatin1Char('/')) && SampleService::isSafeName(path);
}

FakeService::Answer notAllowed(const FakeService::Request &request)
{
    // The app posts every form; another method must not read as an answer,
    // let alone do what a post would.
    FakeService::Answer answer = FakeService::Answer::raw(
        request.method == "HEAD" ? QByteArray() : QByteArrayLiteral("only POST is answered here\n"), "text/plain", 405);
    answer.headers.append({QByteArrayLiteral("Allow"), QByteArrayLiteral("POST")});
    return answer;
}
} // namespace

bool SampleService::isAnswerable(const QString &path)
{
    // Outside the base (FakeService keeps the whole URL path, with its
    // leading slash) only the pictures and pages the answers point at.
    if (path.startsWith(QLatin1Char('/'))) {
        static const QStringList places{QStringLiteral("/images/"), QStringLiteral("/pages/"),
                                        QStringLiteral("/avatars/")};
        for (const QString &place : places) {
            if (path.startsWith(place))
                return true;
        }
        return false;
    }
    // Under the base: one plain service name, no sub-path.
    return isServiceName(path);
}

QString SampleService::loggable(const QString &path)
{
    // Escaped, so a name holding a line break cannot add a line of its own.
    return QString::fromLatin1(QUrl::toPercentEncoding(path, "/"));
}

bool SampleService::isSafeName(const QString &name)
{
    // Anchored as a whole: "$" alone also matches before a final newline.
    static const QRegularExpression safeName(QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z0-9_]+")));
    return safeName.match(name).hasMatch();
}

SampleService::SampleService(quint16 port, const QString &variant, const SampleGate::Limits &limits)
    : m_fixtures(QStringLiteral(KVT_SAMPLE_FIXTURES_DIR))
    , m_variant(isSafeName(variant) ? variant : QString())
    , m_service(listening(port, limits))
{
    // Answers come from the fixtures and the member store, never from
    // recorded requests: keep none (an upload can be megabytes).
    m_service.setRecordLimit(0);
    if (!variant.isEmpty() && m_variant.isEmpty())
        qCWarning(lcSample) << "ignoring the variant: only letters, digits and _ are allowed";

    // Read at request time, so edited fixtures show without a restart.
    auto fromFile = [fixtures = m_fixtures, variant = m_variant](const FakeService::Request &request)
        -> std::optional<FakeService::Answer> {
        if (!isSafeName(request.path))
            return std::nullopt;
        QFile file;
        if (!variant.isEmpty())
            file.setFileName(fixtures.filePath(request.path + QLatin1Char('.') + variant + QStringLiteral(".json")));
        if (variant.isEmpty() || !file.exists())
            file.setFileName(fixtures.filePath(request.path + QStringLiteral(".json")));
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        return FakeService::Answer::raw(file.readAll(), "application/json;charset=UTF-8");
    };

    // Answers that depend on the form, the in-memory address book and the
    // pictures (sample/images) and pages (sample/pages) the fixtures name.
    QDir sampleDir(m_fixtures);
    sampleDir.cdUp();
    m_members = std::make_unique<SampleMembers>(m_fixtures, QDir(sampleDir.filePath(QStringLiteral("seeds"))));
    m_mall = std::make_unique<SampleMall>(m_fixtures, QDir(sampleDir.filePath(QStringLiteral("images"))),
                                          QDir(sampleDir.filePath(QStringLiteral("pages"))), m_variant, *m_members);
    // Fixtures name the default port; any other port gets its own address.
    const QByteArray fixtureOrigin = QByteArrayLiteral("http://127.0.0.1:8888");
    const QByteArray origin = QStringLiteral("http://127.0.0.1:%1").arg(m_service.port()).toUtf8();
    m_account = std::make_unique<SampleAccount>(m_fixtures, *m_members);
    SampleMall *mall = m_mall.get();
    SampleAccount *account = m_account.get();
    m_service.setFallback([mall, account, fromFile, fixtureOrigin, origin](const FakeService::Request &request) {
        qCInfo(lcSample).noquote() << request.method << loggable(request.path);
        if (isServiceName(request.path) && request.method != "POST")
            return std::optional<FakeService::Answer>(notAllowed(request));
        std::optional<FakeService::Answer> answer;
        if (isAnswerable(request.path)) {
            answer = account->answer(request);
            if (!answer)
                answer = mall->answer(request);
            if (!answer)
                answer = fromFile(request);
        }
        if (!answer) {
            qCWarning(lcSample).noquote() << "no answer for" << loggable(request.path);
            return std::optional<FakeService::Answer>(
                FakeService::Answer::raw("no answer for this path\n", "text/plain", 404));
        }
        if (origin != fixtureOrigin && !answer->contentType.startsWith("image/"))
            answer->body.replace(fixtureOrigin, origin);
        return answer;
    });
}
