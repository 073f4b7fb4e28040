// Instance registers: every XML node, attribute and search entry enrols itself
// in the register of its class on creation, so code can step through all live
// instances of a class in creation order (After/Before).
//
// A register does not own its members: an instance leaves it when it is
// destroyed, so a tree that nobody holds any more is freed as a whole.
#pragma once

#include <cstdint>
#include <memory>

class TLkList;

class TLkType : public std::enable_shared_from_this<TLkType> {
public:
    TLkType() = default;
    TLkType(const TLkType&) = delete;
    TLkType& operator=(const TLkType&) = delete;
    virtual ~TLkType();

    // The register the instance is enrolled in (null when none).
    TLkList* _list = nullptr;
    struct TLkLink {
        TLkType* prev = nullptr;
        TLkType* next = nullptr;
    } _link;

    // Enrols at the end of list (leaving the register it was in, if any).
    void Add(TLkList* list);
    // Leaves its place and enrols just before / just after other, in other's
    // register. Nothing when other is null or not enrolled.
    void InsertBefore(TLkType* other);
    void InsertAfter(TLkType* other);
    // Leaves its register.
    void Remove();

protected:
    // The neighbouring live instance of the register, as T (null at either end).
    template <class T>
    std::shared_ptr<T> LkNeighbour(bool forward) const {
        for (TLkType* p = forward ? _link.next : _link.prev; p;
             p = forward ? p->_link.next : p->_link.prev) {
            if (auto sp = p->weak_from_this().lock()) return std::dynamic_pointer_cast<T>(sp);
        }
        return nullptr;
    }
};

// A register of live instances, in enrolment order.
class TLkList {
public:
    constexpr TLkList() = default;
    TLkList(const TLkList&) = delete;
    TLkList& operator=(const TLkList&) = delete;
    ~TLkList() { Clear(); }

    TLkType* First() const { return first_; }
    TLkType* Last() const { return last_; }
    int Count() const { return count_; }
    // Lets every member go (the members themselves live on).
    void Clear();

private:
    friend class TLkType;
    void Link(TLkType* item, TLkType* before);  // before == null: at the end
    void Unlink(TLkType* item);
    TLkType* first_ = nullptr;
    TLkType* last_ = nullptr;
    int count_ = 0;
};

// Remove the first or last member of the register that obj is enrolled in,
// or all of them. Nothing for null.
void DeleteFirstOfType(TLkType* obj);
void DeleteLastOfType(TLkType* obj);
void DeleteEachOfType(TLkType* obj);

template <class T>
std::shared_ptr<T> HandleToObject(std::shared_ptr<T> obj) {
    return obj;
}
// An integer that identifies the object for as long as it lives.
inline intptr_t ObjectHandle(const std::shared_ptr<const void>& obj) {
    return reinterpret_cast<intptr_t>(obj.get());
}
