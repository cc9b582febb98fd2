/*
 * Shakes a widget sideways with a keyframed animation parented to it and found again by object
 * name. A new shake stops any running one and reuses its original position, and the animation
 * deletes itself when it stops.
 */
#include "ui/Anim.h"

#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

namespace Anim {

void shake(QWidget *view)
{
    if (!view)
        return;
    static const char *kKey = "shake";
    QPoint base = view->pos();
    // The running shake's base position is reused, so repeated shakes return to where the view
    // started, not to a mid-shake offset.
    if (auto *running = view->findChild<QVariantAnimation *>(QLatin1String(kKey), Qt::FindDirectChildrenOnly)) {
        base = running->property("basePos").toPoint();
        running->stop();
        view->move(base);
        delete running;
    }
    auto *anim = new QVariantAnimation(view);
    anim->setObjectName(QLatin1String(kKey));
    anim->setProperty("basePos", base);
    const int values[] = {-5, 0, 5, 0, -5, 0, 5, 0};
    const int n = int(std::size(values));
    for (int i = 0; i < n; ++i)
        anim->setKeyValueAt(qreal(i) / (n - 1), qreal(values[i]));
    anim->setDuration(300);
    anim->setLoopCount(2);
    QPointer<QWidget> target(view);
    QObject::connect(anim, &QVariantAnimation::valueChanged, view, [target, base](const QVariant &v) {
        if (target)
            target->move(base + QPoint(qRound(v.toReal()), 0));
    });
    // When the animation finishes it puts the view back at its base; DeleteWhenStopped then frees
    // the animation.
    QObject::connect(anim, &QVariantAnimation::finished, view, [target, base] {
        if (target)
            target->move(base);
    });
    anim->start(QAbstractAnimation::DeleteWhenStopped);
}

} // namespace Anim
