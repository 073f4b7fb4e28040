#include "puzzle/level/pack_limits.h"

#include "framework/text/log.h"

namespace {
// The member now being read; empty outside a scope.
std::string& CurrentMember() {
    static std::string member;
    return member;
}
}  // namespace

TPackMemberScope::TPackMemberScope(const std::string& member) : previous_(CurrentMember()) {
    CurrentMember() = member;
}

TPackMemberScope::~TPackMemberScope() { CurrentMember() = previous_; }

void LogPackLimit(const char* what, int64_t limit) {
    const std::string& member = CurrentMember();
    LogWrite("[Level ERROR] " + (member.empty() ? std::string("(stream)") : member) + " holds more than " +
                 std::to_string(limit) + " " + what + ": refused",
             LOG_ERROR);
}
