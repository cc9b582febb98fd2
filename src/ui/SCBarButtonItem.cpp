/*
 * Builds a bar button from named images, a black 14-pixel title and an optional click handler, and
 * returns it unparented for the caller to place.
 */
#include "ui/SCBarButtonItem.h"

#include "platform/ImageButton.h"
#include "platform/NamedImage.h"

namespace SCBarButtonItem {

QWidget *barButtonItemWithBackgroundImage(const QString &backgroundImage, const QString &highlightedImage,
                                          const QString &title, std::function<void()> action)
{
    auto *button = new ImageButton;
    // An empty highlighted name gives a null pixmap instead of a lookup by an empty name.
    button->setBackgroundImage(NamedImage::pixmap(backgroundImage),
                               highlightedImage.isEmpty() ? QPixmap() : NamedImage::pixmap(highlightedImage));
    button->setText(title);
    button->setTitleColor(Qt::black);
    QFont f = button->font();
    f.setPixelSize(14);
    button->setFont(f);
    // Sized after the font is set, so the hint includes the 14-pixel title.
    button->resize(button->sizeHint());
    if (action)
        QObject::connect(button, &ImageButton::clicked, button, [action = std::move(action)] { action(); });
    return button;
}

} // namespace SCBarButtonItem
