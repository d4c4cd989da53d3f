#include <QApplication>
#include <QWizard>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWizard window;
    window.show();
    return app.exec();
}
