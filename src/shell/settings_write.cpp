#include "shell/settings_write.h"

#include "common/diag.h"
#include "shell/ini_file.h"

bool saveSettingChanges(const std::filesystem::path& file, const std::vector<SettingChange>& changes)
{
    std::vector<ini::Value> values;
    for (const SettingChange& change : changes)
        values.push_back({change.section, change.key, change.value});
    const std::optional<ini::SaveFailure> failure = ini::save(file, values);
    if (!failure)
        return true;
    diag::log(failure->readOnly ? "设置未保存 " + file.string() + " 只读"
                                : "设置保存失败 " + file.string() + " " + failure->why);
    return false;
}
