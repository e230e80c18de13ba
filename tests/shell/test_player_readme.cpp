// The Windows package's readme says what the program does: the hide key it names is the built-in
// one, and the folder length it promises is one the start-up check lets through.

#include "shell/overlay_settings.h"
#include "shell/program_folder_check.h"

#include "files.h"

#include <QRegularExpression>
#include <QString>

#include <gtest/gtest.h>

#include <string>

namespace {

QString readme()
{
    const std::string bytes = readFile(std::string(ZANDREL_SOURCE_DIR) + "/tools/windows-package/使用说明.txt");
    return QString::fromUtf8(bytes.data(), int(bytes.size()));
}

TEST(PlayersReadme, NamesTheBuiltInHideKey)
{
    const QString key = OverlaySettings::defaultToggleKey().toString(QKeySequence::PortableText);
    EXPECT_TRUE(readme().contains(QStringLiteral("默认是 ") + key)) << key.toStdString();
}

TEST(PlayersReadme, PromisesAFolderLengthThatWindowsLimitsAllow)
{
    const QRegularExpressionMatch promise =
        QRegularExpression(QStringLiteral("完整路径不要超过 (\\d+) 个字符")).match(readme());
    ASSERT_TRUE(promise.hasMatch());
    EXPECT_LE(promise.captured(1).toULong(), longestProgramFolder({.file = 259, .folder = 247}));
}

} // namespace
