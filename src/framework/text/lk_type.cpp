/*
 * Maintains doubly linked registers whose links sit in the members themselves, so enrolling and
 * leaving need no allocation or search. Joining a register means Remove and then Link, leaving one
 * goes through Unlink, and these keep both ends and the count in step.
 */
#include "framework/text/lk_type.h"

TLkType::~TLkType() { Remove(); }

void TLkType::Add(TLkList* list) {
    Remove();
    if (!list) return;
    list->Link(this, nullptr);
}

void TLkType::InsertBefore(TLkType* other) {
    if (!other || other == this || !other->_list) return;
    Remove();
    other->_list->Link(this, other);
}

void TLkType::InsertAfter(TLkType* other) {
    if (!other || other == this || !other->_list) return;
    // Has to run before other's next link is read. In the order A, this, C with A as other, A's
    // next is this until Remove makes it C; read earlier, the instance would be linked before
    // itself.
    Remove();
    other->_list->Link(this, other->_link.next);
}

void TLkType::Remove() {
    if (_list) _list->Unlink(this);
}

void TLkList::Link(TLkType* item, TLkType* before) {
    item->_list = this;
    item->_link.next = before;
    item->_link.prev = before ? before->_link.prev : last_;
    if (item->_link.prev)
        item->_link.prev->_link.next = item;
    else
        first_ = item;
    if (before)
        before->_link.prev = item;
    else
        last_ = item;
    ++count_;
}

void TLkList::Unlink(TLkType* item) {
    if (item->_link.prev)
        item->_link.prev->_link.next = item->_link.next;
    else
        first_ = item->_link.next;
    if (item->_link.next)
        item->_link.next->_link.prev = item->_link.prev;
    else
        last_ = item->_link.prev;
    item->_link = {};
    item->_list = nullptr;
    --count_;
}

void TLkList::Clear() {
    while (first_) Unlink(first_);
}

void DeleteFirstOfType(TLkType* obj) {
    if (obj && obj->_list && obj->_list->First()) obj->_list->First()->Remove();
}

void DeleteLastOfType(TLkType* obj) {
    if (obj && obj->_list && obj->_list->Last()) obj->_list->Last()->Remove();
}

void DeleteEachOfType(TLkType* obj) {
    if (obj && obj->_list) obj->_list->Clear();
}
