// The index's side of the card files: which of them changed, their numbers
// read in parallel (the reading of a big folder is the cost of the files'
// opening, which several threads share), and the one card a lookup found.
#include "monitor/phonebook/contacts/ContactsIndex.h"

#include "platform/RegularFile.h"

#include <algorithm>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace contacts {
namespace {

// Below this many files a folder is read on the calling thread alone.
constexpr std::size_t kParallelFrom = 256;
constexpr unsigned kMaxReaders = 4;
// A reader takes this many files at a time.
constexpr std::size_t kBatch = 64;
constexpr std::int64_t kRacyNs = 2'000'000'000;

std::int64_t Ns(const timespec& t) { return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec; }

std::int64_t NowNs() {
    timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return Ns(now);
}

std::uint64_t DigitsHash(std::string_view digits) { return std::hash<std::string_view>{}(digits) & ~0xFFFFull; }

std::uint64_t FieldBit(PhoneField field) { return 1ull << static_cast<unsigned>(field); }

// The file's bytes from fd into bytes; false when it cannot be read or
// holds more than limit.
bool ReadUpTo(int fd, std::uint64_t size, std::uint64_t limit, std::string& bytes) {
    bytes.clear();
    // One read takes a file that did not grow since it was looked at.
    std::string::size_type want = static_cast<std::string::size_type>(std::min(size, limit) + 1);
    for (;;) {
        const std::size_t had = bytes.size();
        bytes.resize(had + want);
        const ssize_t got = ::read(fd, bytes.data() + had, want);
        if (got < 0) return false;
        bytes.resize(had + static_cast<std::size_t>(got));
        if (bytes.size() > limit) return false;
        // A short read of a regular file is its end.
        if (static_cast<std::size_t>(got) < want) return true;
        want = 65536;
    }
}

// The card that begins at begin in the file, as the file holds it now;
// onlyCard when the file held no other when it was read.
std::optional<Contact> ReadCardAt(const std::string& path, std::size_t begin, bool onlyCard) {
    const int fd = platform::OpenRegularFile(path);
    if (fd < 0) return std::nullopt;
    std::string text;
    std::optional<Contact> contact;
    // A file of one card is read whole at once. In a file of several, each
    // read doubles what is held, so a big card costs a few reads of its
    // size, not one for every 64 KB of it.
    struct stat st {};
    std::size_t want = 65536;
    if (onlyCard && ::fstat(fd, &st) == 0 && st.st_size >= 0 &&
        static_cast<std::uint64_t>(st.st_size) < ContactsIndex::kMaxFileBytes)
        want = std::max<std::size_t>(want, static_cast<std::size_t>(st.st_size) + 1);
    for (auto at = static_cast<off_t>(begin);;) {
        const std::size_t had = text.size();
        text.resize(had + want);
        const ssize_t got = ::pread(fd, text.data() + had, want, at);
        if (got < 0) break;
        text.resize(had + static_cast<std::size_t>(got));
        at += got;
        // A short read is the end of the file.
        const bool end = static_cast<std::size_t>(got) < want;
        want = text.size();
        const std::vector<VCard> cards = ParseVCards(text, kMaxNumbers);
        // Complete once its END line is in, or at the end of the file.
        if (!cards.empty() && (end || cards.front().end < text.size())) {
            contact = ContactOf(cards.front());
            break;
        }
        if (end || text.size() > ContactsIndex::kMaxFileBytes) break;
    }
    ::close(fd);
    return contact;
}

bool Holds(const Contact& contact, std::string_view digits, PhoneField field) {
    return std::any_of(contact.numbers.begin(), contact.numbers.end(), [&](const ContactNumber& n) {
        return MatchDigits(n.digits) == digits && std::find(n.fields.begin(), n.fields.end(), field) != n.fields.end();
    });
}

}  // namespace

std::optional<FileStamp> StampOf(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    FileStamp s;
    s.device = static_cast<std::uint64_t>(st.st_dev);
    s.inode = static_cast<std::uint64_t>(st.st_ino);
    s.size = static_cast<std::uint64_t>(st.st_size);
    s.mtimeNs = Ns(st.st_mtim);
    s.ctimeNs = Ns(st.st_ctim);
    s.racy = NowNs() - s.mtimeNs < kRacyNs;
    return s;
}

ContactsIndex::FileMark ContactsIndex::MarkOf(const struct stat& st) {
    FileMark mark;
    // A file changed a moment ago may change again within its time stamp's
    // tick: not trusted, it is read again at the next look.
    if (NowNs() - Ns(st.st_mtim) < kRacyNs) return mark;
    mark.inode = static_cast<std::uint64_t>(st.st_ino);
    mark.size = static_cast<std::uint64_t>(st.st_size);
    mark.mtimeNs = Ns(st.st_mtim);
    mark.ctimeNs = Ns(st.st_ctim);
    return mark;
}

void ContactsIndex::ReadNumbers(const std::string& bytes, FileRead& read, Reads& reads) {
    const std::vector<CardTelephones> cards = ScanTelephones(bytes, kMaxNumbers);
    read.cards = static_cast<std::uint32_t>(cards.size());
    read.beginsAt = static_cast<std::uint32_t>(reads.begins.size());
    if (cards.size() > 1)
        for (const CardTelephones& card : cards) reads.begins.push_back(static_cast<std::uint32_t>(card.begin));
    for (std::uint32_t card = 0; card < cards.size(); ++card) {
        std::vector<const VCardProperty*> tels;
        for (const VCardProperty& tel : cards[card].tels) tels.push_back(&tel);
        // One key per number and card: the fields of equal numbers joined
        // (among the few numbers a card gives).
        const std::size_t first = reads.numbers.size();
        for (const ContactNumber& number : TelephoneNumbers(tels)) {
            if (number.digits.empty()) continue;
            std::uint64_t fields = 0;
            for (const PhoneField field : number.fields) fields |= FieldBit(field);
            const std::uint64_t hash = DigitsHash(MatchDigits(number.digits));
            const auto same = std::find_if(reads.numbers.begin() + static_cast<std::ptrdiff_t>(first),
                                           reads.numbers.end(),
                                           [&](const NumberKey& n) { return (n.key & ~0xFFFFull) == hash; });
            if (same != reads.numbers.end()) same->key |= fields;
            else reads.numbers.push_back({hash | fields, read.file, card});
        }
    }
}

void ContactsIndex::ReadIfChanged(int folderFd, const char* name, std::uint32_t file, const IndexedFile& known,
                                  std::string& buffer, Counts& counts, Reads& reads) {
    ++counts.looks;
    FileRead read;
    read.file = file;
    const bool readBefore = known.mark.Known() || known.cards != 0;
    struct stat st {};
    // A known file is read again only when it looks changed.
    if (!known.listedOnly) {
        const bool there = ::fstatat(folderFd, name, &st, 0) == 0 && S_ISREG(st.st_mode);
        if (!there) {
            if (readBefore) reads.files.push_back(read);
            return;
        }
        const FileMark now = MarkOf(st);
        if (now.Known() && now == known.mark) return;
    }
    // Gone, or something else than a file has its name (a FIFO would hold
    // a plain open until a writer came): no card.
    const int fd = platform::OpenRegularFileAt(folderFd, name, st, known.listedOnly);
    if (fd < 0) {
        if (readBefore || known.listedOnly) reads.files.push_back(read);
        return;
    }
    read.mark = MarkOf(st);
    const bool whole = static_cast<std::uint64_t>(st.st_size) <= kMaxFileBytes &&
                       ReadUpTo(fd, static_cast<std::uint64_t>(st.st_size), kMaxFileBytes, buffer);
    ::close(fd);
    if (whole) {
        ++counts.parses;
        ReadNumbers(buffer, read, reads);
    }
    reads.files.push_back(read);
}

void ContactsIndex::LookOver(Folder& folder, std::vector<std::uint32_t> which, bool reading) {
    if (which.empty() && !folder.files.empty()) {
        which.resize(folder.files.size());
        for (std::uint32_t i = 0; i < which.size(); ++i) which[i] = i;
    }
    if (which.empty()) return;
    reading_ = reading;
    const unsigned readers =
        which.size() < kParallelFrom ? 1u : std::clamp(std::thread::hardware_concurrency(), 1u, kMaxReaders);
    const int folderFd = ::open(folder.path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    std::vector<Reads> reads(readers);
    std::vector<Counts> counts(readers);
    std::atomic<std::size_t> next{0};
    const auto work = [&](unsigned reader) {
        char path[512];
        std::string buffer;
        for (;;) {
            const std::size_t from = next.fetch_add(kBatch);
            // An index going away reads no more.
            if (from >= which.size() || stopping_) return;
            const std::size_t to = std::min(from + kBatch, which.size());
            for (std::size_t i = from; i < to && !stopping_; ++i) {
                const std::string_view name = folder.Name(which[i]);
                if (name.size() >= sizeof path) continue;
                name.copy(path, name.size());
                path[name.size()] = '\0';
                ReadIfChanged(folderFd, path, which[i], folder.files[which[i]], buffer, counts[reader], reads[reader]);
            }
            if (reading) done_ += to - from;
        }
    };
    std::vector<std::thread> helpers;
    for (unsigned reader = 1; reader < readers; ++reader) helpers.emplace_back(work, reader);
    work(0);
    for (std::thread& helper : helpers) helper.join();
    if (folderFd >= 0) ::close(folderFd);
    reading_ = false;
    for (const Counts& c : counts) {
        fileLooks_ += c.looks;
        parses_ += c.parses;
    }
    Apply(folder, reads);
}

void ContactsIndex::Apply(Folder& folder, const std::vector<Reads>& reads) {
    const std::lock_guard data(data_);
    std::vector<bool> reread(folder.files.size(), false);
    bool any = false;
    for (const Reads& from : reads) {
        for (const FileRead& read : from.files) {
            IndexedFile& file = folder.files[read.file];
            reread[read.file] = any = true;
            folder.contacts += read.cards;
            folder.contacts -= file.cards;
            file.mark = read.mark;
            file.cards = read.cards;
            file.listedOnly = false;
            if (read.cards < 2) folder.cardBegins.erase(read.file);
            else folder.cardBegins[read.file].assign(from.begins.begin() + read.beginsAt,
                                                     from.begins.begin() + read.beginsAt + read.cards);
        }
    }
    if (!any) return;
    std::erase_if(folder.numbers, [&](const NumberKey& n) { return reread[n.file]; });
    const auto old = static_cast<std::ptrdiff_t>(folder.numbers.size());
    for (const Reads& from : reads) folder.numbers.insert(folder.numbers.end(), from.numbers.begin(), from.numbers.end());
    const auto order = [](const NumberKey& a, const NumberKey& b) {
        const std::uint64_t ha = a.key >> 16, hb = b.key >> 16;
        if (ha != hb) return ha < hb;
        return a.file != b.file ? a.file < b.file : a.card < b.card;
    };
    std::sort(folder.numbers.begin() + old, folder.numbers.end(), order);
    std::inplace_merge(folder.numbers.begin(), folder.numbers.begin() + old, folder.numbers.end(), order);
    folder.numbers.shrink_to_fit();
}

std::optional<FoundContact> ContactsIndex::FindIn(const Folder& folder, std::string_view digits,
                                                  const std::vector<PhoneField>& fields) const {
    const std::uint64_t hash = DigitsHash(digits) >> 16;
    const auto first = std::lower_bound(folder.numbers.begin(), folder.numbers.end(), hash,
                                        [](const NumberKey& n, std::uint64_t h) { return (n.key >> 16) < h; });
    auto last = first;
    while (last != folder.numbers.end() && (last->key >> 16) == hash) ++last;
    for (const PhoneField field : fields) {
        for (auto n = first; n != last; ++n) {
            if ((n->key & FieldBit(field)) == 0) continue;
            const auto begins = folder.cardBegins.find(n->file);
            const bool onlyCard = begins == folder.cardBegins.end();
            const std::size_t begin = onlyCard || n->card >= begins->second.size() ? 0 : begins->second[n->card];
            ContactRef ref{folder.PathOf(n->file), n->card};
            // The file as it is now: a card changed since it was read is
            // passed over (its change is read at the next look).
            if (auto contact = ReadCardAt(ref.file, begin, onlyCard); contact && Holds(*contact, digits, field))
                return FoundContact{std::move(*contact), std::move(ref)};
        }
    }
    return std::nullopt;
}

}  // namespace contacts
