#pragma once

#include "common/clock.h"

// A clock that stands still at the time a test sets.
class FixedClock final : public Clock {
public:
    explicit FixedClock(const QDateTime& now = QDateTime(QDate(2026, 12, 18), QTime(10, 30, 0)))
        : m_now(now) {}
    QDateTime now() const override { return m_now; }
    void set(const QDateTime& now) { m_now = now; }
    void advance(qint64 seconds) { m_now = m_now.addSecs(seconds); }

private:
    QDateTime m_now;
};
