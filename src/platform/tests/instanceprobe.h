#pragma once

// What the instance probe reports to the tests that start it.
namespace InstanceProbe {

// Printed on a line of its own once the probe holds the instance.
inline constexpr char ready[] = "PRONTO";
// Exit codes.
inline constexpr int refused = 2;
inline constexpr int closedOnRequest = 3;

} // namespace InstanceProbe
