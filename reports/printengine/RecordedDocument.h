#pragma once
// What the engine's own windows (the preview, the print options and the
// progress window) use of the engine whose document they show and print.
// The engine owns this interface and implements it: the windows know
// nothing else of the engine, so the engine opens them without the two
// depending on each other.
#include <cstdint>
#include <string>

// How the preview shows the document, as the engine's properties stand.
struct PreviewLook {
    bool sizable = false;
    std::int16_t widthTwips = 0;
    std::int16_t heightTwips = 0;
    bool showSave = true;
    bool showPrint = true;
    bool showFind = true;
    std::int16_t zoomPercent = 0;
    std::string title;
};

class RecordedDocument {
public:
    virtual ~RecordedDocument() = default;

    virtual std::string PrintFile() const = 0;
    virtual std::int16_t TotalPages() const = 0;
    // A printer error that was not retried holds the document back: the
    // preview does not open.
    virtual bool Aborted() const = 0;
    virtual PreviewLook Look() const = 0;
    // The caption of the preview's Close button, "Close" (kept as the
    // engine's) when none was set.
    virtual std::string CloseCaption() = 0;
    // The printer's page in twips for the document's orientation.
    virtual void GetPageSize(float& heightTwips, float& widthTwips) = 0;

    // The preview's Print and Save buttons: each starts afresh after a
    // print that was given up.
    virtual void PrintFromPreview() = 0;
    virtual void SaveFromPreview() = 0;
    // The printer the options dialog starts with.
    virtual std::string ChosenPrinter() const = 0;
    // The replay to the current printer that the progress window runs.
    virtual void PrintDocument() = 0;
};
