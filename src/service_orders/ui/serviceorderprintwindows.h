#pragma once

class CommandWindows;

// The footer messages window on its order page and on its delivery-receipt page, and the
// service order status search.
void registerServiceOrderPrintWindows(CommandWindows& windows);
