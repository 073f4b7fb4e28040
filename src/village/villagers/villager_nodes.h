// Node choices the villagers share: random draws with a bound, and the
// nearest node by the villagers' own tie rule.
#pragma once

#include <functional>
#include <memory>

class TNode;

// Random nodes of gNodeList (Rand over the indexes) until one passes the
// test. A graph without such a node must not hang the game: after
// kNodeDrawAttempts draws it gives up, writes one log line for `what` per
// run, and answers null (the caller then falls back).
constexpr int kNodeDrawAttempts = 500;
std::shared_ptr<TNode> DrawRandomNode(const std::function<bool(const TNode&)>& pass, const char* what);

// The node nearest to (x, y), the best distance starting at 100,000 and
// only a strictly shorter one replacing it: of equally near nodes the
// first in list order (TNode::Find takes the last one; walks keep this rule).
std::shared_ptr<TNode> NearestNodeFirst(float x, float y);

// Forgets which draws have been logged.
void ResetNodeDrawLog();
