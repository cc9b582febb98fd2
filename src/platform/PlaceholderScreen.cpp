#include "platform/PlaceholderScreen.h"

#include <QLabel>
#include <QVBoxLayout>

PlaceholderScreen::PlaceholderScreen(const QString &storyboard, const QString &identifier, QObject *parent)
    : Screen(parent)
    , m_storyboard(storyboard)
    , m_identifier(identifier)
{
    setTitle(identifier.isEmpty() ? storyboard : storyboard + QLatin1Char('/') + identifier);
}

void PlaceholderScreen::viewDidLoad()
{
    auto *layout = new QVBoxLayout(view());
    auto *label = new QLabel(title(), view());
    label->setObjectName(QStringLiteral("placeholderLabel"));
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("color: #999999; font-size: 15px;"));
    layout->addWidget(label);
}
