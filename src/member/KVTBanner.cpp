/*
 * Picks a tap's target: any non-empty tProductId opens the product, otherwise the link does.
 */
#include "member/KVTBanner.h"

bool KVTBanner::opensProduct() const
{
    return !tProductId.isEmpty();
}
