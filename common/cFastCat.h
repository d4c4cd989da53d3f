#pragma once
// A paged string builder: the text lives in fixed-size pages filled in
// place, and the whole text is produced in one piece on request, so
// appending many small pieces (one call-log line at a time) never copies
// what is already held.
//
// Sizes are counted as the system counts them: two bytes per character, so
// a page of 4096 bytes holds 2048 characters and StringLengthB is twice
// StringLength. Users set PageSize (4096) and PageCount (99999) before the
// first Append.
#include "common/RuntimeError.h"

#include <cstdint>
#include <string>
#include <vector>

class cFastCat {
public:
    cFastCat();

    // The text held. Reading changes nothing.
    std::string Value() const;
    // Pages allocated x page size (bytes).
    std::int32_t TotalBufferSize() const;
    // Characters held.
    std::int32_t StringLength() const;
    // Bytes held (two per character).
    std::int32_t StringLengthB() const;

    std::int32_t PageCount() const { return pageCount_; }
    // 0 or less raises RuntimeError 7776 ("cFastCat", "Buffer must contain
    // at least one page") and changes nothing; else resizes the page table
    // keeping the pages in the remaining slots.
    void PageCount(std::int32_t count);

    std::int32_t PageSize() const { return pageSize_; }
    // 0 or less raises RuntimeError 7777 ("cFastCat", "Buffer page size must
    // be larger than zero characters") and changes nothing; else starts over
    // with one fresh blank page of that size.
    void PageSize(std::int32_t bytes);

    // Adds the piece at the end. Raises RuntimeError 9 (subscript out of
    // range) when the pages of the page table cannot hold it; the text held
    // stays as it was. Before a page size is set it raises 7777.
    void Append(const std::string& piece);
    // Releases every page; the page table keeps one empty slot.
    void Reset();
    // Empties the text; the pages stay allocated.
    void ClearBuffer();

private:
    std::size_t PageChars() const;
    void AllocatePage(std::size_t index);

    std::vector<std::string> pages_;  // an empty string is a slot with no page
    std::int32_t pageSize_ = 0;
    std::int32_t pageCount_ = 0;
    std::size_t currentPage_ = 0;
    std::size_t charsUsed_ = 0;       // characters filled in the current page
    std::size_t pagesAllocated_ = 1;
};
