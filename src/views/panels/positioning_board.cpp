#include "views/panels/positioning_board.h"

#include "gamedata/lookups.h"
#include "gamedata/paths.h"
#include "gamedata/split.h"
#include "views/champion_card.h"
#include "views/looks.h"
#include "views/panels/whole_number.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int BoardRows = 4;
constexpr int BoardColumns = 7;

// Whether a location ("row,column", both counted from 1) names this square; a piece that is not
// a whole number names no square.
bool namesSquare(std::string_view location, int row, int column)
{
    const std::vector<std::string_view> pieces = splitIds(location);
    if (wholeNumber(pieces[0]) != row)
        return false;
    return pieces.size() > 1 && wholeNumber(pieces[1]) == column;
}

// The first member standing on the square, or nothing.
const HeroLocation* memberAt(const std::vector<HeroLocation>& members, int row, int column)
{
    const auto it = std::find_if(members.begin(), members.end(),
        [&](const HeroLocation& member) { return namesSquare(member.location(), row, column); });
    return it == members.end() ? nullptr : &*it;
}

// One square: the member's card in its cost frame, or the placeholder without frame or tooltip.
// Rows 2 and 4 are wider and keep their picture 17 px from the left edge.
QLabel* square(const ChessRecord* champion, int row, const Catalogue& catalogue)
{
    const bool shifted = row % 2 == 0;
    const QSize size = shifted ? QSize(67, 50) : QSize(50, 50);
    const QString margins = shifted ? QStringLiteral("margin-left:17px;margin-top:2px;")
                                    : QStringLiteral("margin-left:0px;margin-top:2px;");
    QLabel* label = nullptr;
    if (champion) {
        label = championCard(*champion, catalogue, ChampionCardLook{.size = size, .radius = 10, .extra = margins});
    } else {
        label = pictureLabel(QString::fromLatin1(Path_img) + QStringLiteral("none.png"), size);
        label->setStyleSheet(margins);
    }
    label->setObjectName(shifted ? QStringLiteral("jj") : QStringLiteral("zz"));
    return label;
}

} // namespace

ZhengRongZW::ZhengRongZW(const Strategy& guide, const Catalogue& catalogue, QWidget* parent)
    : GuidePanel(QStringLiteral("zhengrongZW"), parent)
{
    initshow(guide, catalogue);
}

void ZhengRongZW::initshow(const Strategy& guide, const Catalogue& catalogue)
{
    setMinimumWidth(504);
    setMaximumWidth(530);
    column()->addWidget(titleLabel(QStringLiteral("阵容站位")));

    auto* board = new QFrame;
    auto* grid = new QGridLayout(board);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    const std::vector<HeroLocation> members = guide.hero_location();
    for (int r = 1; r <= BoardRows; ++r) {
        for (int c = 1; c <= BoardColumns; ++c) {
            const HeroLocation* member = memberAt(members, r, c);
            const ChessRecord* champion = member ? chessId_get_data(catalogue.chess, member->hero_id()) : nullptr;
            grid->addWidget(square(champion, r, catalogue), r - 1, c - 1);
        }
    }
    column()->addWidget(board);
    column()->addWidget(docLabel(qtText(guide.location_info())));

    setStyleSheet(look::guidePanel({objectName(), false, true}));
}
