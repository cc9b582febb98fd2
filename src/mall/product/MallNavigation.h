#pragma once

class Screen;
struct KVTProductModel;

// How every screen opens a product: the product page with the reference,
// pushed on the opener's stack with the bottom bar hidden.
namespace MallNavigation {
void openProduct(Screen *from, const KVTProductModel &product);
} // namespace MallNavigation
