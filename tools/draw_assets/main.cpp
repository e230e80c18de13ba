// zandrel-draw-assets: writes the interface pictures into a program's data/ directory, or the
// program's icon as a Windows icon file.
//
//   zandrel-draw-assets DATA_DIR
//   zandrel-draw-assets --icon FILE.ico
//
// Run by the build (assets/CMakeLists.txt; the Windows build's resources in src/shell); the format
// of each picture follows its extension.

#include "interface_pictures.h"
#include "program_icon.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>

#include <cstdio>
#include <cstring>

namespace {

int writeIcon(const QString& file)
{
    std::vector<QImage> pictures;
    for (int size : assets::programIconSizes)
        pictures.push_back(assets::programIcon(size));
    const QByteArray bytes = assets::iconFile(pictures);
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(bytes) != bytes.size() || !out.flush()) {
        std::fprintf(stderr, "zandrel-draw-assets: cannot write %s\n", qPrintable(file));
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const bool icon = argc == 3 && std::strcmp(argv[1], "--icon") == 0;
    if (argc != 2 && !icon) {
        std::fputs("usage: zandrel-draw-assets DATA_DIR | --icon FILE.ico\n", stderr);
        return 2;
    }
    QGuiApplication app(argc, argv);
    if (icon)
        return writeIcon(QString::fromLocal8Bit(argv[2]));
    const QDir data(QString::fromLocal8Bit(argv[1]));
    for (const assets::InterfacePicture& picture : assets::interfacePictures()) {
        const QString file = data.filePath(picture.relativePath);
        if (!QDir().mkpath(QFileInfo(file).absolutePath()) || !picture.image.save(file)) {
            std::fprintf(stderr, "zandrel-draw-assets: cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    // The program's icon for its tray entry, at the size trays scale it down from.
    const QString trayIcon = data.filePath(QStringLiteral("img/zandrel.png"));
    if (!assets::programIcon(64).save(trayIcon)) {
        std::fprintf(stderr, "zandrel-draw-assets: cannot write %s\n", qPrintable(trayIcon));
        return 1;
    }
    return 0;
}
