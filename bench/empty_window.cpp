// The yardstick of the start-up benchmark: an empty Qt Widgets window, from exec to its running
// event loop. It ends the way the program does, without tearing its window down, so that both
// measurements stop at the same point.

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <cstdlib>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.show();
    QTimer::singleShot(0, &app, &QCoreApplication::quit);
    std::_Exit(app.exec());
}
