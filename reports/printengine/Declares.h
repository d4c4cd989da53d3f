#pragma once
// Program-wide links of the print engine: the engine whose document was
// begun last (the preview and print windows take theirs from it, as the
// document they show and print), and what ends the report program when a
// report cannot be recorded at all.
#include <functional>

class RecordedDocument;

namespace Declares {

// Cleared by the engine itself when it goes away.
inline RecordedDocument* ActivePrinter = nullptr;

// The report program installs its own ending (unload the report window and
// quit); without one nothing happens.
inline std::function<void()> EndProgram;

}  // namespace Declares
