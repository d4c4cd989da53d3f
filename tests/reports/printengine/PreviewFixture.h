#pragma once
// A three-page document recorded by the print engine and shown in its
// preview window.
#include "reports/printengine/TavelPrinter.h"
#include "reports/printengine/preview/PreviewForm.h"

#include <QCoreApplication>

#include <cstdint>
#include <string>

// A three-page inch document with text, rules and a box on every page.
inline void RecordThreePages(TavelPrinter& engine, std::int16_t zoomPercent) {
    engine.BeginDoc();
    engine.SetScaleMode(5);
    engine.SetOrientation(1);
    engine.SetTitle("Preview");
    engine.ZoomPercent = zoomPercent;
    for (int page = 1; page <= 3; ++page) {
        engine.SetFont("Arial", 14, 1);
        engine.Y = 0.5;
        engine.TextOut(-1, "Daily Call Statistics page " + std::to_string(page));
        engine.LineOut(0.5, 1.0, 8.0, 1.0);
        engine.SetFont("Arial", 9, 0);
        for (int row = 0; row < 20; ++row) {
            engine.Y = 1.2 + row * 0.2;
            engine.TextOut(0.5, "  Line " + std::to_string(row + 1) + "   (555) 123-45" +
                                    std::to_string(10 + row));
        }
        engine.BoxOut(0.5, 6, 8, 9);
        if (page < 3) engine.NewPage();
    }
    engine.EndDoc();
}

struct Shown {
    explicit Shown(std::int16_t zoomPercent) {
        RecordThreePages(engine, zoomPercent);
        loaded = form.Load();
        form.show();
        QCoreApplication::processEvents();
    }
    TavelPrinter engine;
    PreviewForm form;
    bool loaded = false;
};

