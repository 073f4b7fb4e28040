/*
 * Words the log lines for level members that break a limit and pulls out-of-range numbers back to
 * the nearer bound. A TPackMemberScope sets the shared current member name, which each message
 * here puts in its text, so a reader opens the scope before it checks anything.
 */
#include "puzzle/level/pack_limits.h"

#include <cstdio>

#include "framework/text/log.h"

namespace {
// The member now being read; empty outside a scope.
std::string& CurrentMember() {
    static std::string member;
    return member;
}

std::string CurrentMemberName() { return CurrentMember().empty() ? std::string("(stream)") : CurrentMember(); }
}  // namespace

// The outer name is copied before the body overwrites it, so scopes can nest: the inner one's end
// brings the outer name back.
TPackMemberScope::TPackMemberScope(const std::string& member) : previous_(CurrentMember()) {
    CurrentMember() = member;
}

TPackMemberScope::~TPackMemberScope() { CurrentMember() = previous_; }

void LogPackLimit(const char* what, int64_t limit) {
    LogWrite("[Level ERROR] " + CurrentMemberName() + " holds more than " + std::to_string(limit) + " " + what +
                 ": refused",
             LOG_ERROR);
}

void LogPackNotice(const std::string& what) {
    LogWrite("[Level WARNING] " + CurrentMemberName() + " holds " + what, LOG_WARNING);
}

void LogPackRefusal(const std::string& what) {
    LogWrite("[Level ERROR] " + CurrentMemberName() + " holds " + what + ": refused", LOG_ERROR);
}

int WithinPackRange(int value, int lo, int hi, const char* what) {
    if (value >= lo && value <= hi) return value;
    // Both bounds are themselves allowed. With 0..64, a value of 64 is returned silently, 70 gives
    // 64 and -3 gives 0.
    const int kept = value < lo ? lo : hi;
    LogWrite("[Level WARNING] " + CurrentMemberName() + " gives " + what + " of " + std::to_string(value) +
                 ", outside " + std::to_string(lo) + ".." + std::to_string(hi) + ": " + std::to_string(kept) +
                 " is used",
             LOG_WARNING);
    return kept;
}

float WithinPackRange(float value, TPackRange range, const char* what) {
    if (value >= range.lo && value <= range.hi) return value;
    const float kept = value < range.lo ? range.lo : range.hi;
    // Four %g numbers of at most about a dozen characters each, plus the fixed words, fit in 128;
    // `what` has no set length and is joined outside the buffer.
    char text[128];
    std::snprintf(text, sizeof text, " of %g, outside %g..%g: %g is used", static_cast<double>(value),
                  static_cast<double>(range.lo), static_cast<double>(range.hi), static_cast<double>(kept));
    LogWrite("[Level WARNING] " + CurrentMemberName() + " gives " + what + text, LOG_WARNING);
    return kept;
}
