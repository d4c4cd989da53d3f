/*
 * Writes the picture box's picture to the chart file and places that file in the print engine's
 * document. Save goes through a ReplacingFile at the data folder's Chart.bmp path and only keeps
 * the result when both the BMP write and the commit succeed. Place brackets the save with
 * MakePicture and RemovePicture, so the box only holds a picture while it is being saved.
 * RemoveLeftOver clears part-written replacements and a stale chart before a run.
 */
#include "reports/generator/chart/ChartFile.h"

#include "common/RuntimeError.h"
#include "platform/EventPump.h"
#include "platform/Folders.h"
#include "platform/ReplacingFile.h"
#include "reports/generator/chart/PictureBox.h"
#include "reports/printengine/TavelPrinter.h"

#include <QFile>

#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace ChartFile {

namespace {

// The chart's size on the page, in inches, whatever the image's size in pixels.
constexpr double kWidthInches = 5.5;
constexpr double kHeightInches = 2.1;

}  // namespace

std::string Save(const PictureBox& box, const std::string& dataPath) {
    const std::string path = platform::folders::ResolveCaseBlind(dataPath, "Chart.bmp");
    platform::ReplacingFile file(path);
    bool written = file.ok();
    if (written) {
        QFile out;
        // DontCloseHandle leaves the descriptor with the ReplacingFile that commits it, and the
        // flush makes every byte reach it before the commit.
        written = out.open(file.fd(), QIODevice::WriteOnly, QFileDevice::DontCloseHandle) &&
                  (box.picture() ? *box.picture() : box.image()).save(&out, "BMP") && out.flush();
    }
    // The commit only runs after a successful write, because of the short-circuit.
    if (!written || !file.Commit())
        throw RuntimeError(75, "Reports", "Path/File access error: cannot write the chart picture " + path +
                                              (file.error().empty() ? "" : " (" + file.error() + ")"));
    return path;
}

std::string Place(TavelPrinter& engine, PictureBox& box, const std::string& dataPath, double x) {
    box.MakePicture();
    const std::string path = Save(box, dataPath);
    platform::PumpPendingMessages();
    box.RemovePicture();
    // The file took its name complete, by rename: it is readable at once.
    engine.ImageOut(path, x, engine.Y, kWidthInches, kHeightInches);
    return path;
}

void Delete(const std::string& path) {
    if (!path.empty()) std::remove(path.c_str());
}

void RemoveLeftOver(const std::string& dataPath) {
    if (dataPath.empty()) return;
    const std::string path = platform::folders::ResolveCaseBlind(dataPath, "Chart.bmp");
    platform::RemoveLeftReplacements(path);
    struct stat st {};
    // Every run deletes its chart once the preview closes: one of ours that
    // is still there is an earlier run's.
    if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid()) Delete(path);
}

}  // namespace ChartFile
