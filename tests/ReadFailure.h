#pragma once
// Makes every open, or every read, of a file by the engine's readers fail with `error` for as
// long as it lives: what a file without read rights does to anyone but the superuser (and the
// tests run as the superuser on CI), or what a failing disk does.
#include <atomic>
#include <cerrno>

#include "engine/base/FileAccess.h"

class ReadFailure {
public:
    enum class Stage { Open, Read };

    ReadFailure(Stage stage, int error) {
        s_error = error;
        if (stage == Stage::Open)
            engine::FileAccess::setOpen(failOpen);
        else
            engine::FileAccess::setRead(failRead);
    }
    ~ReadFailure() {
        engine::FileAccess::setOpen(nullptr);
        engine::FileAccess::setRead(nullptr);
    }
    ReadFailure(const ReadFailure&) = delete;
    ReadFailure& operator=(const ReadFailure&) = delete;

private:
    static int failOpen(const char*) {
        errno = s_error;
        return -1;
    }
    static ssize_t failRead(int, void*, size_t) {
        errno = s_error;
        return -1;
    }
    static inline std::atomic<int> s_error{0};
};
