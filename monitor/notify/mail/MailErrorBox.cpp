#include "monitor/notify/mail/MailErrorBox.h"

#include "monitor/core/logs/ShortErrorBox.h"

namespace mail {

platform::Answer ShortErrorBox(int number, const std::string& description, const std::string& where, int line) {
    return modMain::ShortErrorBox(number, description, where, line);
}

}  // namespace mail
