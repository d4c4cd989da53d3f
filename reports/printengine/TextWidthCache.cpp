/*
 * Keeps measured text widths in two open-addressed generations of equal size. Add and Find both
 * store through Put. Put swaps the generations once the newer one holds limit_ texts and clears
 * what becomes the newer one, so neither generation ever holds more than limit_ texts. Find looks
 * in the newer generation first, then the older, and copies an older hit forward so it outlives
 * the next swap.
 */
#include "reports/printengine/TextWidthCache.h"

#include <algorithm>
#include <bit>
#include <functional>

TextWidthCache::TextWidthCache(std::size_t perGeneration) : limit_(std::max<std::size_t>(perGeneration, 1)) {
    // Always more slots than texts: a lookup ends at a free slot.
    const std::size_t slots = std::bit_ceil(2 * limit_);
    newer_.table.resize(slots);
    older_.table.resize(slots);
}

TextWidthCache::Slot& TextWidthCache::Generation::SlotFor(std::size_t hash, const std::string& text) {
    const std::size_t mask = table.size() - 1;
    // Linear probing from the hash's low bits, wrapping at the end. The loop has no other exit,
    // and it always ends because count stays at or below limit_, which is under half the slots.
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
        Slot& slot = table[at];
        // The stored hash is compared first, so most foreign slots are passed without comparing
        // strings.
        if (!slot.used || (slot.hash == hash && slot.text == text)) return slot;
    }
}

void TextWidthCache::Generation::Clear() {
    // Only the flags are reset: each slot keeps its string's buffer for reuse by Put.
    for (Slot& slot : table) slot.used = false;
    count = 0;
}

std::optional<double> TextWidthCache::Find(const std::string& text) {
    const std::size_t hash = std::hash<std::string>()(text);
    if (const Slot& slot = newer_.SlotFor(hash, text); slot.used) return slot.width;
    const Slot& old = older_.SlotFor(hash, text);
    if (!old.used) return std::nullopt;
    // Copied before Put, which may swap the generations and clear the one this slot lives in.
    const double width = old.width;
    Put(hash, text, width);
    return width;
}

void TextWidthCache::Add(const std::string& text, double width) {
    Put(std::hash<std::string>()(text), text, width);
}

void TextWidthCache::Put(std::size_t hash, const std::string& text, double width) {
    if (newer_.count >= limit_) {
        std::swap(newer_, older_);
        newer_.Clear();
    }
    Slot& slot = newer_.SlotFor(hash, text);
    // A text already present keeps the count and only has its width replaced.
    if (!slot.used) ++newer_.count;
    slot.used = true;
    slot.hash = hash;
    slot.width = width;
    slot.text.assign(text);  // keeps the slot's room for the next text
}
