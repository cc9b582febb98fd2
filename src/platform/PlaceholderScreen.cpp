#include "platform/PlaceholderScreen.h"

#include "platform/BackButton.h"

#include <QLabel>
#include <QVBoxLayout>

PlaceholderScreen::PlaceholderScreen(const QString &storyboard, const QString &identifier, QObject *parent)
    : Screen(parent)
    , m_storyboard(storyboard)
    , m_identifier(identifier)
{
    // The title joins storyboard and identifier with a slash; an empty identifier leaves the
    // storyboard name alone, with no trailing slash.
    setTitle(identifier.isEmpty() ? storyboard : storyboard + QLatin1Char('/') + identifier);
}

void PlaceholderScreen::viewDidLoad()
{
    BackButton::addTo(this);
    auto *layout = new QVBoxLayout(view());
    auto *label = new QLabel(title(), view());
    label->setObjectName(QStringLiteral("placeholderLabel"));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("color: #999999; font-size: 15px;"));
    layout->addWidget(label);
}
