/*
 * Converts between QDateTime and the packed DOS form, moving times outside its range to the
 * nearest end and invalid ones to the start.
 */
#include "backup/core/dosdatetime.h"

namespace {

constexpr int firstYear = 1980;
constexpr int lastYear = firstYear + 127;

} // namespace

// 5 March 2024, 14:30:10 gives 44, 3 and 5 for the date (0x5865) and 14, 30 and 5 for the time
// (0x73C5), together 0x586573C5.
quint32 DosDateTime::pack(const QDateTime& time) {
    const QDateTime local = time.toLocalTime();
    QDate date = local.date();
    QTime clock = local.time();
    if (!local.isValid() || date.year() < firstYear) {
        date = QDate(firstYear, 1, 1);
        clock = QTime(0, 0);
    } else if (date.year() > lastYear) {
        date = QDate(lastYear, 12, 31);
        clock = QTime(23, 59, 58);
    }
    const quint32 day =
        quint32(date.year() - firstYear) << 9 | quint32(date.month()) << 5 | quint32(date.day());
    const quint32 hour =
        quint32(clock.hour()) << 11 | quint32(clock.minute()) << 5 | quint32(clock.second() / 2);
    return day << 16 | hour;
}

QDateTime DosDateTime::unpack(quint32 packed) {
    const quint32 day = packed >> 16;
    const quint32 hour = packed & 0xFFFF;
    const QDate date(int(day >> 9) + firstYear, int(day >> 5 & 0x0F), int(day & 0x1F));
    const QTime clock(int(hour >> 11), int(hour >> 5 & 0x3F), int(hour & 0x1F) * 2);
    // The bit fields can hold month 15 or second 62, which no date or clock has.
    if (!date.isValid() || !clock.isValid())
        return {};
    return QDateTime(date, clock);
}
