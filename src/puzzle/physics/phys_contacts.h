// What a body touched since the box logic last cleared the record: the
// bodies in the order the step met them, repeats kept. A flat array reused
// from frame to frame, so booking a contact allocates nothing once the pile
// has settled.
//
// A walk visits entries appended during it and ends when the list is
// cleared; it hands out each body by value, so clearing the list while the
// walk's body is in use is safe.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

class TPhysEngine_Group;

class TPhysContactList {
public:
    using TGroupPtr = std::shared_ptr<TPhysEngine_Group>;

    void AddLast(TGroupPtr g) { items_.push_back(std::move(g)); }
    void Clear() { items_.clear(); }
    size_t Count() const { return items_.size(); }
    bool IsEmpty() const { return items_.empty(); }
    TGroupPtr First() const { return items_.empty() ? nullptr : items_.front(); }
    // Entry i (below Count()), without a count of its own: for walks over
    // many lists that hold on to none of the bodies they pass.
    TPhysEngine_Group* At(size_t i) const { return items_[i].get(); }

    class iterator {
    public:
        iterator() = default;
        iterator(const TPhysContactList* list, size_t at) : list_(list), at_(at) {}
        TGroupPtr operator*() const { return list_->items_[at_]; }
        iterator& operator++() {
            ++at_;
            return *this;
        }
        // Only the end is compared against: a walk ends once it has passed
        // the list's current last entry.
        bool operator==(const iterator& o) const { return AtEnd() && o.AtEnd(); }
        bool operator!=(const iterator& o) const { return !(*this == o); }

    private:
        bool AtEnd() const { return !list_ || at_ >= list_->items_.size(); }
        const TPhysContactList* list_ = nullptr;
        size_t at_ = 0;
    };
    iterator begin() const { return iterator(this, 0); }
    iterator end() const { return iterator(); }

private:
    std::vector<TGroupPtr> items_;
};
