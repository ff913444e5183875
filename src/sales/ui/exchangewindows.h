#pragma once

class CommandWindows;

// "Troca e Devoluções": the exchanges and returns window, on the last sale.
void registerExchangeWindows(CommandWindows& windows);
