#pragma once
// Widths of texts measured in one font. A listing repeats some texts all
// the time (line numbers, names, times, regular callers) while most numbers
// come once, so the widths are kept in two generations: when the newer one
// is full it becomes the older one and the older one is dropped, and a text
// found in the older one is copied into the newer. Texts in use survive any
// number of one-off texts, and memory stays bounded.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

class TextWidthCache {
public:
    explicit TextWidthCache(std::size_t perGeneration);

    std::optional<double> Find(const std::string& text);
    void Add(const std::string& text, double width);

    std::size_t size() const { return newer_.count + older_.count; }

private:
    struct Slot {
        bool used = false;
        std::size_t hash = 0;
        double width = 0;
        std::string text;
    };
    // One generation: open addressing with at least twice as many slots as
    // it takes texts, so a lookup touches a slot or two; texts leave only
    // all at once, so no slot is ever freed on its own.
    struct Generation {
        std::vector<Slot> table;
        std::size_t count = 0;
        // The slot that holds the text, or the free slot where it goes.
        Slot& SlotFor(std::size_t hash, const std::string& text);
        void Clear();
    };

    void Put(std::size_t hash, const std::string& text, double width);

    std::size_t limit_;
    Generation newer_;
    Generation older_;
};
