#include "shell/startup_messages.h"

#include "autobuy/component/dm_component.h"
#include "gamedata/feed_error.h"
#include "shell/game_data_startup.h"
#include "shell/program_folder_check.h"

#include <filesystem>
#include <string_view>

namespace {

// The host and port of the first address in a transport failure's text ("GET http://h:1/x: why").
std::string hostIn(std::string_view text)
{
    const size_t scheme = text.find("://");
    if (scheme == std::string_view::npos)
        return {};
    const std::string_view rest = text.substr(scheme + 3);
    return std::string(rest.substr(0, rest.find_first_of("/ \t")));
}

std::string withDetail(const std::string& chinese, const std::string& detail)
{
    return chinese + " (" + detail + ")";
}

} // namespace

std::string startupFailureText(const std::exception& error)
{
    const std::string detail = error.what();
    if (dynamic_cast<const KeptDataUnusable*>(&error))
        return withDetail("启动失败:没有网络,上次保存的数据也无法使用", detail);
    if (dynamic_cast<const TransportError*>(&error)) {
        const std::string host = hostIn(detail);
        // The one transport failure with an answer: a body beyond the cap that the setting names.
        if (detail.find("[net] max_response_mb") != std::string::npos)
            return withDetail("启动失败:" + host + " 的回答超过了大小上限 [net] max_response_mb", detail);
        return withDetail(host.empty() ? "启动失败:无法连接服务器" : "启动失败:无法连接 " + host, detail);
    }
    if (const auto* answer = dynamic_cast<const AnswerError*>(&error))
        return withDetail(
            "启动失败:" + answer->url + " 回答 HTTP " + std::to_string(answer->status) + ",不是游戏数据", detail);
    if (const auto* folder = dynamic_cast<const CacheFolderError*>(&error))
        return withDetail("启动失败:无法创建文件夹 " + folder->folder, detail);
    if (dynamic_cast<const FeedError*>(&error))
        return withDetail("启动失败:游戏数据无法使用", detail);
    // Their texts name the component or the folder first already, and say what to do.
    if (dynamic_cast<const ComponentError*>(&error) || dynamic_cast<const ProgramFolderError*>(&error))
        return detail;
    if (const auto* files = dynamic_cast<const std::filesystem::filesystem_error*>(&error))
        return withDetail("启动失败:无法创建文件夹 " + files->path1().generic_string(), detail);
    // The settings, the program's folder, the simulated game's script: their texts say where.
    return "启动失败:" + detail;
}
