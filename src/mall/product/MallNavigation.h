#pragma once

#include <QString>

class Screen;
struct KVTProductModel;

// How every screen opens a product: the page pushed on the opener's stack,
// animated, with the bottom bar hidden. Web pages and picture links:
// ui/LinkOpener.
namespace MallNavigation {
void openProduct(Screen *from, const KVTProductModel &product);
} // namespace MallNavigation
