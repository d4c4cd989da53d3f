// The start-up benchmark's peer: a Qt hello world, built with the
// monitor's own flags, that maps one window and idles.
#include <QApplication>
#include <QLabel>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QLabel label("Hello world");
    label.resize(391, 248);
    label.show();
    return app.exec();
}
