#include "views/panels/early_transition_panel.h"

#include "gamedata/lookups.h"
#include "gamedata/split.h"
#include "views/champion_card.h"
#include "views/looks.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {

// A borderless row frame in the column, starting with its caption; the caller ends it with a
// stretch so that the content is packed to the left.
QHBoxLayout* addRow(QVBoxLayout* column, QLabel* caption)
{
    auto* frame = new QFrame;
    frame->setFrameShape(QFrame::NoFrame);
    auto* row = new QHBoxLayout(frame);
    row->addWidget(caption);
    column->addWidget(frame);
    return row;
}

// The card of one champion; an id the catalogue lacks gets none.
void addCard(QHBoxLayout* row, std::string_view id, const Catalogue& catalogue)
{
    const ChessRecord* champion = chessId_get_data(catalogue.chess, id);
    if (!champion)
        return;
    QLabel* card =
        championCard(*champion, catalogue, ChampionCardLook{.size = QSize(50, 50), .radius = 10, .extra = QString()});
    card->setObjectName(QStringLiteral("tp_zqgd"));
    row->addWidget(card);
}

// One card per champion id of the list, in order.
void addCards(QHBoxLayout* row, std::string_view ids, const Catalogue& catalogue)
{
    for (std::string_view id : splitIds(ids))
        addCard(row, id, catalogue);
}

void addArrow(QHBoxLayout* row)
{
    row->addWidget(titleLabel(QStringLiteral(">")));
}

// A chosen map's kind or id as the caption reads it: without blanks, single quotes and braces.
std::string stripped(std::string text)
{
    std::erase_if(text, [](char c) { return c == ' ' || c == '\'' || c == '{' || c == '}'; });
    return text;
}

// The name of the chosen trait: a class for the kind "job", an origin for any other kind. A map
// that does not hold exactly one entry, or an id the catalogue lacks, gives no name.
QString chosenTraitName(const ChosenMap& chosen, const Catalogue& catalogue)
{
    if (chosen.size() != 1)
        return {};
    const std::string kind = stripped(chosen.front().kind);
    const std::string id = stripped(chosen.front().id);
    if (kind == "job") {
        const JobRecord* job = jobId_get_data(catalogue.job, id);
        return job ? qtText(job->name()) : QString();
    }
    const RaceRecord* race = raceId_get_data(catalogue.race, id);
    return race ? qtText(race->name()) : QString();
}

// Whether the optional field holds something other than the empty text that stands for its absence.
bool holds(const Strategy& guide, std::string_view key)
{
    const std::optional<std::string_view> text = guide.text(key);
    return guide.has(key) && !(text && text->empty());
}

} // namespace

ZhaoQiGD::ZhaoQiGD(const Strategy& guide, const Catalogue& catalogue, QWidget* parent)
    : GuidePanel(QStringLiteral("ZhaoQiGD"), parent)
{
    initshow(guide, catalogue);
}

void ZhaoQiGD::initshow(const Strategy& guide, const Catalogue& catalogue)
{
    setMinimumWidth(504);
    setMaximumWidth(530);
    column()->addWidget(titleLabel(QStringLiteral("早期过渡")));
    column()->addWidget(docLabel(qtText(guide.early_info())));

    const std::pair<QString, std::string_view> stages[] = {
        {QStringLiteral("前期 >"), guide.early_heros()}, {QStringLiteral("中期 >"), guide.metaphase_heros()}};
    for (const auto& [caption, ids] : stages) {
        if (ids.empty())
            continue;
        QHBoxLayout* row = addRow(column(), titleLabel(caption));
        addCards(row, ids, catalogue);
        row->addStretch();
    }
    if (holds(guide, "hero_replace")) {
        QHBoxLayout* row = addRow(column(), titleLabel(QStringLiteral("备选 >")));
        for (const HeroReplace& group : guide.hero_replace()) {
            addCards(row, group.hero_id(), catalogue);
            addArrow(row);
            addCards(row, group.replace_heros(), catalogue);
            row->addWidget(new QLabel(QStringLiteral(" ")));
        }
        row->addStretch();
    }

    const std::vector<HeroLocation> members = guide.hero_location();
    const auto chosen = std::find_if(
        members.begin(), members.end(), [](const HeroLocation& member) { return member.isChosenHero().has_value(); });
    if (chosen != members.end()) {
        QString traitName = chosenTraitName(*chosen->isChosenHero(), catalogue);
        if (!traitName.isEmpty())
            traitName =
                QStringLiteral("<b><span style=\"color:#E53333;\">") + traitName + QStringLiteral("</span></b>");
        QLabel* caption = titleLabel(QStringLiteral("天选(") + traitName + QStringLiteral(") >"));
        caption->setTextFormat(Qt::RichText);
        QHBoxLayout* row = addRow(column(), caption);
        addCard(row, chosen->hero_id(), catalogue);
        if (!guide.replace_chosen_heros().empty()) {
            addArrow(row);
            addCards(row, guide.replace_chosen_heros(), catalogue);
        }
        row->addStretch();
    }

    setStyleSheet(look::guidePanel({objectName(), false, true}));
}
