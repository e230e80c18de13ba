#include "shell/layout_file.h"

#include "common/diag.h"
#include "shell/ini_file.h"

namespace {

std::vector<ini::Value> layoutValues(QPoint toolbar, QPoint strategy)
{
    const auto text = [](QPoint point) { return std::to_string(point.x()) + "," + std::to_string(point.y()); };
    return {{"layout", "toolbar", text(toolbar)}, {"layout", "strategy", text(strategy)}};
}

} // namespace

std::string withLayout(std::string_view iniText, QPoint toolbar, QPoint strategy)
{
    ini::Document document = ini::parse(iniText);
    ini::setValues(document, layoutValues(toolbar, strategy));
    return ini::text(document);
}

void saveLayout(const std::filesystem::path& file, QPoint toolbar, QPoint strategy)
{
    const std::optional<ini::SaveFailure> failure = ini::save(file, layoutValues(toolbar, strategy));
    if (!failure)
        return;
    if (failure->readOnly)
        diag::log("布局未保存 " + file.string() + " 只读");
    else
        diag::log("布局保存失败 " + failure->why);
}
