#pragma once

#include <QString>
#include <QWidget>

// Shows a named image scaled to the widget. The image is drawn the first
// time the widget is painted, so views that are never on screen cost
// nothing.
class NamedImageView : public QWidget
{
    Q_OBJECT
public:
    explicit NamedImageView(QWidget *parent = nullptr);
    void setImageName(const QString &name);
    QString imageName() const { return m_name; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_name;
};
