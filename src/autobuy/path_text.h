#pragma once
// A path as the UTF-8 text the engine's lines and the component's arguments are written in.

#include <filesystem>
#include <string>

inline std::string pathText(const std::filesystem::path& path)
{
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}
