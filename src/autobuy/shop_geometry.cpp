#include "autobuy/shop_geometry.h"

#include <algorithm>
#include <cmath>

namespace {

long scaled(long value1080p, double scale)
{
    return std::lround(static_cast<double>(value1080p) * scale);
}

// 16:9 or wider, compared in whole numbers so that 1920x1080 itself is never a rounding away.
bool wideOrSixteenByNine(long width, long height)
{
    return width * 9 >= height * 16;
}

} // namespace

double ShopGeometry::hudScale(long width, long height)
{
    if (width <= 0 || height <= 0)
        return 1;
    return wideOrSixteenByNine(width, height) ? static_cast<double>(height) / 1080.0
                                              : static_cast<double>(width) / 1920.0;
}

ShopGeometry ShopGeometry::forClient(long width, long height, long starX, long starY, const ShopTuning& tuning)
{
    ShopGeometry geometry;
    geometry.width = width;
    geometry.height = height;
    geometry.scale = tuning.scale.value_or(hudScale(width, height));
    const double s = geometry.scale;
    // The shop is centred: whatever the 1920 columns of the HUD do not fill is split on both sides.
    const long pillar = wideOrSixteenByNine(width, height)
                            ? std::max(0L, std::lround((static_cast<double>(width) - 1920.0 * s) / 2.0))
                            : 0;
    geometry.band = {pillar + scaled(tuning.bandLeft.value_or(starX), s),
        height - scaled(tuning.bandHeight.value_or(starY), s), width, height};
    geometry.clickDx = scaled(tuning.clickDx, s);
    geometry.clickDy = scaled(tuning.clickDy, s);
    geometry.markerOffsets = {scaled(tuning.markerLeft, s), scaled(tuning.markerTop, s), scaled(tuning.markerRight, s),
        scaled(tuning.markerBottom, s)};
    return geometry;
}

ShopRect ShopGeometry::markerAround(long clickX, long clickY) const
{
    return {clickX + markerOffsets.x1, clickY + markerOffsets.y1, clickX + markerOffsets.x2, clickY + markerOffsets.y2};
}
