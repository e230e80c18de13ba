#include "views/tooltips.h"

#include "gamedata/lookups.h"
#include "gamedata/paths.h"
#include "gamedata/split.h"
#include "views/qt_text.h"

#include <QStringList>
#include <QVector>

namespace {

const QString blanks24 = QString(24, QLatin1Char(' '));

// The names of the traits whose ids are listed, each followed by "&nbsp;".
template <class Record>
QString traitNames(std::string_view ids, const std::vector<Record>& records,
    const Record* (*lookup)(const std::vector<Record>&, std::string_view))
{
    QString names;
    for (std::string_view id : splitIds(ids))
        if (const Record* record = lookup(records, id))
            names += qtText(record->name()) + QStringLiteral("&nbsp;");
    return names;
}

// Characters a text keeps as they are inside quotes; the rest are written as escapes.
bool isPrintable(uint c)
{
    if (c == ' ')
        return true;
    switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Other_PrivateUse:
    case QChar::Other_NotAssigned:
    case QChar::Separator_Space:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return false;
    default:
        return true;
    }
}

// One key or description in quotes: single quotes, or double quotes when the text holds a single
// quote and no double quote; backslashes, the enclosing quote and unprintable characters escaped.
QString quoted(std::string_view text)
{
    const QString value = qtText(text);
    const char quote = value.contains(QLatin1Char('\'')) && !value.contains(QLatin1Char('"')) ? '"' : '\'';
    QString out{QLatin1Char(quote)};
    for (const uint c : value.toUcs4()) {
        if (c == uint(quote) || c == '\\') {
            out += QLatin1Char('\\');
            out += QLatin1Char(char(c));
        } else if (c == '\n') {
            out += QStringLiteral("\\n");
        } else if (c == '\r') {
            out += QStringLiteral("\\r");
        } else if (c == '\t') {
            out += QStringLiteral("\\t");
        } else if (!isPrintable(c)) {
            const int digits = c < 0x100 ? 2 : c < 0x10000 ? 4 : 8;
            const QLatin1String prefix(c < 0x100 ? "\\x" : c < 0x10000 ? "\\u" : "\\U");
            out += prefix + QStringLiteral("%1").arg(c, digits, 16, QLatin1Char('0'));
        } else {
            out += QString::fromUcs4(&c, 1);
        }
    }
    out += QLatin1Char(quote);
    return out;
}

template <class Trait>
QString traitTooltipOf(const Trait& trait)
{
    return QStringLiteral("<b style='color:#FFFFFF;'>") + qtText(trait.introduce()) + QStringLiteral("<br>") +
           levelText(trait.level()) + QStringLiteral("</b>");
}

} // namespace

QString tanChudataForm(const ChessRecord& chess, const std::vector<JobRecord>& job, const std::vector<RaceRecord>& race)
{
    const QString lines[] = {
        QStringLiteral("<h2 style=\"color:#FFFFFF;text-align:center;\">") + qtText(chess.title()) +
            QStringLiteral("  ") + qtText(chess.displayName()) + QStringLiteral("</h2>"),
        QStringLiteral("<span style=\"color:#E7E7E9;\">"),
        QStringLiteral("<p><b>职业:") + traitNames(chess.jobIds(), job, &jobId_get_data) + QStringLiteral("</b></p>"),
        QStringLiteral("<p><b>羁绊:") + traitNames(chess.raceIds(), race, &raceId_get_data) +
            QStringLiteral("</b></p>"),
        QStringLiteral("<p><b>费用:") + qtText(chess.price()) + QStringLiteral("</b></p>"),
        QStringLiteral("<p><b>技能:") + qtText(chess.skillName()) + QStringLiteral("</b></p>"),
        QStringLiteral("<p><b>") + qtText(chess.skillIntroduce()) + QStringLiteral("</b></p>"),
        QStringLiteral("</span>"),
    };
    QString text = QStringLiteral("\n");
    for (const QString& line : lines)
        text += blanks24 + line + QLatin1Char('\n');
    return text + blanks24;
}

QString tanChu_EquipData(const std::vector<EquipRecord>& equip, const EquipRecord& item)
{
    QStringList pictures;
    for (std::string_view id : splitIds(item.formula())) {
        if (pictures.size() == 2)
            break;
        if (const EquipRecord* component = equipId_get_data(equip, id))
            pictures << QString::fromStdString(equipPicturePath(*component));
    }
    const QString gap = QStringLiteral("\n") + blanks24;
    QString text = gap + QStringLiteral("<h2 style=\"color:#FFFFFF;text-align:center;\">") + qtText(item.name()) +
                   QStringLiteral("</h2><br>") + gap;
    if (pictures.size() > 0)
        text += QStringLiteral("<img src='") + pictures[0] + QStringLiteral("' > ");
    text += gap;
    if (pictures.size() > 1)
        text += QStringLiteral("<img src='") + pictures[1] + QStringLiteral("' >");
    return text + QStringLiteral("<b>") + qtText(item.effect()) + QStringLiteral("</b>") + gap;
}

QString traitTooltip(const JobRecord& trait)
{
    return traitTooltipOf(trait);
}

QString traitTooltip(const RaceRecord& trait)
{
    return traitTooltipOf(trait);
}

QString levelText(const std::vector<TraitLevel>& level)
{
    QString text = QStringLiteral("{");
    for (size_t i = 0; i < level.size(); ++i) {
        if (i > 0)
            text += QStringLiteral(", ");
        text += quoted(level[i].count) + QStringLiteral(": ") + quoted(level[i].effect);
    }
    text += QLatin1Char('}');
    text.remove(QLatin1Char('{')).remove(QLatin1Char('}'));
    return text.replace(QLatin1Char(','), QStringLiteral("<br>"));
}
