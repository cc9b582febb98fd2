#pragma once

#include "platform/StyledText.h"

#include <QWidget>

// A label showing styled text in runs; its own font and text colour are
// the base for runs that set none.
class StyledLabel : public QWidget
{
    Q_OBJECT
public:
    explicit StyledLabel(QWidget *parent = nullptr);

    void setStyledText(const StyledText &text);
    const StyledText &styledText() const { return m_text; }
    // Plain text in the base style.
    void setText(const QString &text) { setStyledText(StyledText(text)); }
    QString text() const { return m_text.toPlainText(); }
    void clear() { setStyledText(StyledText()); }

    void setAlignment(Qt::Alignment alignment);
    Qt::Alignment alignment() const { return m_alignment; }
    void setWordWrap(bool wrap);
    bool wordWrap() const { return m_wrap; }
    void setTextColor(const QColor &color);
    QColor textColor() const { return m_color; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return m_wrap; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    StyledText m_text;
    Qt::Alignment m_alignment = Qt::AlignLeft | Qt::AlignVCenter;
    bool m_wrap = false;
    QColor m_color = Qt::black;
};
