#include "GuiFixture.h"
#include "platform/AppWindow.h"

#include <QTest>
#include <QWindow>

namespace {
// Qt drops the native window and makes a new one when the first web page
// brings a GPU-drawn child into the window; the test does the same by hand.
class RemadeWindow : public AppWindow
{
public:
    void remakeNativeWindow()
    {
        hide();
        destroy();
        create();
        show();
    }
};
} // namespace

class TestAppWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Wherever the window system (or the member, dragging it) put the
    // window, a new native window opens in the same place at the same size.
    void keepsItsPlaceWhenItsNativeWindowIsRemade()
    {
        RemadeWindow window;
        window.makeKeyAndVisible();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QSize size = window.size();

        const QPoint placed(300, 200);
        window.windowHandle()->setFramePosition(placed);
        QVERIFY(GuiFixture::waitFor([&] { return window.frameGeometry().topLeft() == placed; }));
        const QRect before = window.windowHandle()->geometry();

        window.remakeNativeWindow();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        GuiFixture::settle();
        QCOMPARE(window.windowHandle()->geometry(), before);
        QCOMPARE(window.geometry(), before);
        QCOMPARE(window.size(), size);
    }
};

QTEST_MAIN(TestAppWindow)
#include "tst_appwindow.moc"
