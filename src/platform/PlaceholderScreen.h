#pragma once

#include "platform/Screen.h"

// Stands in for a screen that is not built yet, so every flow can be
// walked: titled with its storyboard pair.
class PlaceholderScreen : public Screen
{
    Q_OBJECT
public:
    PlaceholderScreen(const QString &storyboard, const QString &identifier, QObject *parent = nullptr);
    QString storyboard() const { return m_storyboard; }
    QString identifier() const { return m_identifier; }

protected:
    void viewDidLoad() override;

private:
    QString m_storyboard;
    QString m_identifier;
};
