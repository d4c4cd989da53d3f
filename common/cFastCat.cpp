#include "common/cFastCat.h"

#include <algorithm>

namespace {
const char* const kSource = "cFastCat";
constexpr std::size_t kSlotsAtCreation = 131;
constexpr std::size_t kFirstPageChars = 2048;
}  // namespace

cFastCat::cFastCat() : pages_(kSlotsAtCreation) { pages_[0].assign(kFirstPageChars, ' '); }

std::size_t cFastCat::PageChars() const {
    // Two bytes a character; an odd size loses its last byte, and a page
    // holds at least one character so a tiny size still makes progress.
    return std::max<std::size_t>(1, static_cast<std::size_t>(pageSize_) / 2);
}

void cFastCat::AllocatePage(std::size_t index) { pages_[index].assign(PageChars(), ' '); }

std::int32_t cFastCat::StringLength() const {
    if (pageSize_ <= 0) return static_cast<std::int32_t>(charsUsed_);
    return static_cast<std::int32_t>(currentPage_ * PageChars() + charsUsed_);
}

std::int32_t cFastCat::StringLengthB() const { return StringLength() * 2; }

std::int32_t cFastCat::TotalBufferSize() const {
    return static_cast<std::int32_t>(pagesAllocated_) * pageSize_;
}

std::string cFastCat::Value() const {
    std::string out;
    const std::size_t size = static_cast<std::size_t>(StringLength());
    if (size == 0) return out;
    out.reserve(size);
    for (std::size_t p = 0; p <= currentPage_ && out.size() < size; ++p)
        out.append(pages_[p], 0, std::min(pages_[p].size(), size - out.size()));
    return out;
}

void cFastCat::PageCount(std::int32_t count) {
    if (count <= 0) throw RuntimeError(7776, kSource, "Buffer must contain at least one page");
    pageCount_ = count;
    pages_.resize(static_cast<std::size_t>(count));
    // Pages that fell off the table are gone; the text held must not point
    // past the table.
    pagesAllocated_ = std::min(pagesAllocated_, pages_.size());
    if (currentPage_ >= pages_.size()) {
        currentPage_ = pages_.size() - 1;
        charsUsed_ = pages_[currentPage_].size();
    }
}

void cFastCat::PageSize(std::int32_t bytes) {
    if (bytes <= 0)
        throw RuntimeError(7777, kSource, "Buffer page size must be larger than zero characters");
    pageSize_ = bytes;
    if (pages_.empty()) pages_.resize(1);
    AllocatePage(currentPage_);
    pagesAllocated_ = 1;
    // The fresh page is the only one; the text starts over on it.
    if (currentPage_ != 0) {
        pages_[0].swap(pages_[currentPage_]);
        pages_[currentPage_].clear();
        currentPage_ = 0;
    }
    charsUsed_ = 0;
}

void cFastCat::Append(const std::string& piece) {
    if (pageSize_ <= 0)
        throw RuntimeError(7777, kSource, "Buffer page size must be larger than zero characters");
    const std::size_t pageChars = PageChars();
    if (pages_[currentPage_].size() != pageChars) AllocatePage(currentPage_);  // after Reset

    // Check the room first, so a piece that cannot be held changes nothing.
    const std::size_t room = pageChars - charsUsed_;
    const std::size_t spill = piece.size() > room ? piece.size() - room : 0;
    const std::size_t extraPages = (spill + pageChars - 1) / pageChars;
    if (currentPage_ + extraPages >= pages_.size()) throw RuntimeError::SubscriptOutOfRange(kSource);

    std::size_t done = 0;
    for (;;) {
        const std::size_t take = std::min(piece.size() - done, pageChars - charsUsed_);
        pages_[currentPage_].replace(charsUsed_, take, piece, done, take);
        charsUsed_ += take;
        done += take;
        if (done == piece.size()) break;
        ++currentPage_;
        if (currentPage_ >= pagesAllocated_ || pages_[currentPage_].size() != pageChars) {
            AllocatePage(currentPage_);
            pagesAllocated_ = std::max(pagesAllocated_, currentPage_ + 1);
        }
        charsUsed_ = 0;
    }
}

void cFastCat::Reset() {
    pages_.assign(1, std::string());
    pagesAllocated_ = 1;
    currentPage_ = 0;
    charsUsed_ = 0;
}

void cFastCat::ClearBuffer() {
    currentPage_ = 0;
    charsUsed_ = 0;
}
