#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>

// The source of "now" for every rule that depends on the date or time; tests use a fixed one.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    QDate today() const { return now().date(); }
    QTime time() const { return now().time(); }
};
