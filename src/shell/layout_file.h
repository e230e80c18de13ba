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

// Rewrites the file through a temporary file and a rename, in its own encoding (UTF-8 with or
// without a byte-order mark, or UTF-16 with one); a missing file is created. A failure is one log
// line and changes nothing.
void saveLayout(const std::filesystem::path& file, QPoint toolbar, QPoint strategy);
