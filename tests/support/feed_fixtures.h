#pragma once
// What the game data tests share beyond the test support library's files and directories: the
// browser's user agent and feed elements with every listed key.

#include "files.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <string>
#include <string_view>

inline constexpr char BrowserUserAgent[] =
    "Mozilla/5.0 (Windows NT 10.0; WOW64) AppleWebKit/537.36 (KHTML, like Gecko) "
    "Chrome/78.0.3904.108 Safari/537.36";

// A feed element that carries every key of `keys` (each valued "<key>-value"), then `overrides`.
template <class Keys>
nlohmann::ordered_json feedElement(
    const Keys& keys, const nlohmann::ordered_json& overrides = nlohmann::ordered_json::object())
{
    nlohmann::ordered_json element = nlohmann::ordered_json::object();
    for (const std::string_view key : keys)
        element[std::string(key)] = std::string(key) + "-value";
    for (const auto& [key, value] : overrides.items())
        element[key] = value;
    return element;
}
