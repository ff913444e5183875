#pragma once

class CommandWindows;

// The product window: "Cadastro de Produtos" on its record page, "Entrada / Reposição" on its
// stock-entry page, both on the last product.
void registerProductWindows(CommandWindows& windows);
