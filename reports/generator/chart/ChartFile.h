#pragma once
// The chart picture a report places in its document: "Chart.bmp" in the
// data folder (whatever letter case the folder already spells it in),
// written beside its name and renamed over it, so a link with that name is
// replaced and never followed, and a reader never sees half a picture.
#include <string>

class PictureBox;
class TavelPrinter;

namespace ChartFile {

// Saves the box's picture (its image when no picture was made) as the
// chart file; returns its path. Throws RuntimeError 75 when it cannot be
// written.
std::string Save(const PictureBox& box, const std::string& dataPath);

// The report's chart steps: the box's image made its picture and saved,
// pending messages run, the picture removed, and the file placed in the
// document at x and the current Y, 5.5 in wide and 2.1 in high. Returns the
// file's path, to be deleted once the preview has closed.
std::string Place(TavelPrinter& engine, PictureBox& box, const std::string& dataPath, double x);

// Deletes the chart file; a failure is ignored.
void Delete(const std::string& path);

// What an earlier run of this user, ended by a kill, left in the data
// folder: its chart and the chart's part-written temporary files. Another
// user's chart stays (that user's report may be showing it).
void RemoveLeftOver(const std::string& dataPath);

}  // namespace ChartFile
