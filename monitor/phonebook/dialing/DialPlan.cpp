/*
 * Turns a number and the local-dialing settings into what the modem dials. PlanDial keeps only the
 * digits unless the number is dialed as given; for more than nine digits it adds the long-distance
 * 1 when ten-digit local dialing is off or no local area code matches, otherwise it asks the
 * exchange test and, failing that, the format question, whose answer replaces the number.
 * CaptionsFor builds that question's button and check-box texts from the same digits.
 */
#include "monitor/phonebook/dialing/DialPlan.h"

#include "common/LIB.h"
#include "monitor/core/calls/TextFit.h"

#include <algorithm>

namespace dialing {

bool IsSetAreaCode(const std::string& code) { return !code.empty() && code != "0"; }

std::string MatchingAreaCode(const LocalDialing& local, const std::string& digits) {
    std::string match;
    for (const std::string& code : local.areaCodes)
        if (IsSetAreaCode(code) && calls::StartsWith(digits, code)) match = code;
    return match;
}

bool TakesLongDistanceDigit(const std::string& digits) {
    if (calls::StartsWith(digits, "011")) return false;
    // 15551234567 and 0114412345678 get no 1; 5551234567 gets one.
    return !(digits.size() == 11 && digits.front() == '1');
}

DialPlan PlanDial(const LocalDialing& local, const std::string& number, bool dialAsGiven,
                  const ExchangeTest& isLocalExchange, const FormatQuestion& askFormat) {
    DialPlan plan;
    plan.number = number;
    std::string longDistance;
    if (!dialAsGiven) {
        plan.number = LIB::DigitsOnly(number);
        const std::string& digits = plan.number;
        // Nine digits or fewer dial as they are, with only the prefix before them.
        if (digits.size() > 9) {
            if (!local.tenDigitLocal || MatchingAreaCode(local, digits).empty()) {
                if (TakesLongDistanceDigit(digits)) longDistance = "1";
            } else if (!(isLocalExchange && isLocalExchange(digits.substr(0, 6)))) {
                // With no question to ask the dial is cancelled, just as if the user had chosen
                // abort.
                const std::string chosen = askFormat ? askFormat(digits) : "abort";
                if (chosen == "abort") {
                    plan.cancelled = true;
                    return plan;
                }
                // The chosen caption, such as "+1 " and the masked number, is taken whole; the
                // DigitsOnly below keeps its digits, so its 1 is dialed.
                plan.number = chosen;
            }
        }
    }
    // Only digits go to the modem: nothing typed into a number or the
    // prefix can end the command or add one of its own.
    plan.dialString = LIB::DigitsOnly(local.prefix + longDistance + plan.number);
    return plan;
}

namespace {

// Seven digits as a local number is written; other lengths as they are.
std::string LocalNumberText(const std::string& digits) {
    if (digits.size() != 7) return digits;
    return digits.substr(0, 3) + "-" + digits.substr(3);
}

}  // namespace

DialFormatCaptions CaptionsFor(const LocalDialing& local, const std::string& digits) {
    DialFormatCaptions captions;
    const std::string masked = LIB::MaskTel(digits, "");
    captions.longDistance = "+1 " + masked;
    captions.tenDigits = masked;
    // The matching area code's length is cut off, clamped to the digits' length; with no match
    // nothing is cut. With area code 555, 5551234567 gives "123-4567".
    captions.local = LocalNumberText(digits.substr(std::min(digits.size(), MatchingAreaCode(local, digits).size())));
    const std::string areaCode = digits.substr(0, 3);
    // min keeps substr in range when there are fewer than three digits.
    const std::string exchange = digits.substr(std::min<std::size_t>(3, digits.size()), 3);
    captions.exchangeRule = "Always dial " + areaCode + "-" + exchange + "-xxxx as 10 digits";
    captions.areaCodeRule = "Always dial area code " + areaCode + " as 10 digits";
    return captions;
}

}  // namespace dialing
