// TList: the doubly linked list every game entity lives in.
//
// Walk semantics the game relies on:
//  - removing entries during a walk is safe; a removed entry the walk has not
//    reached yet is skipped;
//  - an entry appended during a walk is visited by that same walk;
//  - clearing the list during a walk ends the walk.
// A removed link keeps its way forward (and back to where it stood), so an
// iterator standing on it can still advance.
#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

template <class T>
class TList;

template <class T>
class TLink : public std::enable_shared_from_this<TLink<T>> {
public:
    const std::shared_ptr<T>& Value() const { return value_; }
    // The next or previous live link, or null. For a removed link: the live
    // links next to where it stood, as a walk standing on it would see them.
    std::shared_ptr<TLink> NextLink() const {
        if (dead_) return Advance();
        return LiveFrom(next_);
    }
    std::shared_ptr<TLink> PrevLink() const {
        if (dead_) {
            auto p = deadPrev_;
            while (p && p->dead_) p = p->deadPrev_;
            return p;
        }
        TLink* p = prev_;
        return p ? p->shared_from_this() : nullptr;
    }
    void Remove() {
        if (list_ && !dead_) list_->RemoveLink(this->shared_from_this());
    }
    bool Removed() const { return dead_; }

private:
    friend class TList<T>;
    std::shared_ptr<T> value_;
    std::shared_ptr<TLink> next_;      // kept after removal
    TLink* prev_ = nullptr;            // live links only
    std::shared_ptr<TLink> deadPrev_;  // where a removed link stood
    TList<T>* list_ = nullptr;
    bool dead_ = false;

    static std::shared_ptr<TLink> LiveFrom(std::shared_ptr<TLink> n) {
        while (n && n->dead_) n = n->next_;
        return n;
    }

    // The link a walk standing here goes to next.
    std::shared_ptr<TLink> Advance() const {
        if (!dead_) return LiveFrom(next_);
        // Find the nearest live link at or after this one's old place.
        auto n = LiveFrom(next_);
        if (n) return n;
        // The removed link was at the tail: continue after the nearest live
        // link before it, so entries appended since are still visited.
        auto p = deadPrev_;
        while (p && p->dead_) p = p->deadPrev_;
        if (p) return LiveFrom(p->next_);
        return nullptr;
    }
};

template <class T>
class TList {
public:
    using Link = TLink<T>;
    using LinkPtr = std::shared_ptr<Link>;

    TList() = default;
    TList(const TList&) = delete;
    TList& operator=(const TList&) = delete;
    ~TList() { Clear(); }

    LinkPtr AddLast(std::shared_ptr<T> v) { return InsertAfter(std::move(v), last_); }
    LinkPtr AddFirst(std::shared_ptr<T> v) { return InsertBefore(std::move(v), first_.get()); }
    LinkPtr InsertBeforeLink(std::shared_ptr<T> v, const LinkPtr& at) {
        if (!at || at->dead_ || at->list_ != this) return AddLast(std::move(v));
        return InsertBefore(std::move(v), at.get());
    }
    LinkPtr InsertAfterLink(std::shared_ptr<T> v, const LinkPtr& at) {
        if (!at || at->dead_ || at->list_ != this) return AddLast(std::move(v));
        return InsertAfter(std::move(v), at.get());
    }

    // Removes the first entry holding v; false when there is none.
    bool Remove(const std::shared_ptr<T>& v) {
        LinkPtr l = FindLink(v);
        if (!l) return false;
        RemoveLink(l);
        return true;
    }
    template <class U>
    bool Remove(const std::shared_ptr<U>& v) {
        return Remove(std::static_pointer_cast<T>(v));
    }

    void RemoveLink(const LinkPtr& l) {
        if (!l || l->dead_ || l->list_ != this) return;
        Link* p = l->prev_;
        LinkPtr n = l->next_;
        if (p) p->next_ = n;
        else first_ = n;
        if (n) n->prev_ = p;
        else last_ = p;
        l->dead_ = true;
        l->prev_ = nullptr;
        l->deadPrev_ = p ? p->shared_from_this() : nullptr;
        --count_;
    }

    // Removes the link l (the caller's own handle to it) and empties l.
    // When nobody else holds the link (no walk stands on it, no removed link
    // remembers it) it is kept for the next insertion to reuse; otherwise
    // it stays a removed link, as RemoveLink leaves it.
    void RemoveAndReuse(LinkPtr& l) {
        // Held by its handle and the list (the link before it, or first_).
        if (l && !l->dead_ && l->list_ == this && l.use_count() == 2 &&
            spare_.size() < std::max<size_t>(count_, 64)) {
            Link* p = l->prev_;
            LinkPtr n = std::move(l->next_);
            if (n) n->prev_ = p;
            else last_ = p;
            (p ? p->next_ : first_) = std::move(n);
            l->dead_ = true;
            l->prev_ = nullptr;
            --count_;
            const std::shared_ptr<T> value = std::move(l->value_);  // let go last
            spare_.push_back(std::move(l));
            return;
        }
        RemoveLink(l);
        l = nullptr;
    }

    void Clear() {
        spare_.clear();
        // Mark every link dead and drop the forward chain iteratively, so a
        // long list is not torn down by deep recursion.
        for (Link* l = first_.get(); l; l = l->next_.get()) {
            l->dead_ = true;
            l->prev_ = nullptr;
        }
        LinkPtr cur = std::move(first_);
        last_ = nullptr;
        count_ = 0;
        while (cur && cur.use_count() == 1) {
            LinkPtr next = std::move(cur->next_);
            cur = std::move(next);
        }
    }

    bool Contains(const std::shared_ptr<T>& v) const { return FindLink(v) != nullptr; }
    LinkPtr FindLink(const std::shared_ptr<T>& v) const {
        for (Link* l = first_.get(); l; l = l->next_.get())
            if (l->value_ == v) return l->shared_from_this();
        return nullptr;
    }

    size_t Count() const { return count_; }
    bool IsEmpty() const { return count_ == 0; }
    LinkPtr FirstLink() const { return first_; }
    LinkPtr LastLink() const { return last_ ? last_->shared_from_this() : nullptr; }
    std::shared_ptr<T> First() const { return first_ ? first_->value_ : nullptr; }
    std::shared_ptr<T> Last() const { return last_ ? last_->value_ : nullptr; }
    std::shared_ptr<T> ValueAtIndex(size_t i) const {
        for (Link* l = first_.get(); l; l = l->next_.get())
            if (i-- == 0) return l->value_;
        return nullptr;
    }
    // Index of the first entry holding v, or -1.
    int IndexOf(const std::shared_ptr<T>& v) const {
        int i = 0;
        for (Link* l = first_.get(); l; l = l->next_.get(), ++i)
            if (l->value_ == v) return i;
        return -1;
    }
    std::vector<std::shared_ptr<T>> ToVector() const {
        std::vector<std::shared_ptr<T>> out;
        out.reserve(count_);
        for (Link* l = first_.get(); l; l = l->next_.get()) out.push_back(l->value_);
        return out;
    }

    // Stable merge sort. A compare answering bool is true when a belongs
    // before b; one answering a number puts a before b when it is negative
    // (equal entries keep their order either way).
    template <class Less>
    void Sort(Less less) {
        std::vector<LinkPtr> links;
        links.reserve(count_);
        for (Link* l = first_.get(); l; l = l->next_.get()) links.push_back(l->shared_from_this());
        std::stable_sort(links.begin(), links.end(), [&](const LinkPtr& a, const LinkPtr& b) {
            using Answer = std::decay_t<decltype(less(a->value_, b->value_))>;
            if constexpr (std::is_same_v<Answer, bool>) return less(a->value_, b->value_);
            else return less(a->value_, b->value_) < 0;
        });
        first_ = nullptr;
        last_ = nullptr;
        Link* prev = nullptr;
        for (auto& l : links) {
            l->prev_ = prev;
            l->next_ = nullptr;
            if (prev) prev->next_ = l;
            else first_ = l;
            prev = l.get();
        }
        last_ = prev;
    }

    class iterator {
    public:
        using value_type = std::shared_ptr<T>;
        using difference_type = std::ptrdiff_t;
        using reference = const std::shared_ptr<T>&;
        using pointer = const std::shared_ptr<T>*;
        using iterator_category = std::forward_iterator_tag;
        iterator() = default;
        explicit iterator(LinkPtr l) : link_(std::move(l)) {}
        reference operator*() const { return link_->value_; }
        pointer operator->() const { return &link_->value_; }
        iterator& operator++() {
            link_ = link_->Advance();
            return *this;
        }
        bool operator==(const iterator& o) const { return link_ == o.link_; }
        bool operator!=(const iterator& o) const { return link_ != o.link_; }
        const LinkPtr& link() const { return link_; }

    private:
        LinkPtr link_;
    };

    iterator begin() const { return iterator(first_); }
    iterator end() const { return iterator(); }

private:
    LinkPtr InsertAfter(std::shared_ptr<T> v, Link* at) {
        LinkPtr l;
        if (spare_.empty()) {
            l = std::make_shared<Link>();
        } else {
            l = std::move(spare_.back());
            spare_.pop_back();
            l->dead_ = false;
        }
        l->value_ = std::move(v);
        l->list_ = this;
        l->prev_ = at;
        if (at) {
            l->next_ = at->next_;
            at->next_ = l;
        } else {
            l->next_ = first_;
            first_ = l;
        }
        if (l->next_) l->next_->prev_ = l.get();
        else last_ = l.get();
        ++count_;
        return l;
    }
    LinkPtr InsertBefore(std::shared_ptr<T> v, Link* at) {
        return InsertAfter(std::move(v), at ? at->prev_ : last_);
    }

    LinkPtr first_;
    Link* last_ = nullptr;
    size_t count_ = 0;
    std::vector<LinkPtr> spare_;  // removed links given back, for reuse
};

// Stable merge sort over the list; see TList::Sort for the compare.
template <class T, class Less>
void SortList(TList<T>& list, Less less) {
    list.Sort(less);
}
