#pragma once

#include "platform/WebViewScreen.h"
#include "ui/KVTBaseViewController.h"

#include <QJsonObject>
#include <QPointer>

class QVBoxLayout;

// The borrow tab: one page the service names, asked for each time the tab
// comes on screen. The web view (and with it the engine) is made when the
// tab first comes on screen, never before.
class KVTBorrowController : public KVTBaseViewController
{
    Q_OBJECT
public:
    explicit KVTBorrowController(QObject *parent = nullptr);
    QString pageName() const override { return QStringLiteral("KVTBorrowController"); }

    // Null until the tab has come on screen (or when no web view could be had).
    WebViewScreen *webV() const { return m_webV; }

    void netWork();
    void NavMeClick();
    void NavMoreClick();

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void setNavTitle();
    void makeWebView();
    void answered(const QJsonObject &answer);

    QPointer<WebViewScreen> m_webV;
    bool m_webViewMade = false;
    // Only the answer to the latest "picLink" request is applied.
    quint64 m_lastRequest = 0;
};
