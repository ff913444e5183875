#pragma once

// The choices that set the list of the receivables and payables windows. Each replaces the
// current filter; none is combined with the one before.
enum class RecordChoice {
    NotPaid,      // open, within the due dates when both are given
    Paid,         // paid, within the due dates when both are given
    All,          // every record; the dates are cleared
    Overdue,      // open and due before today; the dates are ignored
    CurrentMonth, // the first and last day of this month into the dates, then NotPaid
    Range,        // every record due within the dates (only when both are given)
};

enum class SearchChoice {
    Range,            // every record due within the dates
    Paid,             // paid, within the dates
    NotPaid,          // open, within the dates
    ReferenceAll,     // the reference asked for, within the dates
    ReferencePaid,    // the reference asked for, paid, within the dates
    ReferenceNotPaid, // the reference asked for, open, within the dates
    Creditor,         // the name asked for, within the dates (open only where the profile says)
    Overdue,          // open and due before today; the dates are ignored
    All,              // every record; the dates are cleared
};
