#pragma once

#include <QColor>
#include <QTextEdit>

// A text view that draws a placeholder while its text is empty.
class GTPlaceholderTextView : public QTextEdit
{
    Q_OBJECT
public:
    explicit GTPlaceholderTextView(QWidget *parent = nullptr);

    QString placeholder() const { return m_placeholder; }
    // Runs the check only when the text differs from the one stored.
    void setPlaceholder(const QString &placeholder);
    QColor placeholderTextColor() const { return m_placeholderTextColor; }
    // Only stores the colour.
    void setPlaceholderTextColor(const QColor &color) { m_placeholderTextColor = color; }
    void setText(const QString &text);
    QString text() const { return toPlainText(); }
    bool shouldDrawPlaceholder() const { return m_shouldDrawPlaceholder; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void updateShouldDrawPlaceholder();

    QString m_placeholder;
    QColor m_placeholderTextColor;
    bool m_shouldDrawPlaceholder = false;
};
