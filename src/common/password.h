#pragma once

#include <QString>

// Passwords are kept in a protected, one-way form: a salted Argon2id hash (libsodium), whose
// text starts with "$argon2id$" and so can never be mistaken for a typed password (at most 15
// characters). Rows written before that hold the plain text, which a check still accepts once.
namespace Password {

enum class Cost {
    Interactive, // the production cost, about 70 ms
    Minimal      // for test fixtures only
};

QString protect(const QString& plain, Cost cost = Cost::Interactive);
bool isProtected(const QString& stored);
// An empty stored value is no password at all: nothing matches it.
bool isUsable(const QString& stored);

struct Check {
    bool ok = false;
    // The stored value was plain text that matched: the caller stores protect(typed) instead.
    bool needsRewrite = false;
};
Check check(const QString& typed, const QString& stored);

} // namespace Password
