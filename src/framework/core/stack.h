// Linked stacks: LIFO (last in, first out) and LILO (a queue: first in,
// first out). Values are shared objects; an empty stack pops null.
#pragma once

#include <memory>

template <class T>
class StackEntry {
public:
    std::shared_ptr<T> Value;
    std::shared_ptr<StackEntry> Nxt;
};

template <class T>
class Stack {
public:
    using Entry = StackEntry<T>;
    virtual ~Stack() { Clear(); }

    std::shared_ptr<Entry> Current;  // the entry Pop takes next

    virtual void Push(std::shared_ptr<T> v) = 0;
    // Removes and returns the entry at Current; null when empty.
    virtual std::shared_ptr<T> Pop() {
        if (!Current) return nullptr;
        std::shared_ptr<T> v = std::move(Current->Value);
        Current = std::move(Current->Nxt);
        return v;
    }
    // The value n entries on from Current (0: Current); null past the end.
    std::shared_ptr<T> Peek(int n = 0) const {
        Entry* e = Current.get();
        for (; e && n > 0; --n) e = e->Nxt.get();
        return e ? e->Value : nullptr;
    }
    // Empties the stack, one entry at a time (a long chain is not unwound
    // recursively).
    virtual void Clear() {
        while (Current) {
            std::shared_ptr<Entry> next = std::move(Current->Nxt);
            Current = std::move(next);
        }
    }
    int IsEmpty() const { return Current ? 0 : 1; }
};

template <class T>
class LIFO : public Stack<T> {
public:
    // v becomes the new top.
    void Push(std::shared_ptr<T> v) override {
        auto e = std::make_shared<StackEntry<T>>();
        e->Value = std::move(v);
        e->Nxt = std::move(this->Current);
        this->Current = std::move(e);
    }
};

template <class T>
class LILO : public Stack<T> {
public:
    // The most recently pushed entry (the tail); not owned.
    StackEntry<T>* First = nullptr;

    // Appends v at the tail.
    void Push(std::shared_ptr<T> v) override {
        auto e = std::make_shared<StackEntry<T>>();
        e->Value = std::move(v);
        StackEntry<T>* tail = e.get();
        if (First)
            First->Nxt = std::move(e);
        else
            this->Current = std::move(e);
        First = tail;
    }
    // Removes and returns the oldest value; when that empties the queue the
    // tail is cleared too.
    std::shared_ptr<T> Pop() override {
        std::shared_ptr<T> v = Stack<T>::Pop();
        if (!this->Current) First = nullptr;
        return v;
    }
    void Clear() override {
        Stack<T>::Clear();
        First = nullptr;
    }
};
