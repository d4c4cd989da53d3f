#pragma once
// DNS replies built by hand for the reader's tests.
#include <cstdint>
#include <string>
#include <vector>

namespace dnstest {

inline void U16(std::string& m, int v) {
    m.push_back(static_cast<char>((v >> 8) & 0xFF));
    m.push_back(static_cast<char>(v & 0xFF));
}

inline std::string Name(const std::string& dotted) {
    std::string out;
    std::size_t start = 0;
    while (start < dotted.size()) {
        std::size_t dot = dotted.find('.', start);
        if (dot == std::string::npos) dot = dotted.size();
        out.push_back(static_cast<char>(dot - start));
        out += dotted.substr(start, dot - start);
        start = dot + 1;
    }
    return out + '\0';
}

// Header and question of a reply to (id, name, MX, IN).
inline std::string ReplyHead(int id, const std::string& name, int answers, int flags = 0x8180) {
    std::string m;
    U16(m, id);
    U16(m, flags);
    U16(m, 1);
    U16(m, answers);
    U16(m, 0);
    U16(m, 0);
    m += Name(name);
    U16(m, 15);
    U16(m, 1);
    return m;
}

// One MX answer whose owner points at the question name (offset 12).
inline std::string MxAnswer(int preference, const std::string& exchangerBytes, int type = 15) {
    std::string m;
    m += "\xC0\x0C";
    U16(m, type);
    U16(m, 1);
    m += std::string("\0\0\x0E\x10", 4);  // time to live
    U16(m, static_cast<int>(2 + exchangerBytes.size()));
    U16(m, preference);
    m += exchangerBytes;
    return m;
}

}  // namespace dnstest
