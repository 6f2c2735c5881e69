#include "engine/store/KeyValueStore.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <memory>
#include <optional>
#include <string_view>
#include <system_error>

#include "engine/base/FileAccess.h"
#include "engine/base/FloatText.h"
#include "engine/base/Fnv1a.h"
#include "engine/base/Log.h"
#include "engine/store/DataFolderLock.h"

namespace engine {

// File layout, one record per line, every line ending in '\n':
//   tessaro-store 1
//   <b|i|f> <value> <key>        key percent-encoded, so it holds no space or newline
//   end <records> <checksum>     FNV-1a 64 of every byte before this line, 16 hex digits
// Anything else, including a missing end line, makes the file unreadable.
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kHeader = "tessaro-store 1\n";
constexpr const char* kFileName = "UserDefault.store";
constexpr int kMaxQuarantineSlots = 100000;

// The writers below append to a string and never make one of their own, so a flush that finds
// its buffer large enough allocates nothing.
template <class T>
std::to_chars_result writeNumber(char* first, char* last, T value) {
    return std::to_chars(first, last, value);
}
std::to_chars_result writeNumber(char* first, char* last, float value) { return writeFloat(first, last, value); }

template <class T>
void appendNumber(std::string& out, T value) {
    char buf[32];
    auto [end, ec] = writeNumber(buf, buf + sizeof buf, value);
    if (ec == std::errc())
        out.append(buf, end);
    else
        out += '0';
}

// The longest text appendNumber writes for an int or a float (shortest round trip).
constexpr size_t kMaxNumberSize = 16;
// "end " <records> " " <checksum> "\n"
constexpr size_t kMaxTrailerSize = 4 + 20 + 1 + 16 + 1;

void appendTrailer(std::string& out, size_t records, uint64_t checksum) {
    static constexpr char kDigits[] = "0123456789abcdef";
    out += "end ";
    appendNumber(out, records);
    out += ' ';
    for (int shift = 60; shift >= 0; shift -= 4) out += kDigits[(checksum >> shift) & 15];
    out += '\n';
}

bool needsEscape(unsigned char c) { return c <= 0x20 || c == 0x7F || c == '%'; }

void appendEncodedKey(std::string& out, std::string_view key) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (unsigned char c : key) {
        if (needsEscape(c)) {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += char(c);
        }
    }
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<std::string> decodeKey(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned char c = text[i];
        if (c != '%') {
            if (needsEscape(c)) return std::nullopt;
            out += char(c);
            continue;
        }
        if (i + 2 >= text.size()) return std::nullopt;
        int hi = hexDigit(text[i + 1]), lo = hexDigit(text[i + 2]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out += char(hi * 16 + lo);
        i += 2;
    }
    return out;
}

std::from_chars_result readNumber(const char* first, const char* last, int& value) {
    return std::from_chars(first, last, value);
}
std::from_chars_result readNumber(const char* first, const char* last, float& value) {
    return readFloat(first, last, value);
}

template <class T>
std::optional<T> parseNumber(std::string_view text) {
    T value{};
    auto [end, ec] = readNumber(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// One "<type> <value> <key>" line (without its newline) into `values`.
template <class Map, class Value>
bool parseRecord(std::string_view line, Map& values) {
    if (line.size() < 4 || line[1] != ' ') return false;
    size_t keyStart = line.find(' ', 2);
    if (keyStart == std::string_view::npos) return false;
    std::string_view value = line.substr(2, keyStart - 2);
    std::optional<std::string> key = decodeKey(line.substr(keyStart + 1));
    if (!key || values.count(*key)) return false;
    std::optional<Value> parsed;
    switch (line[0]) {
    case 'b':
        if (value == "0" || value == "1") parsed = Value(value == "1");
        break;
    case 'i':
        if (auto v = parseNumber<int>(value)) parsed = Value(*v);
        break;
    case 'f':
        if (auto v = parseNumber<float>(value)) parsed = Value(*v);
        break;
    default:
        break;
    }
    if (!parsed) return false;
    values.emplace(std::move(*key), *parsed);
    return true;
}

template <class Map, class Value>
std::optional<Map> parseStore(std::string_view text) {
    if (text.substr(0, kHeader.size()) != kHeader || text.empty() || text.back() != '\n')
        return std::nullopt;
    size_t endLine = text.rfind('\n', text.size() - 2);
    if (endLine == std::string_view::npos || endLine + 1 < kHeader.size()) return std::nullopt;
    std::string_view body = text.substr(0, endLine + 1);
    std::string_view trailer = text.substr(endLine + 1);

    Map values;
    size_t records = 0;
    for (size_t pos = kHeader.size(); pos < body.size(); ++records) {
        size_t nl = body.find('\n', pos);
        if (!parseRecord<Map, Value>(body.substr(pos, nl - pos), values)) return std::nullopt;
        pos = nl + 1;
    }
    std::string expected;
    appendTrailer(expected, records, Fnv1a::hash(body));
    if (trailer != expected) return std::nullopt;
    return values;
}

bool writeAll(int fd, std::string_view data) {
    while (!data.empty()) {
        ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data.remove_prefix(size_t(n));
    }
    return true;
}

// Makes a rename inside `dir` durable.
void syncDirectory(const std::string& dir) {
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

bool pathExists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

bool isDirectory(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// What reading the store file gave: its text, a file that is not a store (damaged: set aside),
// or a file that is there but cannot be read (kept as it is).
struct FileRead {
    enum Kind { Text, Damaged, CannotRead } kind = Damaged;
    std::string text;
    std::string error;
};

FileRead readFile(const std::string& path) {
    FileRead out;
    // A pipe in its place opens without blocking the start; it is refused below.
    const int fd = FileAccess::openForReading(path.c_str());
    if (fd < 0) {
        out.kind = FileRead::CannotRead;
        out.error = std::strerror(errno);
        return out;
    }
    struct stat st;
    const bool stated = ::fstat(fd, &st) == 0;
    // A folder in the way, or a runaway file, is no store: it is set aside like a damaged one.
    if (stated && (!S_ISREG(st.st_mode) || static_cast<uint64_t>(st.st_size) > KeyValueStore::kMaxFileSize)) {
        ::close(fd);
        return out;
    }
    if (stated) out.text.reserve(static_cast<size_t>(st.st_size));
    char buf[65536];
    for (;;) {
        const ssize_t n = FileAccess::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            out.kind = FileRead::CannotRead;
            out.error = std::strerror(errno);
            break;
        }
        if (n == 0) {
            out.kind = FileRead::Text;
            break;
        }
        out.text.append(buf, static_cast<size_t>(n));
        if (out.text.size() > KeyValueStore::kMaxFileSize) break;  // grew while being read
    }
    ::close(fd);
    return out;
}

bool isTemporaryName(const std::string& name) { return name.rfind(std::string(kFileName) + ".tmp", 0) == 0; }

struct SharedStore {
    std::string directory;
    std::unique_ptr<KeyValueStore> store;
    bool stale = false;
};

// Never destroyed: the game keeps a reference to the shared store in its own long-lived
// data, which may still use it while statics are torn down.
SharedStore& sharedStore() {
    static SharedStore* s = new SharedStore;
    return *s;
}

} // namespace

KeyValueStore::KeyValueStore(std::string directory) { open(std::move(directory)); }

KeyValueStore::~KeyValueStore() = default;

void KeyValueStore::open(std::string directory) {
    m_directory = std::move(directory);
    m_path = m_directory.empty() ? std::string(kFileName) : (fs::path(m_directory) / kFileName).string();
    m_quarantined.clear();
    m_pendingQuarantine = false;
    m_values.clear();
    m_problem = SaveProblem::None;
    m_problemReason.clear();
    m_lock.reset();
    takeLock();
    load();
}

void KeyValueStore::takeLock() {
    if (!m_directory.empty()) {
        std::error_code ec;
        fs::create_directories(m_directory, ec);
    }
    m_lock = std::make_unique<DataFolderLock>(m_directory);
    switch (m_lock->state()) {
    case DataFolderLock::State::Held:
        if (m_problem == SaveProblem::Unlocked) {
            Log::warning("the data folder is locked now: progress is saved in \"" + m_path + "\"");
            setProblem(SaveProblem::None, "");
        }
        removeStaleTemporaries();
        break;
    case DataFolderLock::State::HeldElsewhere:
        setProblem(SaveProblem::SecondCopy, m_lock->reason() + ": this copy plays without saving progress");
        break;
    case DataFolderLock::State::Unavailable:
        // Another copy may be writing unseen: saving now could undo its progress.
        setProblem(SaveProblem::Unlocked, m_lock->reason() + ": this copy plays without saving progress");
        break;
    case DataFolderLock::State::NoFolder: break;  // nothing can be written there: a flush says so
    }
}

void KeyValueStore::setProblem(SaveProblem problem, std::string reason) {
    const bool news = problem != SaveProblem::None && m_problem != problem;
    m_problem = problem;
    m_problemReason = std::move(reason);
    if (news) Log::warning(m_problemReason);
}

// Left by a copy that was killed while saving; only the owner of the folder may remove them.
void KeyValueStore::removeStaleTemporaries() const {
    std::error_code ec;
    const fs::path dir = m_directory.empty() ? fs::path(".") : fs::path(m_directory);
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (!isTemporaryName(it->path().filename().string())) continue;
        std::error_code ignored;
        fs::remove(it->path(), ignored);
    }
}

// Unique for every flush of every process, so two writers never share a temporary file.
const std::string& KeyValueStore::temporaryPath() {
    static std::atomic<unsigned long> counter{0};
    // Room for the longest pid and count, so a count that gains a digit does not reallocate.
    m_temporary.reserve(m_path.size() + 5 + 20 + 1 + 20);
    m_temporary.assign(m_path);
    m_temporary += ".tmp-";
    appendNumber(m_temporary, static_cast<long>(::getpid()));
    m_temporary += '-';
    appendNumber(m_temporary, ++counter);
    return m_temporary;
}

void KeyValueStore::load() {
    if (!pathExists(m_path)) return;  // first run
    FileRead file = readFile(m_path);
    if (file.kind == FileRead::CannotRead) {
        setProblem(SaveProblem::Unreadable, "store file \"" + m_path + "\" cannot be read (" + file.error +
                                                "): it is kept as it is and progress is not saved");
        return;
    }
    if (file.kind == FileRead::Text && loadFromText(file.text)) return;
    if (m_problem == SaveProblem::SecondCopy) {
        // The folder's owner may be replacing it right now; it is not ours to move.
        Log::warning("store file \"" + m_path + "\" unreadable while another copy owns it: starting empty");
        return;
    }
    m_pendingQuarantine = true;
    if (m_problem == SaveProblem::Unlocked) {
        // Perhaps another copy is replacing it: it is set aside only once this copy holds the folder.
        Log::warning("store file \"" + m_path + "\" unreadable: starting empty; it is kept until the folder can be locked");
        return;
    }
    if (quarantine())
        Log::warning("store file \"" + m_path + "\" unreadable: kept aside as \"" + m_quarantined +
                     "\", starting empty");
    else
        Log::warning("store file \"" + m_path + "\" unreadable and cannot be moved aside: it is not written over");
}

// Moves the unreadable file to the first free "<file>.corrupt-<n>". A hard link refuses an
// existing name, so nothing already set aside is ever overwritten.
bool KeyValueStore::quarantine() {
    for (int n = 1; n <= kMaxQuarantineSlots; ++n) {
        std::string target = m_path + ".corrupt-" + std::to_string(n);
        if (::link(m_path.c_str(), target.c_str()) == 0) {
            if (::unlink(m_path.c_str()) != 0) return false;
        } else if (errno == EEXIST) {
            continue;
        } else if (pathExists(target) || ::rename(m_path.c_str(), target.c_str()) != 0) {
            // No hard links here (or a directory in the way): rename to a name seen free.
            if (pathExists(target)) continue;
            return false;
        }
        m_quarantined = target;
        m_pendingQuarantine = false;
        syncDirectory(m_directory);
        return true;
    }
    return false;
}

KeyValueStore& KeyValueStore::shared() {
    SharedStore& s = sharedStore();
    std::string dir = s.directory.empty() ? defaultDirectory() : s.directory;
    if (!s.store)
        s.store = std::make_unique<KeyValueStore>(dir);
    else if (s.stale)
        s.store->open(dir);  // same object, so references taken earlier stay valid
    s.stale = false;
    return *s.store;
}

void KeyValueStore::setSharedDirectory(const std::string& directory) {
    SharedStore& s = sharedStore();
    s.directory = directory;
    if (s.store && s.store->m_directory != directory) s.stale = true;
}

void KeyValueStore::resetShared() { sharedStore().stale = true; }

std::string KeyValueStore::defaultDirectory() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/tessaro";
    const char* home = std::getenv("HOME");
    if (home && home[0]) return std::string(home) + "/.local/share/tessaro";
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && pw->pw_dir[0])
        return std::string(pw->pw_dir) + "/.local/share/tessaro";
    return "tessaro";
}

bool KeyValueStore::getBoolForKey(std::string_view key, bool defaultValue) const {
    auto it = m_values.find(key);
    const bool* v = it == m_values.end() ? nullptr : std::get_if<bool>(&it->second);
    return v ? *v : defaultValue;
}

int KeyValueStore::getIntegerForKey(std::string_view key, int defaultValue) const {
    auto it = m_values.find(key);
    const int* v = it == m_values.end() ? nullptr : std::get_if<int>(&it->second);
    return v ? *v : defaultValue;
}

float KeyValueStore::getFloatForKey(std::string_view key, float defaultValue) const {
    auto it = m_values.find(key);
    const float* v = it == m_values.end() ? nullptr : std::get_if<float>(&it->second);
    return v ? *v : defaultValue;
}

// A key already there keeps its entry, and with it the memory of its name.
void KeyValueStore::setValue(std::string_view key, Value value) {
    if (auto it = m_values.find(key); it != m_values.end())
        it->second = value;
    else
        m_values.emplace(std::string(key), value);
}

void KeyValueStore::setBoolForKey(std::string_view key, bool value) { setValue(key, value); }
void KeyValueStore::setIntegerForKey(std::string_view key, int value) { setValue(key, value); }
void KeyValueStore::setFloatForKey(std::string_view key, float value) { setValue(key, value); }

bool KeyValueStore::loadFromText(const std::string& text) {
    auto values = parseStore<Values, Value>(text);
    if (!values) return false;
    m_values = std::move(*values);
    return true;
}

bool KeyValueStore::hasKey(std::string_view key) const { return m_values.find(key) != m_values.end(); }

std::string KeyValueStore::toText() const {
    std::string text;
    writeText(text);
    return text;
}

// Replaces `out` with the file's text. It is first made large enough for any values of the
// current keys, so only a new key can make a later text outgrow it.
void KeyValueStore::writeText(std::string& out) const {
    size_t longest = kHeader.size() + kMaxTrailerSize;
    for (const auto& entry : m_values) longest += 2 + kMaxNumberSize + 1 + 3 * entry.first.size() + 1;
    out.reserve(longest);
    out.assign(kHeader);
    for (const auto& [key, value] : m_values) {
        if (const bool* b = std::get_if<bool>(&value)) {
            out += *b ? "b 1 " : "b 0 ";
        } else if (const int* i = std::get_if<int>(&value)) {
            out += "i ";
            appendNumber(out, *i);
            out += ' ';
        } else {
            out += "f ";
            appendNumber(out, std::get<float>(value));
            out += ' ';
        }
        appendEncodedKey(out, key);
        out += '\n';
    }
    appendTrailer(out, m_values.size(), Fnv1a::hash(out));
}

// A second copy, or a file kept because it could not be read, is never written over.
bool KeyValueStore::refuseFlush() {
    return m_problem == SaveProblem::SecondCopy || m_problem == SaveProblem::Unlocked ||
           m_problem == SaveProblem::Unreadable;
}

bool KeyValueStore::flush() {
    // A folder that could not be locked before (missing, say) may be lockable now.
    if (m_lock->state() == DataFolderLock::State::NoFolder || m_lock->state() == DataFolderLock::State::Unavailable)
        takeLock();
    if (refuseFlush()) return false;
    const auto fail = [this](const std::string& what) {
        setProblem(SaveProblem::WriteFailed, "progress is not being saved: " + what + ": " + std::strerror(errno));
        return false;
    };
    // Only the folder's owner writes, so no copy can undo another's save.
    if (m_lock->state() != DataFolderLock::State::Held) {
        errno = m_lock->error();
        return fail("cannot write in \"" + (m_directory.empty() ? std::string(".") : m_directory) + "\"");
    }
    // An unreadable file that could not be set aside yet must not be replaced by this one.
    if (m_pendingQuarantine && pathExists(m_path) && !quarantine()) return fail("the unreadable store cannot be set aside");
    m_pendingQuarantine = false;
    if (!m_directory.empty() && !isDirectory(m_directory)) {
        std::error_code ec;
        fs::create_directories(m_directory, ec);
    }
    const std::string& tmp = temporaryPath();
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return fail("cannot write in \"" + (m_directory.empty() ? std::string(".") : m_directory) + "\"");
    int error = 0;
    errno = 0;
    writeText(m_text);
    if (!writeAll(fd, m_text))
        error = errno ? errno : ENOSPC;  // a write that takes nothing: the disk is full
    else if (::fsync(fd) != 0)
        error = errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error == 0 && ::rename(tmp.c_str(), m_path.c_str()) != 0) error = errno;
    if (error != 0) {
        ::unlink(tmp.c_str());
        errno = error;
        return fail("cannot write \"" + m_path + "\"");
    }
    syncDirectory(m_directory);
    if (m_problem == SaveProblem::WriteFailed) {
        Log::warning("progress is being saved again in \"" + m_path + "\"");
        setProblem(SaveProblem::None, "");
    }
    return true;
}

} // namespace engine
