#include "icons/IconSet.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>
#include <QSvgRenderer>

#include <algorithm>
#include <map>
#include <tuple>

namespace icons {
namespace {

// The sizes a desktop is told a picture comes in (window and tray icons);
// any other size asked for is drawn as well.
const QList<QSize> kOfferedSizes = {{16, 16}, {22, 22}, {24, 24}, {32, 32}, {48, 48}, {64, 64}};

// Pictures up to this side are kept once drawn.
constexpr int kKeptSide = 32;

QString SetPath(const std::string& name) { return ":/qv-icons/set/" + QString::fromStdString(name) + ".svg"; }

// A picture drawn from its vector file only at the sizes and in the modes
// a window asks for, each kept once drawn. A window shows one or two sizes
// of each; every picture drawn ahead at six sizes (with the paint engine
// each drawing leaves behind) held 1.6 MB of the idle monitor's 4 MB heap.
class DrawnPicture final : public QIconEngine {
public:
    explicit DrawnPicture(QString path) : path_(std::move(path)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        const qreal scale = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        painter->drawPixmap(rect, scaledPixmap(rect.size(), mode, state, scale));
    }
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        const int side = std::min(size.width(), size.height());
        return {side, side};
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return scaledPixmap(size, mode, state, 1.0);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
        const int side = static_cast<int>(actualSize(size, mode, state).width() * scale + 0.5);
        if (side <= 0) return {};
        const Key key{side, mode};
        const auto kept = drawn_.find(key);
        if (kept != drawn_.end()) return kept->second;
        QPixmap picture = mode == QIcon::Normal ? Draw(side) : InMode(mode, scaledPixmap(size, QIcon::Normal, state, scale));
        picture.setDevicePixelRatio(scale);
        // The big sizes are asked once, for a window's icon on the desktop.
        if (side <= kKeptSide) drawn_.emplace(key, picture);
        return picture;
    }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return kOfferedSizes; }
    QString key() const override { return QStringLiteral("DrawnPicture"); }
    QIconEngine* clone() const override { return new DrawnPicture(path_); }

private:
    using Key = std::tuple<int, QIcon::Mode>;

    QPixmap Draw(int side) const {
        QImage picture(side, side, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        {
            QPainter painter(&picture);
            painter.setRenderHint(QPainter::Antialiasing);
            QSvgRenderer(path_).render(&painter);
        }
        // An image painted on keeps its paint engine and the engine's
        // buffers for as long as it lives; its copy holds the pixels alone.
        return QPixmap::fromImage(picture.copy());
    }
    // Disabled, active and selected pictures as the style makes them from
    // the normal one, as for any other icon.
    static QPixmap InMode(QIcon::Mode mode, const QPixmap& normal) {
        QStyle* style = QApplication::style();
        if (style == nullptr) return normal;
        QStyleOption option;
        option.palette = QApplication::palette();
        const QPixmap made = style->generatedIconPixmap(mode, normal, &option);
        return made.isNull() ? normal : made;
    }

    QString path_;
    std::map<Key, QPixmap> drawn_;
};

QIcon Drawn(const QString& path) {
    if (!QSvgRenderer(path).isValid()) return {};
    return QIcon(new DrawnPicture(path));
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
