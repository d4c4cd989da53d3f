// demo-phonebook PATH Field=Value...: adds one contact to the phonebook at
// PATH (made when missing), e.g. First=Petra Last=Lindqvo Phone1=5551234567.
#include "tools/demo/DemoPhonebook.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: demo-phonebook PATH Field=Value...\n");
        return 2;
    }
    demo::Fields fields;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        const auto eq = arg.find('=');
        if (eq == std::string::npos || eq == 0) {
            std::fprintf(stderr, "not Field=Value: %s\n", argv[i]);
            return 2;
        }
        fields.emplace_back(arg.substr(0, eq), arg.substr(eq + 1));
    }
    std::string error;
    if (demo::AddContact(argv[1], fields, error)) return 0;
    std::fprintf(stderr, "demo-phonebook: %s\n", error.c_str());
    return 1;
}
