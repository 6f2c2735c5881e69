#pragma once
#include <cstddef>
#include <utility>

namespace engine {

// Intrusive reference count. Objects start with a count of 0; the first RefPtr takes it to 1.
class Ref {
public:
    Ref() = default;
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref() = default;

    // Every reference-counted object comes from the small-object pool.
    static void* operator new(std::size_t size);
    static void operator delete(void* block, std::size_t size) noexcept;

    void retain() { ++m_refCount; }
    void release() {
        if (--m_refCount == 0) lastReleased();
    }
    int referenceCount() const { return m_refCount; }

    // Number of Ref objects alive in the process (for leak and soak checks).
    static long liveCount();

protected:
    // The last reference has gone. A kind that keeps its objects for reuse (a pool) takes the
    // object back here instead.
    virtual void lastReleased() { delete this; }

    struct Counter {
        Counter();
        ~Counter();
    };

private:
    int m_refCount = 0;
    Counter m_counter;
};

template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    RefPtr(T* p) : m_p(p) { if (m_p) m_p->retain(); }
    RefPtr(const RefPtr& o) : m_p(o.m_p) { if (m_p) m_p->retain(); }
    RefPtr(RefPtr&& o) noexcept : m_p(o.m_p) { o.m_p = nullptr; }
    template <class U>
    RefPtr(const RefPtr<U>& o) : m_p(o.get()) { if (m_p) m_p->retain(); }
    ~RefPtr() { if (m_p) m_p->release(); }

    RefPtr& operator=(RefPtr o) noexcept { std::swap(m_p, o.m_p); return *this; }

    T* get() const { return m_p; }
    T* operator->() const { return m_p; }
    T& operator*() const { return *m_p; }
    explicit operator bool() const { return m_p != nullptr; }
    void reset() { RefPtr().swap(*this); }
    void swap(RefPtr& o) noexcept { std::swap(m_p, o.m_p); }

    friend bool operator==(const RefPtr& a, const RefPtr& b) { return a.m_p == b.m_p; }
    friend bool operator==(const RefPtr& a, const T* b) { return a.m_p == b; }

private:
    T* m_p = nullptr;
};

template <class T, class... Args>
RefPtr<T> makeRef(Args&&... args) {
    return RefPtr<T>(new T(std::forward<Args>(args)...));
}

} // namespace engine
