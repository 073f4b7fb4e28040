// Building, finding, moving and removing the engine's bodies.
#include <algorithm>
#include <cmath>
#include <limits>

#include "framework/core/main_loop.h"
#include "framework/core/geometry.h"
#include "framework/text/log.h"
#include "puzzle/level/pack_limits.h"
#include "puzzle/physics/phys_engine.h"

namespace {

constexpr float kRadToDeg = 180.0f / 3.14159265358979f;

// name as base "(" digits ")", the way Unique writes its candidates: the
// base and the number, or false.
bool SplitNumbered(const std::string& name, std::string& base, size_t& number) {
    if (name.size() < 4 || name.back() != ')') return false;
    // The last "(" counts, so "box(2)(3)" splits into the base "box(2)" and the number 3.
    const size_t open = name.rfind('(');
    if (open == std::string::npos || open == 0) return false;
    const size_t first = open + 1, len = name.size() - first - 1;
    // Forms that Unique does not write, such as "box()" or "box(02)", are not numbered names. The
    // limit of nine digits keeps the sum below from overflowing.
    if (len == 0 || len > 9 || name[first] == '0') return false;
    size_t value = 0;
    for (size_t i = first; i < first + len; ++i) {
        if (name[i] < '0' || name[i] > '9') return false;
        value = value * 10 + static_cast<size_t>(name[i] - '0');
    }
    // Number 1 stands for the bare base, so numbered names begin at 2, and "box(1)" is a plain
    // name of its own.
    if (value < 2 || value > 1000000) return false;
    base = name.substr(0, open);
    number = value;
    return true;
}

// The first of a group's chain (from `first` on) with that name, or null.
template <class T>
std::shared_ptr<T> FindInChain(std::shared_ptr<T> first, const std::string& name) {
    for (; first; first = first->nxt)
        if (first->name == name) return first;
    return nullptr;
}

// Gives a member of a group's chain a new name; in a group, the name moves in
// the group's index of that chain (`named`: the old name is in it).
void SetChainName(const TPhysGroupPtr& group, TPhysNameIndex TPhysEngine_Group::*index, bool& named,
                  std::string& name, const std::string& newName) {
    if (group) {
        TPhysNameIndex& names = (*group).*index;
        // The old name leaves the index before the new one enters. The flag tells whether there is
        // an old one, so that Release is not called for a name that was never taken. Without a
        // group neither the index nor the flag changes.
        if (named) names.Release(name);
        names.Take(newName);
        named = true;
    }
    name = newName;
}

}  // namespace

// A group's chains (frstp/nxt, frstc/nxt): appended at the end, unlinked
// anywhere in constant time. The group remembers the last member and each
// member the one before it; a remembered member that has left the chain is
// not trusted, and the chain is walked instead.
struct TPhysChain {
    // Whether member belongs to group, asked without taking hold of either.
    template <class T>
    static bool Of(const T& member, const TPhysGroupPtr& group) {
        return !member.grp.owner_before(group) && !group.owner_before(member.grp);
    }

    template <class T>
    static void Append(const TPhysGroupPtr& group, std::shared_ptr<T>& head, std::weak_ptr<T>& tail,
                       const std::shared_ptr<T>& item) {
        // The item must come with a null nxt, or a later walk for the last member would run on
        // into whatever follows it. The caller sets the item's grp afterwards.
        if (!head) {
            head = item;
            item->prev_.reset();
        } else {
            std::shared_ptr<T> last = tail.lock();
            // A removed member has a null nxt just like a real last one, but Del has also reset
            // its grp, so the group test tells them apart.
            if (last && !last->nxt && Of(*last, group)) {
                item->prev_ = std::move(tail);
            } else {
                last = head;
                while (last->nxt) last = last->nxt;
                item->prev_ = last;
            }
            last->nxt = item;
        }
        tail = item;
    }

    template <class T>
    static void Unlink(std::shared_ptr<T>& head, std::weak_ptr<T>& tail, T* item) {
        // The caller must hold the item, because the chain's own reference to it is dropped at the
        // end. Taking b out of a, b, c gives b's prev_ to c and makes c the nxt of a; taking out c
        // instead makes b the tail.
        std::shared_ptr<T> before = item->prev_.lock();
        // The remembered predecessor counts only if it still points to the item; without one, the
        // item has to be the head. Otherwise the chain is walked to find the item.
        const bool placed = before ? before->nxt.get() == item : head.get() == item;
        if (!placed) {
            before = nullptr;
            bool found = head.get() == item;
            for (T* c = head.get(); c && !found; c = c->nxt.get())
                if (c->nxt.get() == item) {
                    before = c->shared_from_this();
                    found = true;
                }
            // An item that is not in this chain changes nothing but the tail, which must not go on
            // naming it.
            if (!found) {
                if (tail.lock().get() == item) tail.reset();
                return;
            }
            item->prev_ = before;
        }
        // The one after it takes over its way back; a last one hands the
        // tail to the one before it.
        if (T* after = item->nxt.get()) after->prev_ = std::move(item->prev_);
        else tail = before;
        item->prev_.reset();
        (before ? before->nxt : head) = std::move(item->nxt);
    }
};

int PhysTrunc(float v) {
    // Only NaN differs from itself. It gives 0, since converting it to int is undefined.
    if (!(v == v)) return 0;
    // 2147483520 is the largest float below 2 to the power 31, so anything greater would not fit
    // an int. Values within range lose their fraction: 3.9 gives 3 and -3.9 gives -3.
    if (v >= 2147483520.0f) return std::numeric_limits<int>::max();
    if (v <= -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

// ---- Names ----

void TPhysNameIndex::Change(const std::string& base, size_t number, int delta) {
    auto at = bases_.find(base);
    if (delta < 0) {
        if (at == bases_.end()) return;
        TSlots& slots = at->second;
        auto n = slots.count.find(number);
        // A name may be held more than once, and its number is free only when the last holder lets
        // go.
        if (n == slots.count.end() || --n->second > 0) return;
        slots.count.erase(n);
        // A freed number below the mark becomes the next candidate, so Unique fills gaps: when
        // "box(2)" goes while "box" and "box(3)" stay, it offers "box(2)" again.
        if (number < slots.lowest) slots.lowest = number;
        if (slots.count.empty()) bases_.erase(at);
        return;
    }
    ++bases_[base].count[number];
}

void TPhysNameIndex::Take(const std::string& name) {
    // A name counts under itself as number 1 and, if numbered, under its base as well: "box(3)" is
    // number 1 of "box(3)" and number 3 of "box". Release has to undo both in the same way.
    Change(name, 1, +1);
    std::string base;
    size_t number = 0;
    if (SplitNumbered(name, base, number)) Change(base, number, +1);
}

void TPhysNameIndex::Release(const std::string& name) {
    Change(name, 1, -1);
    std::string base;
    size_t number = 0;
    if (SplitNumbered(name, base, number)) Change(base, number, -1);
}

std::string TPhysNameIndex::Unique(const std::string& base) {
    // Nothing is reserved here; the answer counts as taken only when SetName enters it. If just
    // "box(2)" is there, "box" is known as a base but its number 1 is free, so "box" comes back as
    // it is.
    auto at = bases_.find(base);
    if (at == bases_.end()) return base;
    TSlots& slots = at->second;
    // The lowest free number only rises here; a release lowers it again.
    while (slots.count.count(slots.lowest)) ++slots.lowest;
    return slots.lowest == 1 ? base : base + "(" + std::to_string(slots.lowest) + ")";
}

// ---- Particles ----

TPhysParticlePtr TPhysEngine_Particle::Create(const TPhysGroupPtr& group, float x, float y, TPhysEngine* engine) {
    if (!group || !engine) return nullptr;
    auto p = MakePooled<TPhysEngine_Particle>(engine->pool_);
    p->Physics = engine;
    p->x = p->ox = x;
    p->y = p->oy = y;
    p->mass = 1.0f;
    p->friction = 0.75f;
    p->radius = 8.0f;
    TPhysChain::Append(group, group->frstp, group->lastp_, p);
    p->grp = group;
    // Rename needs grp, which is why grp is set before it: through it the group's names are found
    // and "particle" is made unique among them.
    p->Rename("particle");
    p->listLink_ = engine->Particles.AddLast(p);
    ++engine->revParticles_;
    return p;
}

TPhysParticlePtr TPhysEngine_Particle::Find(const TPhysGroupPtr& group, const std::string& name) {
    return group ? FindInChain(group->frstp, name) : nullptr;
}

int TPhysEngine_Particle::Rename(const std::string& newName) {
    TPhysGroupPtr g = grp.lock();
    // Adds a number where the name is taken in the group, unlike SetName, which accepts duplicates
    // as they come.
    SetName(g ? g->pnames_.Unique(newName) : newName);
    return 0;
}

void TPhysEngine_Particle::SetName(const std::string& newName) {
    SetChainName(grp.lock(), &TPhysEngine_Group::pnames_, named_, name, newName);
}

int TPhysEngine_Particle::Move(float dx, float dy) {
    if (Physics) {
        Physics->SweptMove(*this, dx, dy);
    } else {
        x += dx;
        y += dy;
    }
    return 0;
}

int TPhysEngine_Particle::Position(float px, float py) {
    // The old position is set along with the new one, so x - ox and y - oy are 0 afterwards, and
    // tx and ty are cleared too.
    x = ox = px;
    y = oy = py;
    tx = ty = 0;
    return 0;
}

int TPhysEngine_Particle::Translate(float dx, float dy) {
    // Goes past SweptMove and makes the old position equal to the new one; tx and ty stay as they
    // are, unlike in Position.
    x += dx;
    y += dy;
    ox = x;
    oy = y;
    return 0;
}

int TPhysEngine_Particle::Remove() {
    auto self = shared_from_this();
    std::vector<TPhysConstraintPtr> through;
    // Collected first, because each Remove calls DropLink on this particle and would change links_
    // during the walk.
    for (TPhysEngine_Constraint* l : links_) through.push_back(l->shared_from_this());
    for (auto& c : through) c->Remove();
    if (TPhysGroupPtr g = grp.lock()) {
        TPhysChain::Unlink(g->frstp, g->lastp_, this);
        if (named_) g->pnames_.Release(name);
        named_ = false;
    }
    if (Physics) {
        if (listLink_) Physics->Particles.RemoveLink(listLink_);
        else Physics->Particles.Remove(self);
        ++Physics->revParticles_;
        Physics->Bury(self);
    }
    listLink_ = nullptr;
    gone_ = true;
    return Del();
}

int TPhysEngine_Particle::Del() {
    nxt = nullptr;
    grp.reset();
    return 0;
}

// ---- Constraints ----

TPhysConstraintPtr TPhysEngine_Constraint::Create(const TPhysGroupPtr& group, const TPhysParticlePtr& p1,
                                                  const TPhysParticlePtr& p2, TPhysEngine* engine) {
    // A link needs two different particles that are not joined yet; anything else gives null and
    // changes nothing.
    if (!engine || !group || !p1 || !p2 || p1 == p2) return nullptr;
    if (Joined(*p1, *p2)) return nullptr;
    auto c = MakePooled<TPhysEngine_Constraint>(engine->pool_);
    c->Physics = engine;
    c->ctype = TPhysEngine::PULLPUSH;
    c->stiffness = 1.0f;
    c->p1 = p1;
    c->p2 = p2;
    const float dx = p2->x - p1->x, dy = p2->y - p1->y;
    // The length is the distance at this moment: ends at (0, 0) and (3, 4) give 5. It must be set
    // before InsertConstraint, since the list is kept by length.
    c->length = std::sqrt(dx * dx + dy * dy);
    c->order_ = c->length;
    engine->InsertConstraint(c);
    p1->AddLink(c.get(), p2.get(), false);
    p2->AddLink(c.get(), p1.get(), false);
    TPhysChain::Append(group, group->frstc, group->lastc_, c);
    c->grp = group;
    c->Rename("constraint");
    return c;
}

bool TPhysEngine_Constraint::Joined(const TPhysEngine_Particle& a, const TPhysEngine_Particle& b) {
    // The partners of the end with fewer decide, the latest first: two
    // particles asked about again and again are mostly held by a sticky
    // link, which comes after a body's own.
    const bool fromA = a.partners_.size() <= b.partners_.size();
    const TPhysEngine_Particle* other = fromA ? &b : &a;
    const std::vector<const TPhysEngine_Particle*>& ends = fromA ? a.partners_ : b.partners_;
    for (size_t k = ends.size(); k != 0;)
        if (ends[--k] == other) return true;
    return false;
}

// links_ and partners_ are parallel: entry k of one belongs to entry k of the other, so both have
// to change together, here and in DropLink.
void TPhysEngine_Particle::AddLink(TPhysEngine_Constraint* link, const TPhysEngine_Particle* other, bool sticky) {
    links_.push_back(link);
    partners_.push_back(other);
    if (sticky) ++stickyLinks_;
}

void TPhysEngine_Particle::DropLink(const TPhysEngine_Constraint* link, bool sticky) {
    // Closes the gap in place and keeps the order, as Joined expects the latest links last: a, b,
    // c without b becomes a, c. The sticky flag must be the one given to AddLink, or stickyLinks_
    // drifts.
    size_t kept = 0;
    for (size_t k = 0; k < links_.size(); ++k) {
        if (links_[k] == link) {
            if (sticky) --stickyLinks_;
            continue;
        }
        links_[kept] = links_[k];
        partners_[kept++] = partners_[k];
    }
    links_.resize(kept);
    partners_.resize(kept);
}

TPhysConstraintPtr TPhysEngine_Constraint::Find(const TPhysGroupPtr& group, const std::string& name) {
    return group ? FindInChain(group->frstc, name) : nullptr;
}

int TPhysEngine_Constraint::Rename(const std::string& newName) {
    TPhysGroupPtr g = grp.lock();
    SetName(g ? g->cnames_.Unique(newName) : newName);
    return 0;
}

void TPhysEngine_Constraint::SetName(const std::string& newName) {
    SetChainName(grp.lock(), &TPhysEngine_Group::cnames_, named_, name, newName);
}

int TPhysEngine_Constraint::Remove() {
    // What the removal reads lies all over the heap: fetch it all at once.
    for (const void* at : {static_cast<const void*>(listLink_.get()), static_cast<const void*>(nxt.get()),
                           static_cast<const void*>(p1.get()), static_cast<const void*>(p2.get())})
        if (at) __builtin_prefetch(at);
    // Keeps the link alive to the end, as the chain and the list may drop the last other
    // references to it.
    auto self = shared_from_this();
    for (const TPhysEngine_Particle* p : {p1.get(), p2.get()})
        if (p && !p->links_.empty()) {
            __builtin_prefetch(p->links_.data());
            __builtin_prefetch(p->partners_.data(), 1);
        }
    if (TPhysGroupPtr g = grp.lock()) {
        TPhysChain::Unlink(g->frstc, g->lastc_, this);
        if (named_) g->cnames_.Release(name);
        named_ = false;
    }
    // The pair is looked up by its two ends, so this has to happen before Del lets go of p1 and
    // p2.
    if (sticky_ && Physics && p1 && p2) Physics->stuck_.Erase(p1.get(), p2.get());
    for (TPhysEngine_Particle* p : {p1.get(), p2.get()})
        if (p) p->DropLink(this, sticky_);
    if (Physics) {
        // A link from MakeStickyLink has no list link until ListNewStickyLinks runs, and
        // stickyListed_ does not include it yet either, so the count falls only for a listed one.
        if (listLink_) {
            Physics->Constraints.RemoveAndReuse(listLink_);
            if (sticky_) --Physics->stickyListed_;
        } else {
            Physics->Constraints.Remove(self);
        }
        // Detach has already counted a detached link as gone, so it is not counted twice.
        if (!gone_) ++Physics->goneConstraints_;
        Physics->Bury(self);
    }
    listLink_ = nullptr;
    // The flat copies may still hold the link; gone_ makes PlaceConstraint and ListNewStickyLinks
    // pass over it when they look for a neighbour.
    gone_ = true;
    return Del();
}

int TPhysEngine_Constraint::Del() {
    p1 = nullptr;
    p2 = nullptr;
    nxt = nullptr;
    grp.reset();
    return 0;
}

void TPhysEngine::InsertConstraint(const TPhysConstraintPtr& c) {
    // The running number orders links of equal length, so it is given before the place is looked
    // for.
    c->seq_ = ++constraintSeq_;
    PlaceConstraint(c);
}

void TPhysEngine::PlaceConstraint(const TPhysConstraintPtr& c) {
    // Longest first, equal lengths in listing order: the new link goes just
    // before the first one strictly shorter.
    if (c->sticky_) ++stickyListed_;
    if (ConstraintsInStep()) {
        // The flat copies are in list order: search both, and link the new
        // one after the nearest live entry before its place.
        const TListPlace key = PlaceOf(*c);
        // Finds the first entry that the new link comes before: with lengths 9, 7, 7, 4 a new 7
        // gets index 3.
        auto place = [&](const std::vector<TListPlace>& places) {
            return static_cast<size_t>(
                std::upper_bound(places.begin(), places.end(), key,
                                 [](const TListPlace& k, const TListPlace& v) { return k.Before(v); }) -
                places.begin());
        };
        // The last live entry before a place, or null.
        auto liveBefore = [](const std::vector<TPhysConstraintPtr>& flat, size_t at) -> TPhysEngine_Constraint* {
            while (at != 0)
                if (!flat[--at]->gone_) return flat[at].get();
            return nullptr;
        };
        const size_t atOwn = place(ownPlaces_), atSticky = place(stickyPlaces_);
        TPhysEngine_Constraint* a = liveBefore(constraints_, atOwn);
        TPhysEngine_Constraint* b = liveBefore(sticky_, atSticky);
        // Of the two candidates, the one later in the list is the direct neighbour; either may be
        // missing.
        TPhysEngine_Constraint* before = !a ? b : !b ? a : a->ListedBefore(*b) ? b : a;
        c->listLink_ = before ? Constraints.InsertAfterLink(c, before->listLink_) : Constraints.AddFirst(c);
        ++flatLinksRev_;
        if (c->sticky_) {
            // The link and its place go in at the same index, or the two vectors would no longer
            // match.
            sticky_.insert(sticky_.begin() + atSticky, c);
            stickyPlaces_.insert(stickyPlaces_.begin() + atSticky, key);
        } else {
            constraints_.insert(constraints_.begin() + atOwn, c);
            ownPlaces_.insert(ownPlaces_.begin() + atOwn, key);
        }
        // revConstraints_ stays as it is, because the copies have just been brought up to date by
        // hand; the walk below raises it, as it leaves them untouched.
        return;
    }
    // The walk starts at the end, among the short links: a 5 going into 9, 7, 4 passes the 4 and
    // is put in after the 7.
    TList<TPhysEngine_Constraint>::LinkPtr at = Constraints.LastLink();
    while (at && c->ListedBefore(*at->Value())) at = at->PrevLink();
    c->listLink_ = at ? Constraints.InsertAfterLink(c, at) : Constraints.AddFirst(c);
    ++revConstraints_;
}

void TPhysEngine::ListNewStickyLinks() {
    if (stickyNew_.empty()) return;
    // Sorted by their places, read once into a table of their own.
    std::vector<std::pair<TListPlace, uint32_t>>& order = stickyOrder_;
    order.resize(stickyNew_.size());
    for (uint32_t i = 0; i < stickyNew_.size(); ++i) order[i] = {PlaceOf(*stickyNew_[i]), i};
    auto before = [](const std::pair<TListPlace, uint32_t>& a, const std::pair<TListPlace, uint32_t>& b) {
        return a.first.Before(b.first);
    };
    if (!std::is_sorted(order.begin(), order.end(), before)) {
        std::sort(order.begin(), order.end(), before);
        stickyMerge_.clear();
        for (const auto& o : order) stickyMerge_.push_back(std::move(stickyNew_[o.second]));
        stickyNew_.swap(stickyMerge_);
        stickyMerge_.clear();
    }
    if (!ConstraintsInStep()) {
        // Without usable copies each live link is placed on its own, and dropped ones are left
        // out.
        for (const TPhysConstraintPtr& c : stickyNew_)
            if (!c->gone_) PlaceConstraint(c);
        stickyNew_.clear();
        return;
    }
    // Merged into the sticky flat copy in one pass, the bodies' own links
    // passed by in the same pass; each new link goes into the list after
    // the nearest live link before it, of either copy. One dropped before
    // it was listed stays in the copy as a gone entry.
    std::vector<TPhysConstraintPtr>& merged = stickyMerge_;
    std::vector<TListPlace>& mergedPlaces = stickyMergePlaces_;
    merged.clear();
    mergedPlaces.clear();
    merged.reserve(sticky_.size() + stickyNew_.size());
    mergedPlaces.reserve(merged.capacity());
    size_t i = 0, k = 0;
    // The last live link of each copy before the cursor; entries up to
    // ownSeen and stickySeen have been looked at for it.
    TPhysEngine_Constraint *own = nullptr, *lastSticky = nullptr;
    size_t ownSeen = 0, stickySeen = 0;
    // Looks only at the entries added since the last call, from the back, and keeps the former
    // answer if they are all gone. That way an entry is looked at no more than once in the whole
    // merge.
    auto lastLive = [](const std::vector<TPhysConstraintPtr>& flat, size_t end, size_t& seen,
                       TPhysEngine_Constraint*& last) {
        for (size_t at = end; at > seen;)
            if (!flat[--at]->gone_) {
                last = flat[at].get();
                break;
            }
        seen = end;
    };
    // Say the sticky copy holds lengths 9 and 4, the bodies' own copy 8 and 5, and 6 is new: 9 is
    // moved over, the own cursor passes 8, and 6 goes in after 8, the later of the two in the
    // list.
    for (TPhysConstraintPtr& c : stickyNew_) {
        const TListPlace key = PlaceOf(*c);
        for (; i < sticky_.size() && stickyPlaces_[i].Before(key); ++i) {
            merged.push_back(std::move(sticky_[i]));
            mergedPlaces.push_back(stickyPlaces_[i]);
        }
        while (k < ownPlaces_.size() && ownPlaces_[k].Before(key)) ++k;
        if (!c->gone_) {
            lastLive(constraints_, k, ownSeen, own);
            // merged already holds the new links handled so far, so one of them can be the
            // neighbour of the next.
            lastLive(merged, merged.size(), stickySeen, lastSticky);
            TPhysEngine_Constraint* before = !own ? lastSticky : !lastSticky ? own
                                             : own->ListedBefore(*lastSticky) ? lastSticky : own;
            c->listLink_ = before ? Constraints.InsertAfterLink(c, before->listLink_) : Constraints.AddFirst(c);
            ++stickyListed_;
        }
        merged.push_back(std::move(c));
        mergedPlaces.push_back(key);
    }
    for (; i < sticky_.size(); ++i) {
        merged.push_back(std::move(sticky_[i]));
        mergedPlaces.push_back(stickyPlaces_[i]);
    }
    // The old vectors become the scratch space of the next merge and keep their memory.
    sticky_.swap(merged);
    stickyPlaces_.swap(mergedPlaces);
    ++flatLinksRev_;
    merged.clear();
    stickyNew_.clear();
}

void TPhysEngine::MakeStickyLink(const TPhysGroupPtr& group, TPhysEngine_Particle& p1, TPhysEngine_Particle& p2,
                                 float dx, float dy) {
    TPhysConstraintPtr c;
    if (!stickyFree_.empty()) {
        // A dropped one: what Remove left of it is set afresh below.
        c = std::move(stickyFree_.back());
        stickyFree_.pop_back();
        // The next one is fetched now: by the next contact it is at hand.
        if (!stickyFree_.empty()) {
            const char* next = reinterpret_cast<const char*>(stickyFree_.back().get());
            for (size_t at = 0; at < sizeof(TPhysEngine_Constraint); at += 64) __builtin_prefetch(next + at, 1);
        }
        // A reused object would otherwise still count as gone and be passed over when the new
        // links are listed.
        c->gone_ = false;
        c->slot1_ = c->slot2_ = 0;
        c->nxt = nullptr;
        c->listLink_ = nullptr;
        c->prev_.reset();
        c->named_ = false;
        c->name.clear();
    } else {
        c = MakePooled<TPhysEngine_Constraint>(pool_);
    }
    c->Physics = this;
    c->ctype = PULLPUSH;
    c->stiffness = 1.0f;
    c->p1 = p1.shared_from_this();
    c->p2 = p2.shared_from_this();
    c->length = std::sqrt(dx * dx + dy * dy);
    c->order_ = c->length;
    c->temporary = 1;
    c->sticky_ = true;
    // Numbered now, though listed later, so links of equal length keep the order in which they
    // were made.
    c->seq_ = ++constraintSeq_;
    p1.AddLink(c.get(), &p2, true);
    p2.AddLink(c.get(), &p1, true);
    stuck_.Add(&p1, &p2);
    TPhysChain::Append(group, group->frstc, group->lastc_, c);
    c->grp = group;
    stickyNew_.push_back(std::move(c));  // listed when the contacts are done
}

// ---- Groups ----

int TPhysEngine_Group::Del() {
    CollideList.Clear();
    CollideList2.Clear();
    CollideList3.Clear();
    CollideListBonus.Clear();
    frstp = nullptr;
    frstc = nullptr;
    lastp_.reset();
    lastc_.reset();
    pnames_.Clear();
    cnames_.Clear();
    return 0;
}

TPhysGroupPtr TPhysEngine_Group::Create(TPhysEngine* engine) {
    if (!engine) return nullptr;
    auto g = MakePooled<TPhysEngine_Group>(engine->pool_);
    g->Physics = engine;
    g->docollisions = 1;
    g->selfcollision = 0;
    // Group names are not made unique: each new group starts as "group", and Find returns the
    // first match in list order.
    g->name = "group";
    g->listLink_ = engine->Groups.AddLast(g);
    ++engine->revGroups_;
    return g;
}

TPhysGroupPtr TPhysEngine_Group::Find(const std::string& name, const TPhysEngine* engine) {
    if (!engine) return nullptr;
    for (const auto& g : engine->Groups)
        if (g->name == name) return g;
    return nullptr;
}

int TPhysEngine_Group::Move(float dx, float dy) {
    // Particles with a mass of 0 or less stay where they are, whereas Position and Translate shift
    // them too.
    for (TPhysEngine_Particle* p = frstp.get(); p; p = p->nxt.get())
        if (p->mass > 0) p->Move(dx, dy);
    return 0;
}

int TPhysEngine_Group::Reset() {
    for (TPhysEngine_Particle* p = frstp.get(); p; p = p->nxt.get()) {
        p->tx = p->ty = 0;
        p->ox = p->x;
        p->oy = p->y;
    }
    return 0;
}

int TPhysEngine_Group::Rename(const std::string& newName) {
    name = newName;
    return 0;
}

void TPhysEngine_Group::StoreCentre() {
    // Needs at least one particle, which the callers test. The centre is the middle of the box
    // around the particle positions, without their radii, cut to whole numbers: x from 10 to 25
    // gives 17.5 and so 17.
    float minx = frstp->x, maxx = frstp->x, miny = frstp->y, maxy = frstp->y;
    for (TPhysEngine_Particle* p = frstp->nxt.get(); p; p = p->nxt.get()) {
        minx = std::min(minx, p->x);
        maxx = std::max(maxx, p->x);
        miny = std::min(miny, p->y);
        maxy = std::max(maxy, p->y);
    }
    centerx = PhysTrunc((minx + maxx) * 0.5f);
    centery = PhysTrunc((miny + maxy) * 0.5f);
}

int TPhysEngine_Group::Position(float px, float py, int stop) {
    if (!frstp) return 0;
    StoreCentre();
    // With a stored centre of 17, px = 100 shifts particles at 10 and 25 by 83, to 93 and 108.
    // centerx and centery keep the centre from before the shift.
    const float dx = px - static_cast<float>(centerx), dy = py - static_cast<float>(centery);
    for (TPhysEngine_Particle* p = frstp.get(); p; p = p->nxt.get()) {
        p->x += dx;
        p->y += dy;
        if (stop) {
            p->ox = p->x;
            p->oy = p->y;
        } else {
            // Shifting the old position by the same amount keeps x - ox and y - oy; with stop they
            // become 0 instead.
            p->ox += dx;
            p->oy += dy;
        }
    }
    return 0;
}

int TPhysEngine_Group::Translate(float dx, float dy) {
    if (!frstp) return 0;
    StoreCentre();
    for (TPhysEngine_Particle* p = frstp.get(); p; p = p->nxt.get()) p->Translate(dx, dy);
    return 0;
}

int TPhysEngine_Group::Remove() {
    auto self = shared_from_this();
    // Each chain is copied before its members go, since Remove clears the nxt the walk would need.
    // The links go first, so the particles have none of the group's own left to remove.
    std::vector<TPhysConstraintPtr> cs;
    for (TPhysConstraintPtr c = frstc; c; c = c->nxt) cs.push_back(c);
    for (auto& c : cs) c->Remove();
    std::vector<TPhysParticlePtr> ps;
    for (TPhysParticlePtr p = frstp; p; p = p->nxt) ps.push_back(p);
    for (auto& p : ps) p->Remove();
    if (Physics) {
        if (listLink_) Physics->Groups.RemoveLink(listLink_);
        else Physics->Groups.Remove(self);
        ++Physics->revGroups_;
        Physics->Bury(self);
    }
    listLink_ = nullptr;
    gone_ = true;
    // A later Attach then does nothing, as the chains are gone.
    detached_ = false;
    return Del();
}

int TPhysEngine_Group::Detach() {
    if (!Physics || !listLink_) return 0;
    // The chains, the names and the links between particles stay, so that Attach can list the same
    // objects again; it is the engine's lists that let go of them.
    auto self = shared_from_this();
    for (TPhysConstraintPtr c = frstc; c; c = c->nxt) {
        if (!c->listLink_) continue;
        Physics->Constraints.RemoveLink(c->listLink_);
        c->listLink_ = nullptr;
        if (c->sticky_) --Physics->stickyListed_;
        if (!c->gone_) ++Physics->goneConstraints_;
        c->gone_ = true;
        Physics->Bury(c);
    }
    for (TPhysParticlePtr p = frstp; p; p = p->nxt) {
        if (!p->listLink_) continue;
        Physics->Particles.RemoveLink(p->listLink_);
        p->listLink_ = nullptr;
        p->gone_ = true;
        Physics->Bury(p);
    }
    ++Physics->revParticles_;
    Physics->Groups.RemoveLink(listLink_);
    listLink_ = nullptr;
    gone_ = true;
    detached_ = true;
    ++Physics->revGroups_;
    Physics->Bury(self);
    return 0;
}

int TPhysEngine_Group::Attach() {
    if (!Physics || !detached_) return 0;
    auto self = shared_from_this();
    detached_ = false;
    gone_ = false;
    listLink_ = Physics->Groups.AddLast(self);
    ++Physics->revGroups_;
    for (TPhysParticlePtr p = frstp; p; p = p->nxt) {
        if (p->listLink_) continue;
        p->gone_ = false;
        p->listLink_ = Physics->Particles.AddLast(p);
    }
    ++Physics->revParticles_;
    // The flat copy may still hold these links as gone entries: have the
    // next step rebuild it from the list rather than insert beside them.
    ++Physics->revConstraints_;
    for (TPhysConstraintPtr c = frstc; c; c = c->nxt) {
        if (c->listLink_) continue;
        c->gone_ = false;
        // Each link gets a new running number and so comes after listed links of the same length.
        Physics->InsertConstraint(c);
    }
    return 0;
}

int TPhysEngine_Group::Scale(float f) {
    if (f > 1) {
        // A body grows at most to what a scene file may hold: past it, a box
        // bursts the pile it stands in out of the field.
        float radius = 0, length = 0;
        for (const TPhysEngine_Particle* p = frstp.get(); p; p = p->nxt.get()) radius = std::max(radius, p->radius);
        for (const TPhysEngine_Constraint* c = frstc.get(); c; c = c->nxt.get())
            length = std::max(length, static_cast<float>(c->length));
        float most = f;
        // With a radius of 40 and a bound of 100, a factor of 3 is cut to 2.5; the length may then
        // cut it further, so the tighter bound decides. A radius of 0 does not get to the
        // division.
        if (radius * most > kPackRadius.hi) most = kPackRadius.hi / radius;
        if (length * most > kPackLength.hi) most = kPackLength.hi / length;
        if (most < f) {
            LogWrite("[TPhysEngine WARNING : Scale] The group \"" + name + "\" would outgrow a scene's bounds: " +
                         "scaled by " + std::to_string(most) + " instead of " + std::to_string(f),
                     LOG_WARNING, "Physics");
            // A body already past a bound would get a factor below 1; it keeps its size instead of
            // shrinking.
            f = std::max(most, 1.0f);
        }
    }
    // order_ keeps the length from creation, as only length is scaled, and the link is not moved
    // in the list.
    for (TPhysEngine_Constraint* c = frstc.get(); c; c = c->nxt.get()) c->length *= f;
    for (TPhysEngine_Particle* p = frstp.get(); p; p = p->nxt.get()) p->radius *= f;
    return 0;
}

int TPhysEngine_Group::Spin(float angle, bool swept) {
    if (!frstp) return 0;
    // The centre stored by the last step or placement is kept; only a group
    // that has none yet measures its own.
    if (centerx == 0 && centery == 0) StoreCentre();
    const float cx = static_cast<float>(centerx), cy = static_cast<float>(centery);
    for (TPhysEngine_Particle* p = frstp.get(); p; p = p->nxt.get()) {
        const float rx = p->x - cx, ry = p->y - cy;
        const float r = std::sqrt(rx * rx + ry * ry);
        // The angle is in degrees and the distance r is kept: a particle 10 to the right of the
        // centre, turned by 90, ends up at (cx, cy + 10).
        const float a = (std::atan2(ry, rx) * kRadToDeg + angle) * kDegToRad;
        const float tx = cx + r * std::cos(a), ty = cy + r * std::sin(a);
        // Turn goes through Move, which takes a shift and uses the engine's sweep; Rotate sets
        // each particle down with Position, which takes a target and resets the old position.
        if (swept) p->Move(tx - p->x, ty - p->y);
        else p->Position(tx, ty);
    }
    return 0;
}

int TPhysEngine_Group::Turn(float angle) { return Spin(angle, true); }
int TPhysEngine_Group::Rotate(float angle) { return Spin(angle, false); }

// ---- Statics ----

TPhysStaticPtr TPhysEngine_Static::Create(float x1, float y1, float x2, float y2, float friction, float radius,
                                          int add, TPhysEngine* engine) {
    if (!engine) return nullptr;
    auto s = MakePooled<TPhysEngine_Static>(engine->pool_);
    s->Physics = engine;
    s->x1 = x1;
    s->y1 = y1;
    s->x2 = x2;
    s->y2 = y2;
    s->friction = friction;
    s->radius = radius;
    s->Update();
    // With add 0 the static knows its engine but is in no list until Add is called.
    if (add) {
        s->listLink_ = engine->Statics.AddLast(s);
        ++engine->revStatics_;
    }
    return s;
}

int TPhysEngine_Static::Move(float mx, float my) {
    x1 += mx;
    y1 += my;
    x2 += mx;
    y2 += my;
    // The box has to follow the ends, so anything that changes these or the radius must call
    // Update.
    return Update();
}

int TPhysEngine_Static::Position(float px, float py) { return Move(px - ox, py - oy); }

int TPhysEngine_Static::Update() {
    // The ends may come in either order: (10, 0) to (0, 0) with radius 2 gives x from -2 to 12 and
    // y from -2 to 2.
    minx = std::min(x1, x2) - radius;
    maxx = std::max(x1, x2) + radius;
    miny = std::min(y1, y2) - radius;
    maxy = std::max(y1, y2) + radius;
    return 0;
}

int TPhysEngine_Static::Remove() {
    if (Physics) {
        auto self = shared_from_this();
        if (listLink_) Physics->Statics.RemoveLink(listLink_);
        else Physics->Statics.Remove(self);
        ++Physics->revStatics_;
        Physics->Bury(self);
    }
    listLink_ = nullptr;
    return 0;
}

int TPhysEngine_Static::Add() {
    // The list link tells whether the static is listed; Remove clears it, so the same static can
    // be added again but not twice over.
    if (!Physics || listLink_) return 0;
    listLink_ = Physics->Statics.AddLast(shared_from_this());
    ++Physics->revStatics_;
    return 0;
}

// ---- Forces ----

TForcePtr TForce::Create(int x, int y, float radius, float strength, int life, TPhysEngine* engine, int constant) {
    if (!engine) return nullptr;
    auto f = std::make_shared<TForce>();
    f->Physics = engine;
    f->x = x;
    f->y = y;
    f->radius = radius;
    f->strength = strength;
    f->life = life;
    f->constant = constant;
    f->birth = gTime;
    engine->Forces.AddLast(f);
    return f;
}

int TForce::Update() {
    // A force with birth 100 and life 50 lasts through 150 and is marked after it; a constant one
    // is not ended here. Only the flag is set, and the force stays in the list.
    if (constant == 0 && gTime > birth + life) death = 1;
    return 0;
}

int TForce::Force(int px, int py, float& fx, float& fy, int underwater) const {
    // In double: a particle a file put at the edge of int must not overflow.
    const float ddx = static_cast<float>(double(px) - x), ddy = static_cast<float>(double(py) - y);
    const float d = std::sqrt(ddx * ddx + ddy * ddy);
    // Written as a negation so that a NaN distance leaves here too. Past this line radius is above
    // 0, so the division is defined.
    if (!(d < radius)) return 0;
    // The direction is taken in whole degrees.
    const int deg = PhysTrunc(std::atan2(ddy, ddx) * kRadToDeg);
    // The share grows with the distance: with radius 100 and strength 2, a point 50 to the right
    // gets 0.5 * 2 = 1 added to fx, or 0.5 underwater. At the centre itself it is 0.
    float f = d / radius;
    if (underwater) f *= 0.5f;
    const float a = static_cast<float>(deg) * kDegToRad;
    fx += strength * std::cos(a) * f;
    fy += strength * std::sin(a) * f;
    return 0;
}

// ---- The engine's lists ----

TPhysEngine::~TPhysEngine() { Del(); }

int TPhysEngine::Del() {
    // ClearWorld leaves the forces in place, so they are cleared separately.
    ClearWorld();
    Forces.Clear();
    return 0;
}

int TPhysEngine::ClearWorld() {
    // The settings go back to fixed values as well, so whatever a level changes has to be set
    // after this call, not before.
    GRAVITY = kDefaultGravity;
    ITERATIONS = 1;
    TIMESTEP = kDefaultTimestep;
    STOPLIMIT = 0.05f;
    SLEEPMODE = 0;
    COLSTOPLIMIT = 0.1f;
    // Objects leaving the engine forget its lists and their links to each
    // other, so nothing still held elsewhere points into a cleared engine.
    for (const auto& p : Particles) {
        p->links_.clear();
        p->partners_.clear();
        p->stickyLinks_ = 0;
        p->listLink_ = nullptr;
        p->gone_ = true;
    }
    for (const auto& c : Constraints) {
        c->listLink_ = nullptr;
        c->gone_ = true;
    }
    for (const auto& c : stickyNew_) c->gone_ = true;  // never listed now
    for (const auto& g : Groups) {
        g->listLink_ = nullptr;
        g->gone_ = true;
        // Boxes list each other: empty the contact lists so the cycle breaks.
        g->CollideList.Clear();
        g->CollideList2.Clear();
        g->CollideList3.Clear();
        g->CollideListBonus.Clear();
    }
    for (const auto& s : Statics) s->listLink_ = nullptr;  // a static may be added again
    // During a step the objects are kept alive in graveyard_, since code further up the call may
    // still point to them; this has to happen before the lists are cleared.
    if (stepping_) {
        for (const auto& v : Particles) graveyard_.push_back(v);
        for (const auto& v : Constraints) graveyard_.push_back(v);
        for (const auto& v : Groups) graveyard_.push_back(v);
        for (const auto& v : Statics) graveyard_.push_back(v);
    }
    Constraints.Clear();
    stickyListed_ = 0;
    stuck_.Clear();
    Groups.Clear();
    Particles.Clear();
    Statics.Clear();
    ++revParticles_;
    ++revConstraints_;
    ++revGroups_;
    ++revStatics_;
    return 0;
}
