/*
 * Sends each open and read through an atomic function pointer that starts at the system call and
 * can be swapped at run time.
 */
#include "engine/base/FileAccess.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>

namespace engine {

namespace {

// ::open is variadic, so it cannot itself be stored as an OpenCall.
int systemOpen(const char* path) { return ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK); }
ssize_t systemRead(int fd, void* buffer, size_t size) { return ::read(fd, buffer, size); }

// Constant-initialised, so a read from a static constructor already finds them.
std::atomic<FileAccess::OpenCall> openCall{systemOpen};
std::atomic<FileAccess::ReadCall> readCall{systemRead};

} // namespace

// Relaxed suffices: the pointer publishes no other data.
int FileAccess::openForReading(const char* path) { return openCall.load(std::memory_order_relaxed)(path); }

ssize_t FileAccess::read(int fd, void* buffer, size_t size) {
    return readCall.load(std::memory_order_relaxed)(fd, buffer, size);
}

// Null is replaced before storing, so openForReading can call without a check.
void FileAccess::setOpen(OpenCall call) { openCall.store(call ? call : systemOpen); }
void FileAccess::setRead(ReadCall call) { readCall.store(call ? call : systemRead); }

} // namespace engine
