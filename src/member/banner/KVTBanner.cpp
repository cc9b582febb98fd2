/*
 * A tap opens the product only when tProductId holds text; null and "" fall back to the link.
 */
#include "member/banner/KVTBanner.h"

bool KVTBanner::opensProduct() const
{
    return !tProductId.isEmpty();
}
