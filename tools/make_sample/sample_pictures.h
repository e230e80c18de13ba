#pragma once
// Pictures of the offline mirror, drawn from the records: no picture of the real game is used.

#include "catalogue.h"

#include <QImage>

namespace sample {

// 64x64 opaque tile in the champion's cost colour with its display name.
QImage championTile(const ChampionSpec& champion);

// 624x318 banner without text, for the browser's cards.
QImage championBanner(const ChampionSpec& champion);

// 64x64 opaque picture; a combined item shows the colours of both components.
QImage itemPicture(const ItemSpec& item);

// 64x64 icon with an alpha channel: a coloured glyph on a transparent background, with soft edges.
QImage traitIcon(const TraitSpec& trait, bool isClass);

} // namespace sample
