#pragma once
// A list of components of one kind that registered themselves (the living enemies, the vision
// targets), kept as generation-checked handles: a component destroyed without leaving the list
// reads as gone and is skipped, never followed. Iterating yields live pointers, in the order
// of registration.
#include <algorithm>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

template <class T>
class LiveList {
public:
    class Iterator {
    public:
        Iterator(const std::vector<ComponentRef<T>>* refs, size_t at) : refs_(refs), at_(at) { SkipGone(); }
        T* operator*() const { return (*refs_)[at_].get(); }
        Iterator& operator++() {
            ++at_;
            SkipGone();
            return *this;
        }
        bool operator!=(const Iterator& other) const { return at_ != other.at_; }

    private:
        void SkipGone() {
            while (at_ < refs_->size() && !(*refs_)[at_].get()) ++at_;
        }
        const std::vector<ComponentRef<T>>* refs_;
        size_t at_;
    };

    void Add(T* component) { refs_.push_back(ComponentRef<T>(component)); }
    // Takes `component` out, and any entry whose component is gone.
    void Remove(const T* component) {
        const ComponentRef<T> leaving(const_cast<T*>(component));
        refs_.erase(std::remove_if(refs_.begin(), refs_.end(),
                                   [&](const ComponentRef<T>& r) { return r == leaving || !r.get(); }),
                    refs_.end());
    }
    void Clear() { refs_.clear(); }

    Iterator begin() const { return Iterator(&refs_, 0); }
    Iterator end() const { return Iterator(&refs_, refs_.size()); }
    // The live entries.
    size_t size() const {
        return static_cast<size_t>(std::count_if(refs_.begin(), refs_.end(), [](const ComponentRef<T>& r) { return r.get() != nullptr; }));
    }
    bool empty() const { return size() == 0; }

private:
    std::vector<ComponentRef<T>> refs_;
};

}  // namespace engine
