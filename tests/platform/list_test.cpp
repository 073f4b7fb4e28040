#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/list.h"

namespace {

struct Item {
    int id;
    int key = 0;
};

using Items = TList<Item>;

std::shared_ptr<Item> Add(Items& l, int id, int key = 0) {
    auto it = std::make_shared<Item>(Item{id, key});
    l.AddLast(it);
    return it;
}

std::vector<int> Ids(const Items& l) {
    std::vector<int> out;
    for (const auto& i : l) out.push_back(i->id);
    return out;
}

// What the walk does when it reaches the entry with id `at`.
enum class Action { RemoveCurrent, RemoveNext, RemovePrevious, Append, Clear };

struct WalkCase {
    const char* name;
    Action action;
    std::vector<int> visited;
    std::vector<int> after;
};

}  // namespace

TEST(List, WalkTable) {
    const WalkCase cases[] = {
        {"remove the current entry", Action::RemoveCurrent, {1, 2, 3, 4}, {1, 3, 4}},
        {"remove one ahead", Action::RemoveNext, {1, 2, 4}, {1, 2, 4}},
        {"remove one behind", Action::RemovePrevious, {1, 2, 3, 4}, {2, 3, 4}},
        {"append during the walk", Action::Append, {1, 2, 3, 4, 5}, {1, 2, 3, 4, 5}},
        {"clear during the walk", Action::Clear, {1, 2}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Items l;
        std::vector<std::shared_ptr<Item>> items;
        for (int i = 1; i <= 4; ++i) items.push_back(Add(l, i));
        std::vector<int> visited;
        for (const auto& it : l) {
            visited.push_back(it->id);
            if (it->id != 2) continue;
            switch (c.action) {
            case Action::RemoveCurrent: l.Remove(it); break;
            case Action::RemoveNext: l.Remove(items[2]); break;
            case Action::RemovePrevious: l.Remove(items[0]); break;
            case Action::Append: Add(l, 5); break;
            case Action::Clear: l.Clear(); break;
            }
        }
        EXPECT_EQ(visited, c.visited);
        EXPECT_EQ(Ids(l), c.after);
        EXPECT_EQ(l.Count(), c.after.size());
    }
}

TEST(List, RemovingTheTailThenAppendingIsStillVisited) {
    Items l;
    Add(l, 1);
    auto two = Add(l, 2);
    std::vector<int> visited;
    for (const auto& it : l) {
        visited.push_back(it->id);
        if (it->id == 2) {
            l.Remove(two);
            Add(l, 3);
        }
    }
    EXPECT_EQ(visited, (std::vector<int>{1, 2, 3}));
}

TEST(List, EveryEntryRemovesItselfDuringTheWalk) {
    Items l;
    for (int i = 0; i < 10; ++i) Add(l, i);
    int visits = 0;
    for (const auto& it : l) {
        ++visits;
        l.Remove(it);
    }
    EXPECT_EQ(visits, 10);
    EXPECT_TRUE(l.IsEmpty());
}

TEST(List, LinksAndIndexedAccess) {
    Items l;
    auto a = Add(l, 1);
    auto c = Add(l, 3);
    auto link = l.FindLink(c);
    l.InsertBeforeLink(std::make_shared<Item>(Item{2}), link);
    l.AddFirst(std::make_shared<Item>(Item{0}));
    l.InsertAfterLink(std::make_shared<Item>(Item{4}), link);
    EXPECT_EQ(Ids(l), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(l.ValueAtIndex(2)->id, 2);
    EXPECT_EQ(l.ValueAtIndex(9), nullptr);
    EXPECT_EQ(l.First()->id, 0);
    EXPECT_EQ(l.Last()->id, 4);
    EXPECT_EQ(link->NextLink()->Value()->id, 4);
    EXPECT_EQ(link->PrevLink()->Value()->id, 2);
    link->Remove();
    EXPECT_FALSE(l.Contains(c));
    EXPECT_FALSE(l.Remove(c));
    EXPECT_EQ(l.IndexOf(a), 1);
    // A removed link still leads on to its old neighbours.
    EXPECT_EQ(link->NextLink()->Value()->id, 4);
    EXPECT_EQ(link->PrevLink()->Value()->id, 2);
}

// A walk by hand through the links keeps the walk semantics: the current
// link removed (at the tail, too) still leads on, and appended entries are visited.
TEST(List, HandWalkThroughRemovedLinksGoesOn) {
    Items l;
    for (int i = 1; i <= 3; ++i) Add(l, i);
    std::vector<int> visited;
    for (auto link = l.FirstLink(); link; link = link->NextLink()) {
        visited.push_back(link->Value()->id);
        if (link->Value()->id == 2 || link->Value()->id == 3) link->Remove();
        if (link->Value()->id == 3) Add(l, 4);
    }
    EXPECT_EQ(visited, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(Ids(l), (std::vector<int>{1, 4}));
}

// Removal through the links callers keep: entries ahead of the walk, the
// current one, and so half of a large list, each visit made once.
TEST(List, RemovingHalfALargeListThroughItsLinksDuringAWalk) {
    const int n = 16000;
    Items l;
    std::vector<Items::LinkPtr> links;
    for (int i = 0; i < n; ++i) links.push_back(l.AddLast(std::make_shared<Item>(Item{i})));
    std::vector<int> visits(n, 0);
    for (auto it = l.begin(); it != l.end(); ++it) {
        const int id = (*it)->id;
        ++visits[id];
        if (id % 4 == 0) l.RemoveLink(links[id + 1]);  // ahead: never visited
        if (id % 4 == 2) it.link()->Remove();          // the current entry
    }
    std::vector<int> expectedVisits(n), remaining;
    for (int i = 0; i < n; ++i) {
        expectedVisits[i] = i % 4 == 1 ? 0 : 1;
        if (i % 4 == 0 || i % 4 == 3) remaining.push_back(i);
    }
    EXPECT_EQ(visits, expectedVisits);
    EXPECT_EQ(Ids(l), remaining);
    EXPECT_EQ(l.Count(), static_cast<size_t>(n / 2));
}

// A link removed for reuse that nobody else holds is the next insertion's,
// wherever it stood; the list's ends and order stay right.
TEST(List, ALinkRemovedForReuseIsTakenByTheNextInsertion) {
    for (int at : {0, 2, 3}) {  // the first, a middle and the last
        Items l;
        std::vector<Items::LinkPtr> links;
        for (int i = 0; i < 4; ++i) links.push_back(l.AddLast(std::make_shared<Item>(Item{i})));
        const auto* spare = links[at].get();
        std::weak_ptr<Item> value = links[at]->Value();
        l.RemoveAndReuse(links[at]);
        EXPECT_EQ(links[at], nullptr);
        EXPECT_TRUE(value.expired()) << at;  // the link let its entry go
        std::vector<int> rest{0, 1, 2, 3};
        rest.erase(rest.begin() + at);
        EXPECT_EQ(Ids(l), rest) << at;
        EXPECT_EQ(l.Last()->id, rest.back()) << at;
        auto again = l.AddLast(std::make_shared<Item>(Item{9}));
        EXPECT_EQ(again.get(), spare) << at;
        EXPECT_FALSE(again->Removed());
        rest.push_back(9);
        EXPECT_EQ(Ids(l), rest) << at;
        EXPECT_EQ(l.Count(), 4u);
        EXPECT_EQ(again->PrevLink()->Value()->id, rest[2]);
    }
}

// A walk standing on the link keeps it: the walk goes on, sees what is
// appended, and the new entry gets a link of its own.
TEST(List, ALinkAWalkStandsOnIsNotReused) {
    Items l;
    std::vector<Items::LinkPtr> links;
    for (int i = 0; i < 3; ++i) links.push_back(l.AddLast(std::make_shared<Item>(Item{i})));
    std::vector<int> visited;
    for (auto it = l.begin(); it != l.end(); ++it) {
        visited.push_back((*it)->id);
        if ((*it)->id != 2) continue;
        const auto* standing = it.link().get();
        l.RemoveAndReuse(links[2]);
        EXPECT_NE(l.AddLast(std::make_shared<Item>(Item{3})).get(), standing);
    }
    EXPECT_EQ(visited, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(Ids(l), (std::vector<int>{0, 1, 3}));
}

TEST(List, SortKeepsEqualEntriesInOrder) {
    Items l;
    const int keys[] = {3, 1, 2, 1, 3, 2, 1};
    for (int i = 0; i < 7; ++i) Add(l, i, keys[i]);
    SortList(l, [](const std::shared_ptr<Item>& a, const std::shared_ptr<Item>& b) { return a->key < b->key; });
    EXPECT_EQ(Ids(l), (std::vector<int>{1, 3, 6, 2, 5, 0, 4}));
    EXPECT_EQ(l.Last()->id, 4);
    Add(l, 7);
    EXPECT_EQ(l.Count(), 8u);
}

TEST(List, SortTakesACompareThatAnswersANumber) {
    Items l;
    const int keys[] = {3, 1, 2, 1, 3, 2, 1};
    for (int i = 0; i < 7; ++i) Add(l, i, keys[i]);
    // Descending: a negative answer puts a first.
    SortList(l, [](const std::shared_ptr<Item>& a, const std::shared_ptr<Item>& b) { return b->key - a->key; });
    EXPECT_EQ(Ids(l), (std::vector<int>{0, 4, 2, 5, 1, 3, 6}));
}
