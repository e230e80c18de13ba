// zandrel-draw-assets: writes the interface pictures into a program's data/ directory.
//
//   zandrel-draw-assets DATA_DIR
//
// Run by the build (assets/CMakeLists.txt); the format of each file follows its extension.

#include "interface_pictures.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: zandrel-draw-assets DATA_DIR\n", stderr);
        return 2;
    }
    QGuiApplication app(argc, argv);
    const QDir data(QString::fromLocal8Bit(argv[1]));
    for (const assets::InterfacePicture& picture : assets::interfacePictures()) {
        const QString file = data.filePath(picture.relativePath);
        if (!QDir().mkpath(QFileInfo(file).absolutePath()) || !picture.image.save(file)) {
            std::fprintf(stderr, "zandrel-draw-assets: cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
