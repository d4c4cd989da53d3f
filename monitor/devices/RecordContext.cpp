/*
 * Turns a parser's run-time error into a report. ParseReportingErrors runs the parser and catches
 * RuntimeError. When the driver set reportParseError, the error goes there; otherwise
 * ParserErrorText builds the text and ReportError handles it. ReportError writes the error log and
 * raises the box through the context's RecordBoxes, so the box waits for any open Handling to end.
 */
#include "monitor/devices/RecordContext.h"

#include "common/RuntimeError.h"
#include "platform/MessageBoxes.h"

namespace devices {

void RecordContext::ReportError(const std::string& report) {
    host->WriteErrorLog(report + std::string(35, '-'));
    boxes.Show(report, platform::Buttons::OK, platform::Icon::Critical, "Error");
}

void ParseReportingErrors(RecordContext& context, const std::string& record,
                          void (*parse)(RecordContext&, const std::string&), const char* where) {
    try {
        parse(context, record);
    } catch (const RuntimeError& e) {
        if (context.reportParseError) {
            context.reportParseError(e.number(), e.description(), record);
            // The driver's own report takes the place of both the log entry and the box.
            return;
        }
        context.ReportError(ParserErrorText(e.number(), e.description(),
                                            std::string(where) + "The error occured at line: 0\r\n" +
                                                record + "\r\n"));
    }
}

std::string ParserErrorText(long long number, const std::string& description,
                            const std::string& continuation) {
    return "Error " + std::to_string(number) + ": " + description + continuation;
}

}  // namespace devices
