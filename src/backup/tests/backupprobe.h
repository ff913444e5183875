#pragma once

// What the backup probe reports to the tests that start it.
namespace BackupProbe {

// Printed, followed by the step or disk number, when the probe stops there and waits to be
// killed.
inline constexpr char stopped[] = "PAROU";
// Printed, followed by the message, for each message the tool shows.
inline constexpr char message[] = "MENSAGEM";

} // namespace BackupProbe
