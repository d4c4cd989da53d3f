#include "icons/IconSet.h"

#include <QDir>
#include <QFile>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace icons {
namespace {

// Sizes a picture is drawn at ahead; others are scaled from the nearest.
constexpr int kSizes[] = {16, 22, 24, 32, 48, 64};

QString SetPath(const std::string& name) { return ":/qv-icons/set/" + QString::fromStdString(name) + ".svg"; }

QIcon Drawn(const QString& path) {
    QSvgRenderer renderer(path);
    if (!renderer.isValid()) return {};
    QIcon icon;
    for (int size : kSizes) {
        QPixmap picture(size, size);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter);
        painter.end();
        icon.addPixmap(picture);
    }
    return icon;
}

}  // namespace

QIcon Picture(const std::string& name) { return HasPicture(name) ? Drawn(SetPath(name)) : QIcon(); }

bool HasPicture(const std::string& name) { return !name.empty() && QFile::exists(SetPath(name)); }

std::vector<std::string> PictureNames() {
    std::vector<std::string> names;
    for (const QString& file : QDir(":/qv-icons/set").entryList({"*.svg"}, QDir::Files, QDir::Name))
        names.push_back(file.chopped(4).toStdString());
    return names;
}

QIcon ApplicationIcon(Program program) {
    switch (program) {
        case Program::Reports: return Drawn(":/qv-icons/apps/quorvane-reports.svg");
        case Program::Wizard: return Drawn(":/qv-icons/apps/quorvane-wizard.svg");
        case Program::Monitor: break;
    }
    return Drawn(":/qv-icons/apps/quorvane-drolm.svg");
}

}  // namespace icons
