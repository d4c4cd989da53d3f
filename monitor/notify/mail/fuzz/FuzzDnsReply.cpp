// Any bytes as the reply to an MX question: the reader must never read
// outside them, loop, or crash. The first two bytes double as the
// question's identifier so the fuzzer reaches past the header checks.
#include "monitor/notify/mail/DnsMessage.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string reply(reinterpret_cast<const char*>(data), size);
    const std::uint16_t id = size >= 2 ? static_cast<std::uint16_t>(data[0] << 8 | data[1]) : 0;
    if (const auto answer = mail::dns::ParseMxReply(reply, id, "example.com")) {
        for (const auto& record : answer->records)
            if (record.exchanger.size() > 255) __builtin_trap();
    }
    std::size_t at = size > 12 ? 12 : 0;
    std::string name;
    mail::dns::DecodeName(reply, at, name);
    return 0;
}
