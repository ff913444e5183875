#pragma once

// Whether the system believes the machine reaches the Internet. The system's report errs towards
// "online" (a machine on a network without a way out is reported online), so a caller takes only
// a clear "no" as an answer and otherwise tries and reports what really happened. Tests give a
// fixed answer.
class InternetConnection {
public:
    virtual ~InternetConnection() = default;

    // False only when the system reports no connection at all.
    virtual bool available() const = 0;
};
