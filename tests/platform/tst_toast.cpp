#include "platform/Toast.h"

#include <QLabel>
#include <QTest>
#include <QWidget>

class TestToast : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void placement_data()
    {
        QTest::addColumn<int>("position");
        QTest::newRow("centre") << int(Toast::Position::Center);
        QTest::newRow("bottom") << int(Toast::Position::Bottom);
    }

    // Asked for before the view has its size, the toast is placed on the
    // view as it is laid out, and again when the view's size changes.
    void placement()
    {
        QFETCH(int, position);
        QWidget view;
        Toast::show(&view, QStringLiteral("注册成功"), Toast::Position(position));
        for (const QSize size : {QSize(375, 667), QSize(320, 568)}) {
            view.resize(size);
            view.show();
            QVERIFY(QTest::qWaitForWindowExposed(&view));
            auto *toast = view.findChild<QLabel *>(QStringLiteral("toast"));
            QVERIFY(toast);
            QVERIFY(qAbs(toast->geometry().center().x() - QRect(QPoint(), size).center().x()) <= 1);
            if (Toast::Position(position) == Toast::Position::Center)
                QVERIFY(qAbs(toast->geometry().center().y() - QRect(QPoint(), size).center().y()) <= 1);
            else
                QCOMPARE(toast->geometry().bottom() + 1, size.height() - 60);
        }
    }
};

QTEST_MAIN(TestToast)
#include "tst_toast.moc"
