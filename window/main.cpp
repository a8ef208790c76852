#include "window/form8.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    Form8 window;
    window.show();
    return app.exec();
}
