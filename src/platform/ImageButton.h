#pragma once

#include <QAbstractButton>
#include <QFont>
#include <QMargins>
#include <QPixmap>

// A custom button drawn from named-style images: an image and/or a
// stretched background, each with a highlighted form, and a title.
class ImageButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit ImageButton(QWidget *parent = nullptr);

    void setImage(const QPixmap &normal, const QPixmap &highlighted = {});
    // Named images drawn only when first needed: a hidden button or a
    // pressed form costs nothing at start-up.
    void setImageNames(const QString &normal, const QString &highlighted = {});
    void setBackgroundImage(const QPixmap &normal, const QPixmap &highlighted = {});
    // The background while the button is disabled; none keeps the normal one.
    void setDisabledBackgroundImage(const QPixmap &disabled);
    // An image that carries its own caption hides the title while it is set.
    void setTitleHiddenByImage(bool hidden) { m_titleHiddenByImage = hidden; update(); }
    bool isTitleShown() const { resolveImage(); return !text().isEmpty() && !(m_titleHiddenByImage && !m_image.isNull()); }
    const QPixmap &image() const { resolveImage(); return m_image; }
    const QPixmap &backgroundImage() const { return m_background; }
    const QPixmap &disabledBackgroundImage() const { return m_backgroundDisabled; }
    // Moves the image inside the button (positive left pushes it right).
    // Insets move the image within the button's box, as on the phone: the
    // image is not cut where it moves past the box. The widget grows by
    // that overhang (its contents margins), so the box itself keeps its
    // place when a container aligns the contents rect.
    void setImageInsets(const QMargins &insets);
    QMargins imageInsets() const { return m_imageInsets; }
    void setTitleColor(const QColor &color) { m_titleColor = color; update(); }
    QColor titleColor() const { return m_titleColor; }
    bool isHighlighted() const { return isDown(); }

    QSize sizeHint() const override;
    // Where the image and the title are drawn; empty when not drawn.
    QRect imageRect() const;
    QRect titleRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void resolveImage() const;
    void resolveHighlighted() const;

    mutable QPixmap m_image, m_imageHighlighted;
    mutable QString m_imageName, m_highlightedName;
    QPixmap m_background, m_backgroundHighlighted, m_backgroundDisabled;
    bool m_titleHiddenByImage = false;
    QMargins m_imageInsets;
    QColor m_titleColor = Qt::black;
};
