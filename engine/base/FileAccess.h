#pragma once
#include <sys/types.h>

#include <cstddef>

namespace engine {

// The two system calls through which the engine reads outside files whole (documents, frame
// lists, pictures, the store file). A test puts its own in their place to make reading fail as
// no real file can be made to on demand: rights do not stop the superuser, a disk does not fail
// mid-read at will, a file does not grow as fast as it is read. Any thread may read; a test
// replaces them only while nothing else reads.
class FileAccess {
public:
    using OpenCall = int (*)(const char* path);
    using ReadCall = ssize_t (*)(int fd, void* buffer, size_t size);

    // Opens for reading without blocking, so a pipe in a file's place cannot hang the reader.
    static int openForReading(const char* path);
    static ssize_t read(int fd, void* buffer, size_t size);

    // Null puts the system's call back.
    static void setOpen(OpenCall call);
    static void setRead(ReadCall call);
};

} // namespace engine
