#pragma once
// The printers a program prints on: the desktop's (DesktopPrinters), unless
// a test installed its own, and the one of them that is current.
#include "platform/Printer.h"

#include <string>

namespace platform::printing {

// The printers in use: the desktop's, unless a test installed its own.
PrinterSystem& printers();
// Installs a printer system (not owned); nullptr restores the desktop's.
// The current printer goes back to the new system's default.
void SetPrinters(PrinterSystem* replacement);

// The program's current printer: the default one until another is made
// current.
Printer& CurrentPrinter();
// Makes the named printer current; false (the current one stays) when no
// printer has that name.
bool MakeCurrent(const std::string& name);

}  // namespace platform::printing
