#pragma once

// What the lock probe reports to the tests that start it.
namespace LockProbe {

// Printed on a line of its own once the probe holds the database folder's lock.
inline constexpr char ready[] = "PRONTO";
// Exit codes.
inline constexpr int held = 2;
inline constexpr int noAccess = 3;
inline constexpr int unrepaired = 4;

} // namespace LockProbe
