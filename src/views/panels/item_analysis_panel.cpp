#include "views/panels/item_analysis_panel.h"

#include "common/diag.h"
#include "gamedata/lookups.h"
#include "gamedata/paths.h"
#include "gamedata/split.h"
#include "views/champion_card.h"
#include "views/looks.h"
#include "views/panels/trait_tiers.h"
#include "views/tooltips.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Trait ids in the order they are met, with repeats.
using TraitIds = std::vector<std::string>;

void appendIds(TraitIds& ids, std::string_view joined)
{
    for (std::string_view id : splitIds(joined))
        ids.emplace_back(id);
}

// One item with its components stacked beside it. A class the item grants counts once.
void addItem(QHBoxLayout* row, const EquipRecord& item, const Catalogue& catalogue, TraitIds& classIds)
{
    if (item.jobId() != "0" && !item.jobId().empty())
        classIds.emplace_back(item.jobId());
    row->addWidget(pictureLabel(QString::fromStdString(equipPicturePath(item)), QSize(40, 40)));
    auto* components = new QVBoxLayout;
    components->addStretch();
    for (std::string_view id : splitIds(item.formula()))
        if (const EquipRecord* component = equipId_get_data(catalogue.equip, id))
            components->addWidget(pictureLabel(QString::fromStdString(equipPicturePath(*component)), QSize(20, 20)));
    components->addStretch();
    row->addLayout(components);
}

// A member's row: its card, ">", then each recommended item the catalogue holds.
void addItemRow(QVBoxLayout* rows, const ChessRecord* champion, std::string_view itemIds, const Catalogue& catalogue,
    TraitIds& classIds)
{
    auto* row = new QHBoxLayout;
    if (champion)
        row->addWidget(championCard(
            *champion, catalogue, ChampionCardLook{.size = QSize(50, 50), .radius = 10, .extra = QString()}));
    row->addWidget(titleLabel(QStringLiteral(">")));
    for (std::string_view id : splitIds(itemIds))
        if (const EquipRecord* item = equipId_get_data(catalogue.equip, id))
            addItem(row, *item, catalogue, classIds);
    row->addStretch();
    rows->addLayout(row);
}

// One trait badge: the tier background with the trait tooltip, the icon on it, then "count name".
template <class Trait>
void addBadge(QHBoxLayout* row, const TraitBadge<Trait>& badge, int count)
{
    QLabel* background = pictureLabel(QString::fromStdString(badge.background), QSize(30, 34));
    background->setToolTip(traitTooltip(*badge.record));
    QLabel* icon = pictureLabel(QString::fromStdString(badge.icon), QSize(20, 20), background);
    icon->move(5, 7);
    row->addWidget(background);
    auto* text = new QLabel(QString::number(count) + QLatin1Char(' ') + qtText(badge.record->name()));
    text->setObjectName(QStringLiteral("JB"));
    row->addWidget(text);
}

// The row of badges for the distinct ids, in order of first appearance; chosenId is the id that
// carries the chosen flag, if any. With logged set, each badge gets a diagnostic line.
template <class TierLookup>
QFrame* badgeRow(const QString& name, const TraitIds& ids, const std::optional<std::string>& chosenId,
    TierLookup tierLookup, bool logged)
{
    auto* frame = new QFrame;
    frame->setObjectName(name);
    auto* row = new QHBoxLayout(frame);
    TraitIds seen;
    for (const std::string& id : ids) {
        if (std::find(seen.begin(), seen.end(), id) != seen.end())
            continue;
        seen.push_back(id);
        const int count = int(std::count(ids.begin(), ids.end(), id));
        if (const auto badge = tierLookup(id, count, chosenId == id)) {
            addBadge(row, *badge, count);
            if (logged)
                diag::log(badge->background + " " + badge->icon + " " + std::string(badge->record->name()));
        }
    }
    row->addStretch();
    return frame;
}

} // namespace

ZhuangGeiFX::ZhuangGeiFX(const Strategy& guide, const Catalogue& catalogue, QWidget* parent)
    : GuidePanel(QStringLiteral("ZhuangbeiFX"), parent)
{
    initshow(guide, catalogue);
}

void ZhuangGeiFX::initshow(const Strategy& guide, const Catalogue& catalogue)
{
    setMinimumWidth(504);
    column()->addWidget(titleLabel(QStringLiteral("装备分析")));
    column()->addWidget(docLabel(qtText(guide.equipment_info()).remove(QStringLiteral("&amp;nbsp;"))));

    auto* rowsFrame = new QFrame;
    rowsFrame->setObjectName(QStringLiteral("equipRows"));
    auto* rows = new QVBoxLayout(rowsFrame);

    TraitIds classIds;
    TraitIds originIds;
    // The chosen map of the last member that has one, and its last key: the chosen kind.
    std::optional<ChosenMap> chosen;
    std::string chosenKind;
    for (const HeroLocation& member : guide.hero_location()) {
        const ChessRecord* champion = chessId_get_data(catalogue.chess, member.hero_id());
        if (champion) {
            appendIds(classIds, champion->jobIds());
            appendIds(originIds, champion->raceIds());
        }
        if (!member.equipment_id().empty())
            addItemRow(rows, champion, member.equipment_id(), catalogue, classIds);
        if (std::optional<ChosenMap> map = member.isChosenHero()) {
            chosen = std::move(map);
            chosenKind = chosen->empty() ? std::string() : chosen->back().kind;
            const bool origin = chosenKind == "race";
            if (const std::optional<std::string> id = chosenTextId(*chosen, origin ? "race" : "job"))
                (origin ? originIds : classIds).push_back(*id);
        }
    }

    const auto chosenIdOf = [&](std::string_view kind) {
        return chosen && chosenKind == kind ? chosenTextId(*chosen, kind) : std::nullopt;
    };
    QFrame* classRow = badgeRow(
        QStringLiteral("jobBadges"), classIds, chosenIdOf("job"),
        [&](const std::string& id, int count, bool flag) {
            return job_get_background_sf(catalogue.job, id, count, flag);
        },
        false);
    QFrame* originRow = badgeRow(
        QStringLiteral("raceBadges"), originIds, chosenIdOf("race"),
        [&](const std::string& id, int count, bool flag) {
            return race_get_background_sf(catalogue.race, id, count, flag);
        },
        true);

    column()->addWidget(rowsFrame);
    column()->addWidget(classRow);
    column()->addWidget(originRow);

    setStyleSheet(look::guidePanel({objectName(), true, true}));
}
