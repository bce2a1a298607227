#pragma once
// Intrusive reference counting with a per-frame autorelease pool.
//
// A new Ref starts with a count of 1, owned by whoever called `new`. `autorelease()`
// hands that reference to the pool, which releases it when it drains (once per frame,
// at the end of the frame). Parents retain their children, the action manager retains
// running actions, so an auto-released object that nobody kept is freed at the end of
// the frame that made it.
#include <cstddef>
#include <utility>
#include <vector>

namespace eng {

class Ref {
public:
    void retain();
    void release();            // deletes the object when the count reaches 0
    Ref* autorelease();        // adds to the current pool; returns this
    unsigned getReferenceCount() const { return refCount_; }
    virtual ~Ref();

protected:
    Ref();

private:
    unsigned refCount_ = 1;
};

class AutoreleasePool {
public:
    static AutoreleasePool& current();
    void add(Ref* r);
    void drain();              // releases every object added since the last drain
    std::size_t size() const { return objects_.size(); }
    bool contains(const Ref* r) const;

private:
    std::vector<Ref*> objects_;
    std::vector<Ref*> draining_;
};

// Owning smart pointer over an intrusive count (retains on copy, releases on reset).
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* p) : p_(p) { if (p_) p_->retain(); }
    RefPtr(const RefPtr& o) : p_(o.p_) { if (p_) p_->retain(); }
    RefPtr(RefPtr&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
    ~RefPtr() { if (p_) p_->release(); }
    RefPtr& operator=(RefPtr o) { std::swap(p_, o.p_); return *this; }
    void reset(T* p = nullptr) { RefPtr(p).swap(*this); }
    void swap(RefPtr& o) { std::swap(p_, o.p_); }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    bool operator==(const T* o) const { return p_ == o; }
    bool operator!=(const T* o) const { return p_ != o; }

private:
    T* p_ = nullptr;
};

// The usual factory shape: construct, init(args...), autorelease; nullptr when init fails.
template <class T, class... Args>
T* createAuto(Args&&... args) {
    T* obj = new T();
    if (obj->init(std::forward<Args>(args)...)) {
        obj->autorelease();
        return obj;
    }
    delete obj;
    return nullptr;
}

}  // namespace eng
