#include "engine/core/Ref.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Log.h"

namespace eng {

Ref::Ref() = default;
Ref::~Ref() = default;

void Ref::retain() {
    assert(refCount_ > 0);
    ++refCount_;
}

void Ref::release() {
    assert(refCount_ > 0);
    if (refCount_ == 0) {
        logError("ref", "release of an object that was already freed");
        return;
    }
    if (--refCount_ == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::current().add(this);
    return this;
}

AutoreleasePool& AutoreleasePool::current() {
    static AutoreleasePool pool;
    return pool;
}

void AutoreleasePool::add(Ref* r) {
    if (r) objects_.push_back(r);
}

void AutoreleasePool::drain() {
    // Objects auto-released while draining (by destructors) wait for the next drain;
    // the two buffers are swapped so a steady frame allocates nothing.
    draining_.swap(objects_);
    for (Ref* r : draining_) r->release();
    draining_.clear();
}

bool AutoreleasePool::contains(const Ref* r) const {
    return std::find(objects_.begin(), objects_.end(), r) != objects_.end();
}

}  // namespace eng
