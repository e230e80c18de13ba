#pragma once
// The overlay's windows as an outside test finds them on the X screen, for the Linux and the
// Wine end-to-end tests alike: the titles the layouts give the long-lived windows, the toolbars'
// buttons, and where to click one.

#include "x_screen.h"

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

inline const std::string toolbarTitle = "Zandrel";
inline const std::string strategyTitle = "strategyForm";
inline const std::string stripTitle = "zdlistForm";
inline const std::string browserTitle = "Form_hero";
inline const std::string lineupListTitle = "SquadFrom";
inline const std::string downloadProgressTitle = "Zandrel 正在更新数据";

// The lower windows hang from the strip and overlap its lowest 18 pixels.
inline constexpr int stripOverlap = 18;

// The buttons of each toolbar from left to right, and the ones the tests press (counted from 0).
inline constexpr size_t toolbarButtons = 6; // 自动列表 官方阵容 英雄 装备 打赏 关闭
inline constexpr size_t strategyButtons = 5; // 早期过渡 搜牌节奏 装备分析 阵容站位 确认自动
inline constexpr size_t lineupListButton = 1;
inline constexpr size_t browserButton = 2;
inline constexpr size_t itemGridButton = 3;
inline constexpr size_t closeButton = 5;
inline constexpr size_t confirmAutoButton = 4;

// The shown window with that title, if there is one.
std::optional<TopLevelWindow> shownWindow(const std::vector<TopLevelWindow>& windows, const std::string& title);

// The shown ones of the windows, in the same order.
std::vector<TopLevelWindow> shownWindows(const std::vector<TopLevelWindow>& windows);

// For failure messages: every window, one per line.
std::string describe(const std::vector<TopLevelWindow>& windows);

// The windows start-up shows.
struct StartUpWindows {
    TopLevelWindow toolbar;
    TopLevelWindow strategy;
    TopLevelWindow strip;
};

// The three, once all of them are shown.
std::optional<StartUpWindows> startUpWindows(const std::vector<TopLevelWindow>& windows);

// The screen point at the middle of a toolbar's button. The toolbars have translucent
// backgrounds, so along the middle row of the window only the buttons are drawn; the runs of
// drawn pixels are the buttons, left to right. Nothing until the toolbar has painted them all.
std::optional<std::pair<int, int>> buttonCentre(
    const XScreen& screen, const TopLevelWindow& toolbar, size_t buttons, size_t index);
