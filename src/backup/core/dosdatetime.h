#pragma once

#include <QDateTime>

// The packed date and time of DOS directory entries: date in the high 16 bits, time in the low
// 16 bits, local time, two-second steps, years 1980 to 2107. Packed values compare in time order.
class DosDateTime {
public:
    static quint32 pack(const QDateTime& time);
    // An invalid QDateTime when the value names no real date.
    static QDateTime unpack(quint32 packed);
};
