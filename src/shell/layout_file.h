#pragma once
// Writing the toolbars' positions back into zandrel.ini under [layout], with every other line and
// comment of the file kept as it was.

#include <QPoint>

#include <filesystem>
#include <string>
#include <string_view>

// The INI text (UTF-8) with "toolbar=x,y" and "strategy=x,y" set in its [layout] section: a line
// that sets one of them gets the new value and keeps its comment, a missing one is added after the
// section's last setting, and a missing section is added at the end. Line ends follow the file's.
std::string withLayout(std::string_view iniText, QPoint toolbar, QPoint strategy);

// Writes the two positions into the file as ini::save does: its encoding, permissions and every
// other byte kept, a symbolic link written through to its file; a missing file is created. A file
// that may not be written is left alone with the line "布局未保存 <file> 只读"; any other failure
// is one line "布局保存失败 <why>" and changes nothing.
void saveLayout(const std::filesystem::path& file, QPoint toolbar, QPoint strategy);
